/*
 * Ties flow events to entries that switch objects on or off. Each subscription carries its own
 * enum value into TriggerAll, which scans all entries and applies those that match; firing by name
 * takes the same path through Apply.
 */
#include "game/flow/EnvironmentTrigger.h"

#include "game/flow/Gameflow.h"

namespace pz {

void EnvironmentTrigger::OnFirstStart() {
    // The qualified pz::Event is needed because the nested Event struct hides that name inside
    // this class.
    auto on = [this](pz::Event<>& source, GameflowEvent e) {
        m_Subscriptions += source.Subscribe([this, e] { TriggerAll(e); });
    };
    on(Gameflow::OnActionPhaseStart, GameflowEvent::ActionPhaseStart);
    on(Gameflow::OnActionPhaseSuccess, GameflowEvent::ActionPhaseSuccess);
    on(Gameflow::OnActionPhaseFailure, GameflowEvent::ActionPhaseFailure);
    on(Gameflow::OnActionPhaseReset, GameflowEvent::ActionPhaseReset);
    on(Gameflow::OnFirstTimeUserExperience, GameflowEvent::Onboarding);
}

void EnvironmentTrigger::OnDestroy() {
    // The callbacks capture a raw this, so they must not outlive the component.
    m_Subscriptions.Clear();
}

void EnvironmentTrigger::TriggerAll(GameflowEvent eventType) {
    for (const Event& entry : Events)
        if (entry.gameflowEvent == eventType)
            Apply(entry);
}

void EnvironmentTrigger::TriggerAll(const std::string& customString) {
    for (const Event& entry : Events)
        if (entry.customString == customString)
            Apply(entry);
}

void EnvironmentTrigger::Apply(const Event& entry) {
    for (const Ref<GameObject>& target : entry.targets)
        if (target)
            target->SetActive(entry.showTargets);
}

} // namespace pz
