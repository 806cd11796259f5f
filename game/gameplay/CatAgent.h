#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/Agent.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class Animator;
class CatCustomization;
class Material;
class PawBody;
class TargetBody;

// The player's cat: its paw probe is moved towards the virtual pad every physics step (the
// probe itself shoves props, PhysicsCollider), it walks in once per run, and reacts to the end
// of an attempt. The game scene holds two (ordinary and table-cloth levels); the enabled one is
// Instance. Main thread.
class CatAgent final : public Agent {
public:
    // Editor values.
    Ref<pz::PawBody> PawBody;       // the paw on the arm; its position when created is the rest point
    Ref<pz::TargetBody> TargetBody; // the probe body that is actually moved
    float PawReach = 1.2f;          // world units at full pad deflection
    float PushMultiplier = 100.0f;  // force factor handed to the probe's sweep
    std::vector<std::string> FailTriggers{"Fail_A"}; // lose reactions, one fired at random
    std::shared_ptr<Material> m_VPNMaterial;         // alternative skin
    AudioInstance m_WinSFX;
    AudioInstance m_LoseSFX;

    // Raised by MovePaw on table-cloth levels with how far the paw pulled the cloth down this
    // step, after the table-cloth controller has applied it. Listeners must not destroy the cat.
    static Event<float> OnTableClothPull;

    // The enabled cat, or null.
    static CatAgent* Instance() { return s_Instance; }

    // Moves the probe towards the rest point + moveDir x PawReach (x, y in [0, 1]) and poses the
    // paw from where it got. Physics step.
    void MovePaw(const Vector3& moveDir);
    // Probe back on the rest point, pose floats 0, movable again.
    void ReturnToDefault();
    // Colliders on (unless walking in or on a table-cloth level), movable, fail pose released.
    void Activate();
    // Colliders off, paw at rest, movement requests ignored.
    void Deactivate();
    // Sets the enabled flag of every collider of the cat, except that enabling while walking in
    // and anything on a table-cloth level change nothing.
    void EnableColliders(bool enabled);
    // Paw at rest and the equipped dance with the win sound.
    void PlayWinAnimation();
    // Paw at rest and one of FailTriggers with the lose sound.
    void PlayLoseAnimation();
    // Puts m_VPNMaterial (or the original skin back) on the enabled cat's body.
    void SwapSkin(bool vpnSkin);

    Vector3 CenterPosition() const { return m_CenterPosition; }
    bool Disabled() const { return m_Disabled; }
    bool WalkingIn() const { return m_WalkingIn; }
    Animator* GetAnimator() const { return m_Animator.Get(); }

protected:
    void OnCreate() override;     // rest point, probe on it, animator
    void OnEnable() override;     // becomes Instance
    void OnDisable() override;    // clears Instance
    void OnFirstStart() override; // dressing, subscriptions, frozen walk-in pose
    void Update() override;       // walk-in starts once loading is done
    void OnDestroy() override;

private:
    void OnLastStarPickedUp();
    void OnAnimationCallback(const std::string& id);
    void PlaceTarget(const Vector3& position);
    void SetFloat(const char* name, float value);
    static int TableClothTarget();

    static inline CatAgent* s_Instance = nullptr;
    Vector3 m_CenterPosition{0.0f};
    Ref<Animator> m_Animator;
    Ref<CatCustomization> m_Customization;
    std::shared_ptr<Material> m_OriginalMaterial;
    bool m_Disabled = false;
    bool m_WalkingIn = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
