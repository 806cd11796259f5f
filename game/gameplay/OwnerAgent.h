#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class Animator;

// The table's owner and the level's clock: from the first input the owner walks WalkDistance
// along its own forward axis in exactly the level's timer, writing the time left to the session's TimeLeft.
// Reacts once to the end of the attempt. Main thread.
class OwnerAgent final : public Component {
public:
    float WalkDistance = 4.5f;
    float m_RunBlendInSpeed = 0.1f;    // animator speed while running
    std::vector<std::string> Triggers; // win reactions, one fired at random

    // Starts the run from the owner's local origin. A runTime of 0 means no clock: 30 seconds
    // that never run down.
    void Trigger(float runTime);
    // Clock and walk stop where they are.
    void Stop();
    // Freezes the run, or resumes it while time is left.
    void Pause(bool paused);
    // Reaction to the cat's success; `stars` is not used. Only the first reaction plays.
    void PlayWinAnimation(int stars);
    // Reaction to the cat's failure. Only the first reaction plays.
    void PlayLoseAnimation();
    bool ReachedCat() const { return m_TimeLeft <= 0.0f; }

    float TimeLeft() const { return m_TimeLeft; }
    float Speed() const { return m_Speed; }
    float TimeFlow() const { return m_TimeFlow; }
    float RunTime() const { return m_RunTime; }
    bool PlayedAnimation() const { return m_PlayedAnimation; }

protected:
    void OnCreate() override;     // takes the first animator below it
    void OnFirstStart() override; // the last star stops the owner with its win reaction
    void Update() override;       // clock and walk while the flow is on
    void OnDestroy() override;

private:
    void SetAnimatorSpeed(float speed);

    Ref<Animator> m_Animator;
    float m_Speed = 0.0f;
    float m_RunTime = 0.0f;
    float m_TimeLeft = 0.0f;
    float m_TimeFlow = 0.0f;
    bool m_PlayedAnimation = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
