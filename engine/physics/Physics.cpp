/*
 * Looks up the current world afresh on each call and passes the arguments on unchanged, so this
 * layer holds no state and follows a change of world at once. The shared lookup also does the
 * warning, which leaves the callers only a null test and a neutral result to return.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace pz {
namespace {

// May return null after warning, so callers have to test the result. The name passed in is used
// only for the warning text.
PhysicsWorld* World(const char* what) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world)
        PhysicsWorld::WarnNoWorld(what);
    return world;
}

} // namespace

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask) {
    PhysicsWorld* world = World("Physics.BoxCast");
    // Without a world the right-hand side is not evaluated, so hit keeps whatever the caller had
    // in it.
    return world && world->BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsWorld* world = World("Physics.Raycast");
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask) {
    PhysicsWorld* world = World("Physics.RaycastAll");
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::TriggerOverlaps(const Collider& trigger) {
    PhysicsWorld* world = World("Physics.TriggerOverlaps");
    return world ? world->TriggerOverlaps(trigger) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* world = World("Physics.IgnoreLayerCollision"))
        world->IgnoreLayerCollision(layer1, layer2, ignore);
}

// Without a world the answer is false, which reads as "these layers collide", the same as a new
// world's default.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* world = World("Physics.GetIgnoreLayerCollision");
    return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = World("Physics.SyncTransforms"))
        world->SyncTransforms();
}

} // namespace pz
