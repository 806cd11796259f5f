/*
 * Runs the owner's approach as a countdown: one run time sets both the clock and the walking
 * speed, so time and distance run out together. Trigger starts a run, Update moves the owner and
 * writes the time left to the play session, and Stop or Pause halts both by zeroing the flow and
 * the speed. The first reaction, win or lose, also halts them, and a shared flag blocks later
 * ones.
 */
#include "game/gameplay/OwnerAgent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/PickupStar.h"
#include "game/player/PlaySession.h"

namespace pz {

namespace {
// The clock a level without a timer shows, standing still.
constexpr float kNoTimerSeconds = 30.0f;
} // namespace

void OwnerAgent::OnCreate() {
    m_Animator = GetComponentInChildren<Animator>(true);
    m_PlayedAnimation = false;
}

void OwnerAgent::OnFirstStart() {
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { PlayWinAnimation(0); });
}

void OwnerAgent::OnDestroy() {
    m_Subscriptions.Clear();
}

void OwnerAgent::Trigger(float runTime) {
    SetAnimatorSpeed(m_RunBlendInSpeed);
    GetTransform().SetLocalPosition(Vector3(0.0f));
    m_RunTime = m_TimeLeft = runTime;
    m_TimeFlow = runTime > 0.0f ? 1.0f : 0.0f;
    if (runTime != 0.0f) {
        if (Animator* animator = m_Animator.Get())
            animator->SetInteger("RunAnimation", Random::Range(1, 3));
        // Constant for the whole run: 4.5 over a 30 second timer gives 0.15 per second.
        m_Speed = WalkDistance / m_TimeLeft;
    } else {
        m_TimeLeft = kNoTimerSeconds;
        m_Speed = 0.0f;
    }
    PlaySession::Current().TimeLeft = m_TimeLeft;
}

void OwnerAgent::Update() {
    if (m_TimeFlow == 0.0f)
        return;
    const float dt = Time::DeltaTime();
    m_TimeLeft -= dt * m_TimeFlow;
    PlaySession::Current().TimeLeft = m_TimeLeft;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.TransformDirection(Vector3(0.0f, 0.0f, m_Speed * dt)));
    // The flow stays on, so the time left keeps falling below zero while the owner stands.
    if (m_TimeLeft <= 0.0f)
        m_Speed = 0.0f;
}

void OwnerAgent::Stop() {
    m_TimeFlow = 0.0f;
    m_Speed = 0.0f;
}

void OwnerAgent::Pause(bool paused) {
    if (paused) {
        SetAnimatorSpeed(0.0f);
        m_Speed = 0.0f;
        m_TimeFlow = 0.0f;
        return;
    }
    SetAnimatorSpeed(m_RunBlendInSpeed);
    // Without a timer m_RunTime is 0, so the owner stays put although m_TimeLeft holds 30. The
    // speed again comes from the full run time; dividing by the time left would carry the owner
    // past the end.
    if (m_TimeLeft > 0.0f && m_RunTime > 0.0f) {
        m_Speed = WalkDistance / m_RunTime;
        m_TimeFlow = 1.0f;
    }
}

void OwnerAgent::PlayWinAnimation(int stars) {
    (void)stars;
    if (m_PlayedAnimation)
        return;
    m_Speed = 0.0f;
    m_TimeFlow = 0.0f;
    m_PlayedAnimation = true;
    SetAnimatorSpeed(1.0f);
    if (Animator* animator = m_Animator.Get(); animator && !Triggers.empty())
        animator->SetTrigger(
            Triggers[static_cast<size_t>(Random::Range(0, static_cast<int>(Triggers.size())))]);
}

void OwnerAgent::PlayLoseAnimation() {
    if (m_PlayedAnimation)
        return;
    // Lifts the slow run speed, or a pause's 0, under which the reaction would not advance.
    SetAnimatorSpeed(1.0f);
    m_TimeFlow = 0.0f;
    m_Speed = 0.0f;
    m_PlayedAnimation = true;
    if (Animator* animator = m_Animator.Get())
        animator->SetBool("Failure", true);
}

void OwnerAgent::SetAnimatorSpeed(float speed) {
    if (Animator* animator = m_Animator.Get())
        animator->SetSpeed(speed);
}

} // namespace pz
