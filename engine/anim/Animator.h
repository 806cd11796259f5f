#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pz {

// Plays an AnimatorController: holds its parameter values, the current state and its normalised
// time, takes transitions and raises the states' named events. Steps every frame by the
// frame's game time times its speed, so speed 0 freezes it (time, transitions and events).
// Activating its object restarts it in the entry state; parameters keep their values.
class Animator final : public Component {
public:
    // Raised with the event key and the animator for every state event of every animator.
    // Listeners filter by key; they may set parameters or call Play on the animator.
    static Event<std::string, Animator*> OnEvent;

    // Replaces the controller: parameters take their defaults and the entry state starts. A
    // controller that fails validation is still used; its faults are logged once, and faulty
    // transitions are never taken.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return m_Controller.get(); }

    // Parameters. An unknown name or a type mismatch logs one warning per animator and name and
    // does nothing (getters answer 0 / false).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Playback speed (1 normal, 0 frozen; negative values are treated as 0).
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);

    // Name of the current state; empty without a controller or states.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    // Time in the current state in loops: 1.5 is halfway through its second loop. Keeps
    // growing past 1 on non-looping states.
    float NormalizedTime() const { return m_NormalizedTime; }
    // The phase handed to the state's pose: the fraction of the loop, or the clamped time.
    float Phase() const;

    // Jumps to a state (leaving the current one, exit events included). Unknown names log a
    // warning and change nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Steps by `seconds` of game time times the speed: time, events, pose, then at most one
    // transition. Update calls it with the frame's time step.
    void Advance(float seconds);

    // Called with each event key this animator raises, before the static OnEvent.
    void SetEventCallback(std::function<void(const std::string&)> callback) {
        m_Callback = std::move(callback);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    const AnimatorController::State* CurrentState() const;
    int ParameterIndex(std::string_view name, AnimatorController::ParameterType type, bool warn) const;
    void Warn(std::string_view name, const std::string& message) const;
    void EnterState(int index, float normalizedTime);
    void ExitState();
    void Raise(const std::string& key);
    void FireEvents(float previous, float now);
    bool TryTransition(float previous, float now);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitTimeReached(const AnimatorController::Transition& t, float previous, float now) const;
    void ApplyPose();
    void ResetParameters();

    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<bool> m_TransitionValid;
    std::vector<ParameterValue> m_Values;
    int m_State = -1;
    int m_Visit = 0; // grows on every state entry, so callers spot a listener's jump
    float m_NormalizedTime = 0.0f;
    std::vector<bool> m_EventFired;
    float m_Speed = 1.0f;
    std::function<void(const std::string&)> m_Callback;
    mutable std::vector<std::string> m_Warned;
};

} // namespace pz
