#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

class Animator;

// The settings record of an animator state machine: parameters, states with durations, loop
// flags and named events, and transitions on parameter conditions. Content builds it in code
// and shares it between animators; an animator never changes it.
struct AnimatorController {
    enum class ParameterType { Float, Int, Bool, Trigger };
    // If / IfNot test a bool or trigger; the others compare a float or int with Threshold.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string Name;
        ParameterType Type = ParameterType::Float;
        float DefaultFloat = 0.0f;
        int DefaultInt = 0;
        bool DefaultBool = false;
    };

    struct Condition {
        std::string Parameter;
        ConditionMode Mode = ConditionMode::If;
        float Threshold = 0.0f;
    };

    // A named event raised when the state's normalised time crosses NormalizedTime (0 = start,
    // 1 = end of the first loop). By default it fires once per visit (a time above 1 fires in a
    // later loop; 0 never fires); with EveryLoop it fires each loop at that fraction. With
    // FireOnExit it also fires on leaving the state if it has not fired during the visit.
    struct StateEvent {
        std::string Key;
        float NormalizedTime = 0.0f;
        bool FireOnExit = false;
        bool EveryLoop = false;
    };

    // Called every animator update with the state's phase: the fraction of the current loop for
    // looping states, the normalised time clamped to 1 otherwise. Game and content code move
    // transforms or fade groups from it.
    using Pose = std::function<void(Animator& animator, float phase)>;

    struct State {
        std::string Name;
        float Duration = 1.0f; // seconds of one loop at speed 1; <= 0 completes at once
        bool Loop = false;
        float Speed = 1.0f; // multiplies the animator's speed
        std::vector<StateEvent> Events;
        Pose OnPose;
    };

    // From empty: from any state. Transitions are tried any-state first, then those from the
    // current state, each group in list order; the first whose conditions all hold (and whose
    // exit time has come, if it has one) is taken, consuming the triggers it tested.
    struct Transition {
        std::string From;
        std::string To;
        std::vector<Condition> Conditions;
        bool HasExitTime = false;
        // Normalised time that must be reached; below 1 on a looping state, once per loop.
        float ExitTime = 1.0f;
        // Any-state transitions only: whether one may restart the state it leads to.
        bool CanTransitionToSelf = false;
    };

    std::string Name;
    std::vector<Parameter> Parameters;
    std::vector<State> States;
    std::vector<Transition> Transitions;
    // Entry state; empty means the first state.
    std::string DefaultState;

    // Builders for content code; each returns the new entry for further set-up.
    Parameter& AddFloat(std::string name, float defaultValue = 0.0f);
    Parameter& AddInt(std::string name, int defaultValue = 0);
    Parameter& AddBool(std::string name, bool defaultValue = false);
    Parameter& AddTrigger(std::string name);
    State& AddState(std::string name, float duration = 1.0f, bool loop = false);
    Transition& AddTransition(std::string from, std::string to, std::vector<Condition> conditions = {});

    // Lookups; null when absent.
    const Parameter* FindParameter(std::string_view name) const;
    const State* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const; // -1 when absent
    // The entry state's index, or -1 for a controller without states.
    int DefaultStateIndex() const;

    // One line per fault (unknown states or parameters in transitions, conditions that do not
    // fit their parameter's type, transitions that could never be taken); empty when sound.
    std::vector<std::string> Validate() const;
    // The faults of one transition; empty when it can be taken.
    std::vector<std::string> TransitionFaults(size_t index) const;
};

} // namespace pz
