/*
 * Builds the data of an animation state machine, looks its entries up by name and reports
 * references that do not resolve. The Add methods append to the public vectors without checking
 * anything, so a transition may be added before the states it names. Names are the links: a
 * transition holds state names and a condition holds a parameter name, each resolved by a linear
 * search when asked for. Validate checks the finished whole, passing every transition through
 * TransitionFaults, which uses the same lookups and ModeFits.
 */
#include "engine/anim/AnimatorController.h"

namespace pz {
namespace {
const char* TypeName(AnimatorController::ParameterType t) {
    switch (t) {
    case AnimatorController::ParameterType::Float:
        return "float";
    case AnimatorController::ParameterType::Int:
        return "int";
    case AnimatorController::ParameterType::Bool:
        return "bool";
    default:
        return "trigger";
    }
}

// A trigger accepts If but not IfNot, and Greater and Less need a number. Equals and NotEqual are
// handled by the last return, which takes Int alone, so Equals on a Float parameter gives false
// and becomes a fault in TransitionFaults.
bool ModeFits(AnimatorController::ConditionMode mode, AnimatorController::ParameterType type) {
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParameterType;
    const bool flag = type == Type::Bool || type == Type::Trigger;
    if (mode == Mode::If)
        return flag;
    if (mode == Mode::IfNot)
        return type == Type::Bool;
    if (mode == Mode::Greater || mode == Mode::Less)
        return type == Type::Float || type == Type::Int;
    return type == Type::Int; // equality on floats is never reliable
}
} // namespace

// The returned reference points into the Parameters vector, so adding another parameter may
// reallocate it and leave the reference dangling. Finish setting up one entry before adding the
// next; AddState and AddTransition carry the same rule for their own vectors.
AnimatorController::Parameter& AnimatorController::AddFloat(std::string name, float defaultValue) {
    Parameter p{std::move(name), ParameterType::Float};
    p.DefaultFloat = defaultValue;
    return Parameters.emplace_back(std::move(p));
}

AnimatorController::Parameter& AnimatorController::AddInt(std::string name, int defaultValue) {
    Parameter p{std::move(name), ParameterType::Int};
    p.DefaultInt = defaultValue;
    return Parameters.emplace_back(std::move(p));
}

AnimatorController::Parameter& AnimatorController::AddBool(std::string name, bool defaultValue) {
    Parameter p{std::move(name), ParameterType::Bool};
    p.DefaultBool = defaultValue;
    return Parameters.emplace_back(std::move(p));
}

AnimatorController::Parameter& AnimatorController::AddTrigger(std::string name) {
    return Parameters.emplace_back(Parameter{std::move(name), ParameterType::Trigger});
}

AnimatorController::State& AnimatorController::AddState(std::string name, float duration, bool loop) {
    State s;
    s.Name = std::move(name);
    s.Duration = duration;
    s.Loop = loop;
    return States.emplace_back(std::move(s));
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string from, std::string to,
                                                                  std::vector<Condition> conditions) {
    Transition t;
    t.From = std::move(from);
    t.To = std::move(to);
    t.Conditions = std::move(conditions);
    return Transitions.emplace_back(std::move(t));
}

// The first match wins, so a later parameter with the same name is not found here. The pointer
// goes into Parameters and is good only until that vector is changed.
const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const Parameter& p : Parameters)
        if (p.Name == name)
            return &p;
    return nullptr;
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    // Going through StateIndex keeps both lookups agreed on which state wins when a name is
    // repeated.
    const int i = StateIndex(name);
    return i >= 0 ? &States[static_cast<size_t>(i)] : nullptr;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (States.empty())
        return -1;
    // An unset name means state 0, and so does a name that matches no state. With at least one
    // state the result is therefore a usable index; Validate is what reports the bad name.
    const int i = DefaultState.empty() ? 0 : StateIndex(DefaultState);
    return i >= 0 ? i : 0;
}

// Gathers all the faults of the transition instead of stopping at the first. An index past the end
// also gives an empty list, so a caller cannot tell it from a sound transition.
std::vector<std::string> AnimatorController::TransitionFaults(size_t index) const {
    std::vector<std::string> faults;
    if (index >= Transitions.size())
        return faults;
    const Transition& t = Transitions[index];
    // Every message starts with this prefix. For a controller named Door whose transition 2 has an
    // empty From and goes to Open, it reads: AnimatorController 'Door': transition 2 (any state ->
    // Open).
    const std::string where = "AnimatorController '" + Name + "': transition " + std::to_string(index) +
                              " (" + (t.From.empty() ? std::string("any state") : t.From) + " -> " + t.To +
                              "): ";
    if (!t.From.empty() && StateIndex(t.From) < 0)
        faults.push_back(where + "unknown state '" + t.From + "'");
    if (StateIndex(t.To) < 0)
        faults.push_back(where + "unknown state '" + t.To + "'");
    // An exit time alone is enough to leave a state, so an empty condition list is a fault only
    // without one.
    if (t.Conditions.empty() && !t.HasExitTime)
        faults.push_back(where + "needs a condition or an exit time");
    for (const Condition& c : t.Conditions) {
        // The parameter has to resolve first, because ModeFits needs its type.
        const Parameter* p = FindParameter(c.Parameter);
        if (!p)
            faults.push_back(where + "unknown parameter '" + c.Parameter + "'");
        else if (!ModeFits(c.Mode, p->Type))
            faults.push_back(where + "condition does not fit " + TypeName(p->Type) + " parameter '" +
                             c.Parameter + "'");
    }
    return faults;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> faults;
    if (!DefaultState.empty() && StateIndex(DefaultState) < 0)
        faults.push_back("AnimatorController '" + Name + "': default state '" + DefaultState +
                         "' does not exist");
    // TransitionFaults returns a fresh vector that lives until the inner loop ends, so its strings
    // can be moved out instead of copied.
    for (size_t i = 0; i < Transitions.size(); ++i)
        for (std::string& f : TransitionFaults(i))
            faults.push_back(std::move(f));
    return faults;
}

} // namespace pz
