/*
 * Places a star from the level's list and, when a prop flies through it, turns that into a count,
 * a scored throw and a flight to the star panel. Initialize has to run first: it finds the
 * collider, starts the path and clears the star's throw id. OnTriggerEnter then filters what
 * enters, and Collect runs the steps in an order that matters, since later ones read the count
 * raised earlier. The count and the throw ids live in the play session, so all stars of a level
 * work on the same values.
 */
#include "game/gameplay/PickupStar.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/GA.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PropLinks.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/hud/StarPanel.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/widgets/UITranslation.h"

namespace pz {

Event<> PickupStar::OnStarPickedUp;
Event<> PickupStar::OnLastStarPickedUp;

namespace {
int LevelStarCount() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    return level ? static_cast<int>(level->stars.size()) : 0;
}

// A prop's flight recorder and fracture sit on the object of its body; a collider below that
// object reports for the body.
template <typename T> T* OnPropOf(Collider& collider) {
    if (T* t = collider.GetComponent<T>())
        return t;
    Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->GetComponent<T>() : nullptr;
}
} // namespace

void PickupStar::Initialize(bool resetCollected) {
    ResetPulse();
    // Found before anything below, because EnableCollision and Disable leave the collider alone
    // while this reference is empty. Inactive children are searched too, as the star may still be
    // hidden.
    m_Collider = GetComponentInChildren<Collider>(true);
    SubscribePauseAndReset();
    // Happens before the level checks, so even a star that ends up hidden restarts the count. Pass
    // false once stars of this level have been collected, or their count is lost.
    if (resetCollected)
        PlaySession::Current().StarsPickedUp = 0;

    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || level->stars.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    // The id indexes both the level's stars list and the session's StarThrowIDs, so it must fit
    // the shorter of the two.
    if (Id < 0 || Id >= static_cast<int>(level->stars.size()) || Id >= kMaxStars) {
        Log::Error("PickupStar " + GetGameObject().Name() + ": star " + std::to_string(Id) +
                   " is not in the level's stars list.");
        Disable();
        return;
    }
    SetEnabled(true);
    GetGameObject().SetActive(true);
    EnableCollision(true);

    const LevelSettings::StarSetup& s = level->stars[static_cast<size_t>(Id)];
    SetPath(1, Vector3(s.movement.x, s.movement.y, 0.0f), s.cycleDuration);
    StartPath(Vector3(s.location.x, s.location.y, 0.0f));
    // 0 stands for no throw. A star not yet taken keeps it, which stops ScoreThrow from seeing all
    // stars as taken by one throw.
    PlaySession::Current().StarThrowIDs[static_cast<size_t>(Id)] = 0;
}

void PickupStar::PlaySpawn() {
    for (ParticleSystem* ps : GetGameObject().GetComponentsInChildren<ParticleSystem>())
        ps->Play();
    if (auto* animator = GetComponentInChildren<Animator>())
        animator->SetTrigger("In");
}

void PickupStar::Disable() {
    SetEnabled(false);
    EnableCollision(false);
    GetGameObject().SetActive(false);
}

void PickupStar::EnableCollision(bool enabled) {
    if (Collider* c = m_Collider.Get())
        c->SetEnabled(enabled);
}

void PickupStar::OnTriggerEnter(Collider& other) {
    // A prop with several colliders can report more than one entry in the same step.
    if (!Enabled() || !CanCollect(other))
        return;
    // Collect disables the component, so the check above turns away later entries until Initialize
    // enables it again.
    Collect(other);
}

void PickupStar::Collect(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    EventLog::Write("pickup", {{"kind", "star"},
                               {"star", Id},
                               {"prop", (body ? body->GetGameObject() : other.GetGameObject()).Name()}});
    // The count is not raised yet: a listener reading StarsPickedUp still sees the number before
    // this star.
    OnStarPickedUp.Raise();

    PlaySession::Current().StarsPickedUp += 1;
    if (PlaySession::Current().StarsPickedUp == 1)
        GA::DesignEvent("FirstTarget:" + GA::FormatLevel(GameInstance::Level()));
    // Listeners run here, before the attempts are set to 0 and before this star's throw is scored
    // or its flight starts.
    if (PlaySession::Current().StarsPickedUp >= LevelStarCount()) {
        OnLastStarPickedUp.Raise();
        PlaySession::Current().Attempts = 0;
    }

    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Success);
    if (PlayerData* player = PlayerData::Instance())
        player->NotifyObjectiveProgress("EarnStars", true, {1.0f}, true);

    ScoreThrow(other);
    FlyToPanel();

    // Switches off only this component and the collider. The object stays active when a flight has
    // started, so the star can still be seen moving to the panel.
    SetEnabled(false);
    EnableCollision(false);
    // Needs the count already raised above, as the pitch is worked out from it.
    PlayPickup();
    StopPath();
}

void PickupStar::ScoreThrow(Collider& other) {
    if (StatsAccumulator* stats = OnPropOf<StatsAccumulator>(other)) {
        // A prop the paw still touched has no throw yet: it opens one now.
        if (stats->ThrowID() == 0)
            stats->SetThrowID(ObjectDetector::RefreshThrowID());
        const int throwId = stats->ThrowID();
        auto& throws = PlaySession::Current().StarThrowIDs;
        if (Id >= 0 && Id < kMaxStars)
            throws[static_cast<size_t>(Id)] = throwId;
        bool uniqueThrow = true;
        // Capped at kMaxStars so the loop stays inside StarThrowIDs when a level lists more stars.
        const int count = std::min(LevelStarCount(), kMaxStars);
        // With three stars, ids 5, 5, 0 are not one throw because the third star is still out; 5,
        // 5, 5 are, and the prop's stats receive true.
        for (int i = 0; i < count; ++i)
            uniqueThrow = uniqueThrow && throws[static_cast<size_t>(i)] == throwId;
        stats->OnPickupStar(uniqueThrow);
    }
    // Breaks the prop only after its throw is scored, and also when it has no stats.
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (level && level->fractureOnTarget)
        if (IPropFracture* fracture = OnPropOf<IPropFracture>(other))
            fracture->FractureProp();
}

void PickupStar::FlyToPanel() {
    int panelIndex = 0;
    RectTransform* slot = StarPanel::GetNextPanelTarget(panelIndex);
    UITranslation* flight = GetComponent<UITranslation>();
    if (!slot || !flight) {
        // Nowhere to fly: the star just goes, so a collected star never lingers on the table.
        GetGameObject().SetActive(false);
        return;
    }
    flight->Destination = slot;
    // The index is captured by value because the callback can outlive this call. If the flight
    // does not start, the star is hidden at once.
    if (!flight->Translate([panelIndex] { StarPanel::LightUpPanel(panelIndex); }))
        GetGameObject().SetActive(false);
}

void PickupStar::PlayPickup() {
    SpawnVFX();
    // With a step of 0.25 the first star plays at 1.0, the second at 1.25 and the third at 1.5.
    // Equal minimum and maximum leave no random spread.
    const float pitch = 1.0f + m_PitchIncrease * static_cast<float>(PlaySession::Current().StarsPickedUp - 1);
    m_PickupSFX.MinPitch = pitch;
    m_PickupSFX.MaxPitch = pitch;
    m_PickupSFX.Play("AudioSource");
}

} // namespace pz
