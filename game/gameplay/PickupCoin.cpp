#include "game/gameplay/PickupCoin.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/CoinRushTally.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerCoins.h"
#include "game/widgets/UITranslation.h"

namespace pz {

void PickupCoin::SetAmount(int amount) {
    m_Amount = amount;
    if (Text* label = GetComponentInChildren<Text>(true))
        label->SetText(std::to_string(amount));
}

void PickupCoin::OnFirstStart() {
    ResetPulse();
    SubscribePauseAndReset();
    StartPath(GetTransform().Position());
    // Coins stay on the table until the end of the phase; one collected after the attempt was
    // decided must not end it a second time.
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { SetEnabled(false); });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([this] { SetEnabled(false); });
}

void PickupCoin::OnTriggerEnter(Collider& other) {
    if (m_PickedUp || !Enabled() || !CanCollect(other))
        return;
    m_PickedUp = true;
    const Rigidbody* body = other.AttachedRigidbody();
    EventLog::Write("pickup", {{"kind", "coin"},
                               {"amount", m_Amount},
                               {"prop", (body ? body->GetGameObject() : other.GetGameObject()).Name()}});
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Success);

    SpawnVFX();
    m_PickupSFX.Play("AudioSource");
    StopPath();
    FlyToCounter();

    PlaySession& session = PlaySession::Current();
    session.CollectedCoins = Counter::Add(session.CollectedCoins, m_Amount);
    session.CoinsLeft -= 1;
    if (session.CoinsLeft == 0) {
        session.Attempts = 0;
        Gameflow::SignalSuccess(PlaySession::Current().Score.TrickCoins(), true);
    }
}

void PickupCoin::FlyToCounter() {
    // Its amount was for picking out on the table; flying, the coin is only a coin.
    if (Text* label = GetComponentInChildren<Text>(true))
        label->GetGameObject().SetActive(false);
    // To the tally that counts it; the coin counter, which moves only when the result pays,
    // when no tally shows.
    UITranslation* flight = GetComponent<UITranslation>();
    if (flight && !flight->Destination) {
        if (Transform* tally = CoinRushTally::FlightTarget())
            flight->Destination = tally;
        else if (PlayerCoins* counter = PlayerCoins::Instance())
            flight->Destination = &counter->GetTransform();
    }
    // Without a flight the coin just goes, so a collected coin never lingers in the air.
    if (!flight || !flight->Destination || !flight->Translate())
        GetGameObject().SetActive(false);
}

} // namespace pz
