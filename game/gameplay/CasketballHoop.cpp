/*
 * Counts props entering a trigger as nets and wins the level when enough are in. A contact is
 * resolved to the prop's StatsAccumulator, checked against those already counted here, then handed
 * to Score. The net count lives in PlaySession and is shared by the level's hoops, while the
 * scored list and effect index belong to one hoop. Gameflow events reset this state or close
 * scoring.
 */
#include "game/gameplay/CasketballHoop.h"

#include <algorithm>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/gameplay/SinMovement.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/hud/StarPanel.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlaySession.h"

namespace pz {

void CasketballHoop::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { ResetNets(); });
    m_Subscriptions += Gameflow::OnFirstTimeUserExperience.Subscribe([this] { ResetNets(); });
    m_Subscriptions += Gameflow::OnActionPhaseEnd.Subscribe([this](bool) { ResetNets(); });
    // Runs whichever source signalled the win, so a hoop that did not score the last net also
    // stops counting.
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] {
        m_Decided = true;
        Restart(m_DestroyVFX.Get());
    });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([this] { m_Decided = true; });
    // Pausing needs nothing here: the path freezes itself and props freeze their bodies.

    m_Movement = GetComponent<SinMovement>();
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || Id < 0 || Id >= static_cast<int>(level->casketballHoops.size())) {
        Log::Error("CasketballHoop: level " + (level ? level->LevelID : std::string("(none)")) +
                   " has no casketballHoops[" + std::to_string(Id) +
                   "]; the hoop stands where it was spawned");
        // The subscriptions are already made, so a hoop without a record gets no path but still
        // scores and resets.
        return;
    }
    const LevelSettings::StarSetup& h = level->casketballHoops[static_cast<size_t>(Id)];
    if (SinMovement* movement = m_Movement.Get()) {
        movement->SetMovement(0, Vector3(h.movement.x, h.movement.y, 0.0f), h.cycleDuration);
        movement->StartMovement(Vector3(h.location.x, h.location.y, 0.0f));
    }
}

void CasketballHoop::OnDestroy() {
    m_Subscriptions.Clear();
}

void CasketballHoop::OnTriggerEnter(Collider& other) {
    if (m_Decided)
        return;
    // A prop's flight recorder sits on its body's object, above colliders of its parts.
    StatsAccumulator* prop = other.GetComponentInParent<StatsAccumulator>();
    // Fallback for a collider with no recorder on its parents: the body it is attached to may
    // carry one.
    if (!prop)
        if (Rigidbody* body = other.AttachedRigidbody())
            prop = body->GetComponent<StatsAccumulator>();
    if (!prop)
        return;
    // Compared by identity, so a prop with several colliders, or one that falls through again,
    // counts once.
    const bool scored = std::any_of(m_ScoringObjects.begin(), m_ScoringObjects.end(),
                                    [prop](const Ref<StatsAccumulator>& s) { return s.Get() == prop; });
    if (scored)
        return;
    Score(*prop);
}

void CasketballHoop::Score(StatsAccumulator& prop) {
    m_ScoringObjects.emplace_back(&prop);
    if (!m_VFXs.empty()) {
        // The list is public and may have shrunk since the last net, so the index is wrapped
        // before use. With three effects, successive nets play 0, 1, 2, 0.
        m_VFXIndex %= static_cast<int>(m_VFXs.size());
        Restart(m_VFXs[static_cast<size_t>(m_VFXIndex)].Get());
        m_VFXIndex = (m_VFXIndex + 1) % static_cast<int>(m_VFXs.size());
    }
    m_SFX.Play("AudioSource");
    // Takes the count before the increment: the first net passes 0, the second 1.
    StarPanel::LightUpPanel(PlaySession::Current().Nets);
    PlaySession::Current().Nets += 1;
    EventLog::Write("hoop", {{"event", "net"},
                             {"hoop", Id},
                             {"prop", prop.GetGameObject().Name()},
                             {"nets", PlaySession::Current().Nets}});
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::HeavyImpact);
    ScoreFeedback::ScoreNet();

    // A hoop on a level without a net target only scores.
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (level && level->CatsketBallTarget > 0 && PlaySession::Current().Nets >= level->CatsketBallTarget) {
        // Set before the signal, so this hoop refuses further props however the signal is
        // delivered.
        m_Decided = true;
        Gameflow::SignalSuccess(0, true);
    }
}

void CasketballHoop::ResetNets() {
    m_ScoringObjects.clear();
    m_VFXIndex = 0;
    m_Decided = false;
    // Each hoop zeroes the shared count; repeating it within one reset changes nothing.
    PlaySession::Current().Nets = 0;
}

void CasketballHoop::Restart(GameObject* effect) {
    if (!effect)
        return;
    // Switching off first makes an effect that is still active start again.
    effect->SetActive(false);
    effect->SetActive(true);
}

} // namespace pz
