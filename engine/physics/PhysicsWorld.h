#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace pz {

class Collider;
class Joint;
class Rigidbody;

// The physics world: one Bullet world stepped by the frame loop at the fixed step, gravity -9.81
// along y. Create one, Engine::AddSystem it, and the physics components enabled while it is the
// current world join it. After each step it writes dynamic bodies to their transforms and then
// reports, in this order, trigger exits, then trigger and collision enters, each once per pair
// of colliders. A report goes to every enabled component of the collider's object and, when it
// differs, of its rigidbody's object; both sides of a pair are told.
// Sleeping bodies and pairs of sleeping bodies cost a step little: only the check for transforms
// and layers changed by game code, which Bullet cannot see. A body woken by any means (a force,
// a teleport, a kinematic move, a contact) takes part again in the step it wakes.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The most recently created world still alive, or null.
    static PhysicsWorld* Current();

    // Steps the simulation by dt, then delivers the contact reports of that step. Main thread.
    void PhysicsStep(float dt) override;

    Vector3 Gravity() const;

    // See Physics: the static facade forwards to the current world.
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                 const Quaternion& orientation, float maxDistance, int layerMask);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask);
    std::vector<Collider*> TriggerOverlaps(const Collider& trigger);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void SyncTransforms();

    // Pairs of objects the broadphase handed to the narrowphase in the last step: what the layer
    // matrix and the kinds of object let through. For tests and benchmarks of what a step costs.
    int PairsInLastStep() const;

    // Logs once that something needed a world and found none, until a world exists again.
    static void WarnNoWorld(const char* what);

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    std::unique_ptr<Impl> m_Impl;
    PhysicsWorld* m_Previous = nullptr;
};

} // namespace pz
