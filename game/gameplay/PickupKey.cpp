#include "game/gameplay/PickupKey.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/hud/AdSkip.h"
#include "game/hud/KeyPanel.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/widgets/UITranslation.h"

namespace pz {

namespace {
bool KeysEnabled() {
    const GameSettings* settings = GameSettings::Instance();
    return !settings || settings->Keys.Enabled;
}
} // namespace

void PickupKey::OnFirstStart() {
    if (!KeysEnabled()) {
        pz::Destroy(&GetGameObject());
        return;
    }
    PlaySession::Current().KeyWinDelay = m_ExplosionDelay;
    ResetPulse();
    m_Collider = GetComponentInChildren<Collider>(true);
    GetGameObject().SetActive(false);
    SubscribePauseAndReset();
    SubscribeAdSkip();
}

void PickupKey::Initialize() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (level && Id >= 0 && Id < static_cast<int>(level->keys.size())) {
        SetEnabled(true);
        GetGameObject().SetActive(true);
        EnableCollision(true);
        const LevelSettings::StarSetup& k = level->keys[static_cast<size_t>(Id)];
        SetPath(1, Vector3(k.movement.x, k.movement.y, 0.0f), k.cycleDuration);
        StartPath(Vector3(k.location.x, k.location.y, 0.0f));
    } else {
        GetGameObject().SetActive(false);
    }
    PlaySession::Current().KeyWaiting = Enabled();
}

void PickupKey::EnableCollision(bool enabled) {
    if (Collider* c = m_Collider.Get())
        c->SetEnabled(enabled);
}

void PickupKey::OnTriggerEnter(Collider& other) {
    // Taken once: the key stays in the scene while it flies to the panel, and another prop
    // through it must not take it again.
    if (!PlaySession::Current().KeyWaiting || !CanCollect(other))
        return;
    const Rigidbody* body = other.AttachedRigidbody();
    Collect((body ? body->GetGameObject() : other.GetGameObject()).Name());
}

void PickupKey::Collect() {
    Collect(std::string());
}

void PickupKey::Collect(const std::string& prop) {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    const PlayerData* player = PlayerData::Instance();
    const int keyIndex = player ? player->Keys : 0;
    PlaySession::Current().KeyWaiting = false;
    EnableCollision(false);
    // Scripted runs and their tests see which flight took the key (no prop: the ad skip).
    nlohmann::ordered_json line = {{"kind", "key"}, {"key", Id}, {"level", GameInstance::Level()}};
    if (!prop.empty())
        line["prop"] = prop;
    EventLog::Write("pickup", line);

    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Success);
    SpawnVFX();
    m_PickupSFX.Play("AudioSource");
    StopPath();
    FlyToKeyPanel(keyIndex);
    PlaySession::Current().CollectedKey = true;
}

// A level skipped with the rewarded video counts as won, so the key still waiting on the table is
// the player's too.
void PickupKey::SubscribeAdSkip() {
    m_Subscriptions += AdSkip::OnTrigger.Subscribe([self = Ref<PickupKey>(this)] {
        if (PickupKey* key = self.Get(); key && PlaySession::Current().KeyWaiting)
            key->Collect();
    });
}

void PickupKey::FlyToKeyPanel(int keyIndex) {
    RectTransform* slot = KeyPanel::EnableAndGetTarget();
    UITranslation* flight = GetComponent<UITranslation>();
    if (!slot || !flight) {
        // Nowhere to fly (keys disabled, or every slot used): the key just goes, so a
        // collected key never lingers on the table.
        GetGameObject().SetActive(false);
        return;
    }
    flight->Destination = slot;
    if (!flight->Translate([keyIndex] { KeyPanel::HighlightKey(keyIndex); }))
        GetGameObject().SetActive(false);
}

} // namespace pz
