#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace pz {

// Shows or hides lists of scene objects when a flow event is raised or a named trigger fires.
// Entries apply in array order, so of two entries switching one object the later wins.
class EnvironmentTrigger : public Component {
public:
    enum class GameflowEvent {
        ActionPhaseStart = 0,
        ActionPhaseReset = 1,
        ActionPhaseSuccess = 2,
        ActionPhaseFailure = 3,
        Onboarding = 4,      // the first-time user experience
        UseCustomString = 5, // fired only by name
    };

    struct Event {
        GameflowEvent gameflowEvent = GameflowEvent::UseCustomString;
        bool showTargets = true;
        std::vector<Ref<GameObject>> targets; // destroyed targets are skipped
        std::string customString;             // a named trigger that also fires this entry
    };

    std::vector<Event> Events;

    // Applies every entry of that flow event.
    void TriggerAll(GameflowEvent eventType);
    // Applies every entry with that name, whatever its flow event.
    void TriggerAll(const std::string& customString);

protected:
    void OnFirstStart() override; // subscribes to the flow's phase and first-time events
    void OnDestroy() override;    // every subscription ends

    Subscriptions m_Subscriptions;

private:
    static void Apply(const Event& entry);
};

} // namespace pz
