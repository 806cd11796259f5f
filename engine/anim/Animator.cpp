/*
 * Steps a state machine described by a shared, const AnimatorController and keeps what differs per
 * object: parameter values, current state, normalised time and fired events. Advance moves the
 * time on, raises the events passed, tries a transition, then hands the phase to the state's pose
 * callback. Listeners run in the middle of this and may call Play or swap the controller, so the
 * code that raises events compares m_Visit before and after and stops once it has changed.
 * m_Values and m_TransitionValid run parallel to the controller's Parameters and Transitions, so
 * both are rebuilt with it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pz {
namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

const char* TypeName(Type t) {
    switch (t) {
    case Type::Float:
        return "a float";
    case Type::Int:
        return "an int";
    case Type::Bool:
        return "a bool";
    default:
        return "a trigger";
    }
}

// How many times the loop fraction `at` has been reached by normalised time x (0 is not a
// crossing: it is where a visit starts).
double Crossings(double x, double at) {
    return x >= at ? std::floor(x - at) + 1.0 : 0.0;
}

// A huge step (a tiny duration, a long frame) must not stall the frame raising events.
constexpr double kMaxRepeats = 1000.0;
} // namespace

Event<std::string, Animator*> Animator::OnEvent;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    m_TransitionValid.clear();
    m_Warned.clear();
    // Dropping the index here abandons the old state without raising its exit events.
    m_State = -1;
    ResetParameters();
    if (!m_Controller)
        return;
    for (const std::string& fault : m_Controller->Validate())
        Log::Error(fault);
    // One flag per transition, at the same index, so TryTransition can skip faulty ones without
    // validating again on each step.
    for (size_t i = 0; i < m_Controller->Transitions.size(); ++i)
        m_TransitionValid.push_back(m_Controller->TransitionFaults(i).empty());
    EnterState(m_Controller->DefaultStateIndex(), 0.0f);
}

void Animator::ResetParameters() {
    m_Values.clear();
    if (!m_Controller)
        return;
    for (const auto& p : m_Controller->Parameters)
        m_Values.push_back(ParameterValue{p.DefaultFloat, p.DefaultInt, p.DefaultBool});
}

// Parameters and states share one list of names already warned about, and SetController clears it.
// The list is mutable because the const getters warn too.
void Animator::Warn(std::string_view name, const std::string& message) const {
    if (std::find(m_Warned.begin(), m_Warned.end(), name) != m_Warned.end())
        return;
    m_Warned.emplace_back(name);
    Log::Warning("Animator '" + GetGameObject().Name() + "': " + message);
}

// Finds the index shared by the controller's Parameters and m_Values, or -1. The first parameter
// with the name decides: a wrong type ends the search. Callers that merely probe for a trigger
// pass `warn` as false, since a mismatch is normal there.
int Animator::ParameterIndex(std::string_view name, Type type, bool warn) const {
    static const std::vector<AnimatorController::Parameter> none;
    const auto& params = m_Controller ? m_Controller->Parameters : none;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].Name != name)
            continue;
        if (params[i].Type == type)
            return static_cast<int>(i);
        if (warn)
            Warn(name, "parameter '" + std::string(name) + "' is " + TypeName(params[i].Type) + ", not " +
                           TypeName(type));
        return -1;
    }
    if (warn)
        Warn(name, "parameter '" + std::string(name) + "' does not exist");
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = ParameterIndex(name, Type::Float, true); i >= 0)
        m_Values[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, Type::Float, true);
    return i >= 0 ? m_Values[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = ParameterIndex(name, Type::Int, true); i >= 0)
        m_Values[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, Type::Int, true);
    return i >= 0 ? m_Values[i].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(name, Type::Bool, true); i >= 0)
        m_Values[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, Type::Bool, true);
    return i >= 0 && m_Values[i].b;
}
void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, Type::Trigger, true); i >= 0)
        m_Values[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, Type::Trigger, true); i >= 0)
        m_Values[i].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = ParameterIndex(name, Type::Trigger, false);
    return i >= 0 && m_Values[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
    return m_Controller && m_Controller->FindParameter(name) != nullptr;
}

void Animator::SetSpeed(float speed) {
    // std::max(0, NaN) would answer 0 and freeze the animator, so a NaN is dropped and the old
    // speed stays.
    if (std::isnan(speed))
        return;
    m_Speed = std::max(0.0f, speed);
}

const AnimatorController::State* Animator::CurrentState() const {
    if (!m_Controller || m_State < 0 || m_State >= static_cast<int>(m_Controller->States.size()))
        return nullptr;
    return &m_Controller->States[static_cast<size_t>(m_State)];
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    const auto* s = CurrentState();
    return s ? s->Name : none;
}

bool Animator::IsInState(std::string_view name) const {
    const auto* s = CurrentState();
    return s && s->Name == name;
}

float Animator::Phase() const {
    const auto* s = CurrentState();
    if (!s)
        return 0.0f;
    // At time 2.25 a looping state answers 0.25 and any other state answers 1.
    return s->Loop ? m_NormalizedTime - std::floor(m_NormalizedTime) : std::min(m_NormalizedTime, 1.0f);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = m_Controller ? m_Controller->StateIndex(state) : -1;
    if (index < 0) {
        Warn(state, "state '" + std::string(state) + "' does not exist");
        return;
    }
    // Exit listeners may replace the controller while ExitState walks its events; this copy keeps
    // the old one alive. If a listener has entered a state or swapped the controller, its choice
    // stands and `index`, which belongs to the old controller, is dropped.
    const auto keep = m_Controller;
    const int visit = m_Visit;
    ExitState();
    if (m_Visit == visit && m_Controller == keep)
        EnterState(index, normalizedTime);
}

void Animator::EnterState(int index, float normalizedTime) {
    ++m_Visit;
    m_State = index;
    m_NormalizedTime = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    const auto* s = CurrentState();
    // The flags are sized for the new state and cleared on each entry, even when a state is
    // entered again.
    m_EventFired.assign(s ? s->Events.size() : 0, false);
}

// Raises the FireOnExit events that this visit has not raised yet, so leaving early does not lose
// them and leaving late does not repeat them. Changing the state is left to the caller.
void Animator::ExitState() {
    const auto* s = CurrentState();
    if (!s)
        return;
    const int visit = m_Visit;
    for (size_t k = 0; k < s->Events.size(); ++k) {
        if (!s->Events[k].FireOnExit || m_EventFired[k])
            continue;
        m_EventFired[k] = true;
        Raise(s->Events[k].Key);
        if (m_Visit != visit)
            return; // a listener moved the animator on
    }
}

void Animator::Raise(const std::string& key) {
    if (m_Callback)
        m_Callback(key);
    OnEvent.Raise(key, this);
}

// Raises the events whose time lies after `previous` and up to `now`. The start is excluded and
// the end included, so an event on the border of two steps is raised once.
void Animator::FireEvents(float previous, float now) {
    const auto* s = CurrentState();
    const int visit = m_Visit;
    for (size_t k = 0; k < s->Events.size(); ++k) {
        const auto& e = s->Events[k];
        double count = 0;
        if (e.EveryLoop && s->Loop) {
            const double at = e.NormalizedTime - std::floor(e.NormalizedTime);
            // A step from 0.9 to 2.3 with an event at 0.25 gives 3 - 1 = 2 raises, for 1.25 and
            // 2.25.
            count = std::min(Crossings(now, at) - Crossings(previous, at), kMaxRepeats);
        } else if (e.NormalizedTime <= now && e.NormalizedTime > previous) {
            // Also covers looping states whose event is not EveryLoop: the time keeps growing
            // instead of wrapping, so the event comes once per visit.
            count = 1;
        }
        for (int n = 0; n < static_cast<int>(count); ++n) {
            // Set before raising, because a listener may call Play and run ExitState, which would
            // otherwise raise the same event again.
            m_EventFired[k] = true;
            Raise(e.Key);
            if (m_Visit != visit)
                return;
        }
    }
}

// Every condition must hold, so a transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.Conditions) {
        const auto* p = m_Controller->FindParameter(c.Parameter);
        // The parameter's offset in the controller's list is its index in m_Values. The pointer is
        // used unchecked, which relies on TryTransition having skipped transitions with faults.
        const ParameterValue& v = m_Values[static_cast<size_t>(p - m_Controller->Parameters.data())];
        const float number = p->Type == Type::Float ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.Mode) {
        case Mode::If:
            holds = v.b;
            break;
        case Mode::IfNot:
            holds = !v.b;
            break;
        case Mode::Greater:
            holds = number > c.Threshold;
            break;
        case Mode::Less:
            holds = number < c.Threshold;
            break;
        case Mode::Equals:
            holds = number == c.Threshold;
            break;
        case Mode::NotEqual:
            holds = number != c.Threshold;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// For a looping state the answer is true only in the step that crosses the point, so a zero step
// never passes. In the other case it stays true once reached, and the conditions may come to hold
// later.
bool Animator::ExitTimeReached(const AnimatorController::Transition& t, float previous, float now) const {
    const auto* s = CurrentState();
    // On a looping state an exit time within the loop comes round once per loop.
    if (s->Loop && t.ExitTime < 1.0f) {
        // With exit time 0.75, a step from 1.7 to 1.8 raises the count from 1 to 2, so the second
        // loop's exit point was reached.
        const double at = t.ExitTime - std::floor(t.ExitTime);
        return Crossings(now, at) > Crossings(previous, at);
    }
    return now >= t.ExitTime;
}

// Takes the first transition that qualifies: those with an empty From, valid from any state, go
// before the current state's own, and list order decides within each group.
bool Animator::TryTransition(float previous, float now) {
    const auto& all = m_Controller->Transitions;
    const std::string& current = CurrentStateName();
    for (const bool anyState : {true, false}) {
        for (size_t i = 0; i < all.size(); ++i) {
            const auto& t = all[i];
            if (!m_TransitionValid[i] || t.From.empty() != anyState || (!anyState && t.From != current))
                continue;
            const int target = m_Controller->StateIndex(t.To);
            // Without this check an any-state transition whose conditions stay true would restart
            // its own target on each step.
            if (anyState && target == m_State && !t.CanTransitionToSelf)
                continue;
            if (t.HasExitTime && !ExitTimeReached(t, previous, now))
                continue;
            if (!ConditionsHold(t))
                continue;
            // Triggers are consumed once the whole transition has passed, so a failed attempt
            // leaves them set. Clearing them before ExitState keeps a trigger that an exit
            // listener sets for the next transition.
            for (const auto& c : t.Conditions)
                if (const int p = ParameterIndex(c.Parameter, Type::Trigger, false); p >= 0)
                    m_Values[p].b = false;
            const int visit = m_Visit;
            ExitState();
            // If an exit listener has already entered another state, that state stays and this
            // target is dropped.
            if (m_Visit == visit)
                EnterState(target, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::ApplyPose() {
    const auto* s = CurrentState();
    if (s && s->OnPose)
        s->OnPose(*this, Phase());
}

void Animator::Advance(float seconds) {
    // Listeners may replace the controller; keep the states being walked alive.
    const auto controller = m_Controller;
    const auto* s = CurrentState();
    if (!s)
        return;
    // A rate of 0 skips time, events and transitions, but the pose is still applied below.
    const float rate = m_Speed * std::max(0.0f, s->Speed);
    if (rate > 0 && seconds > 0 && std::isfinite(seconds)) {
        const float previous = m_NormalizedTime;
        float now = previous;
        if (s->Duration > 0)
            now = previous + seconds * rate / s->Duration;
        else
            now = s->Loop ? std::floor(previous) + 1.0f : std::max(previous, 1.0f);
        m_NormalizedTime = now;
        const int visit = m_Visit;
        FireEvents(previous, now);
        // After a listener's jump the rest of the step is skipped, as `previous` and `now` belong
        // to the state that was left.
        if (m_Visit != visit || m_Controller != controller)
            return;
        TryTransition(previous, now);
        if (m_Controller != controller)
            return;
    } else if (rate > 0) {
        // A zero step still lets parameter-driven transitions through.
        TryTransition(m_NormalizedTime, m_NormalizedTime);
        if (m_Controller != controller)
            return;
    }
    // Runs after the transition, so a state just entered by one is posed in the same step.
    ApplyPose();
}

// Restarts in the entry state without ExitState, so the interrupted state's exit events are not
// raised.
void Animator::OnEnable() {
    if (m_Controller)
        EnterState(m_Controller->DefaultStateIndex(), 0.0f);
}

// Clears pending triggers, so one set before the object was disabled cannot start a transition
// after it returns; floats, ints and bools are kept.
void Animator::OnDisable() {
    if (!m_Controller)
        return;
    for (size_t i = 0; i < m_Controller->Parameters.size(); ++i)
        if (m_Controller->Parameters[i].Type == Type::Trigger)
            m_Values[i].b = false;
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

} // namespace pz
