// Keeping Bullet and the transforms in step: game-side moves in, simulated poses out.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace pz {
namespace {

bool ScaleChanged(const ColliderRecord& m) {
    return glm::abs(m.transform->LossyScale()) != m.absScale;
}

} // namespace

void PhysicsWorld::Impl::SyncFromTransforms(float dt) {
    const bool stepping = dt > 0;
    // Game code may move any transform or change any layer without telling the world, so every
    // body is checked for that; the rest of the work is for busy bodies only. One walk in
    // registration order keeps the order of Bullet updates, and with it the simulation, as it was.
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        if (!b.body)
            continue;
        Transform& t = *b.transform;
        if (const int layer = b.object->Layer(); layer != b.layer) {
            b.layer = layer;
            RemoveFromWorld(b);
            AddToWorld(b);
        }
        bool rebuild = false;
        if (PlacementStamp(t) != b.signature) {
            if (t.Parent() != b.parent) {
                b.parent = t.Parent();
                m_OrderDirty = m_Pending = true;
            }
            for (const ColliderRecord* m : b.members)
                rebuild = rebuild || ScaleChanged(*m);
            if (!rebuild)
                TeleportBody(b);
        }
        // A collider moved relative to its body reshapes the body; one moved to another body
        // is attached anew at the next flush.
        if (b.childColliders)
            for (ColliderRecord* m : b.members) {
                const Transform& ct = *m->transform;
                if (&ct == &t || PlacementStamp(ct, &t) == m->signature)
                    continue;
                if (FindBodyFor(*m->collider) == &b)
                    rebuild = true;
                else
                    MarkColliderDirty(*m);
            }
        if (rebuild)
            RebuildBody(b);
        if (!stepping || b.busyIndex == BodyRecord::kNotBusy)
            continue;

        b.wasActive = b.body->isActive();
        b.preStepVelocity = b.body->getLinearVelocity();
        if (b.hasMovePosition || b.hasMoveRotation) {
            const Vector3 p = b.hasMovePosition ? b.movePosition : t.Position();
            const Quaternion q = b.hasMoveRotation ? b.moveRotation : t.Rotation();
            if (b.kinematic) {
                // Only the target: Bullet derives the velocity that carries touching bodies along.
                b.body->setWorldTransform(bt::ToBt(p, q) * b.principal);
            } else {
                t.SetPositionAndRotation(p, q);
                b.hasMovePosition = b.hasMoveRotation = false;
                TeleportBody(b);
            }
        }
        if (b.angularAcceleration != Vector3(0)) {
            if (!b.kinematic) {
                b.body->setAngularVelocity(b.body->getAngularVelocity() +
                                           bt::ToBt(b.angularAcceleration * dt));
                b.body->activate(true);
            }
            b.angularAcceleration = Vector3(0);
        }
    }
    if (m_StandaloneDirty) {
        m_StandaloneDirty = false;
        m_Standalone.clear();
        for (auto& r : colliders)
            if (!r->body || r->trigger)
                m_Standalone.push_back(r.get()); // not part of a body
    }
    for (ColliderRecord* own : m_Standalone) {
        ColliderRecord& r = *own;
        if (r.dirty)
            continue; // rebuilt at the next flush
        if (!r.object)
            continue;
        const Collider& c = *r.collider;
        const int layer = c.GetGameObject().Layer();
        if (PlacementStamp(*r.transform) != r.signature || layer != r.layer) {
            if (FindBodyFor(c) != r.body) {
                MarkColliderDirty(r); // reparented onto or off a body
            } else if (ScaleChanged(r) || layer != r.layer) {
                RemoveFromWorld(r);
                BuildOwnObject(r);
                AddToWorld(r);
            } else {
                r.signature = PlacementStamp(*r.transform);
                PlaceOwnObject(r);
            }
        }
    }
}

void PhysicsWorld::Impl::PrepareQuery() {
    Flush();
    // Colliders moved by game code are picked up once per frame and per physics step, so that
    // many queries in one frame do not each walk the whole world.
    const Engine* engine = Engine::TryCurrent();
    if (!engine) {
        SyncFromTransforms(0);
        Flush();
        return;
    }
    const TimeState& time = engine->Time();
    const uint64_t step = static_cast<uint64_t>(std::llround(time.FixedTime / time.FixedDeltaTime));
    const uint64_t stamp = (time.FrameCount << 24) ^ step ^ (time.InFixedStep ? 1ull << 63 : 0);
    if (stamp == m_QueryStamp)
        return;
    m_QueryStamp = stamp;
    SyncFromTransforms(0);
    Flush();
}

void PhysicsWorld::Impl::Step(float dt) {
    Flush();
    SyncFromTransforms(dt);
    Flush(); // colliders the sync found reparented
    ++m_StepCount;
    bool awake = m_Triggers > 0; // triggers never sleep
    for (BodyRecord* b : m_Busy) {
        b->activeAtDispatch = b->body && b->inWorld && b->body->isActive();
        awake = awake || b->activeAtDispatch;
    }
    m_Woken.clear();
    // One Bullet step of exactly dt: no sub-stepping, no interpolation.
    world->stepSimulation(dt, 0, dt);
    m_PairsInLastStep = world->getPairCache()->getNumOverlappingPairs();
    awake = awake || !m_Woken.empty();
    WriteTransforms();
    // Bodies that fell asleep during the step had their contacts looked at just before; the
    // contact pass may skip resting pairs only when none did.
    bool dozed = false;
    for (size_t i = 0; i < m_Busy.size();) {
        BodyRecord& b = *m_Busy[i];
        const bool active = b.body && b.body->isActive();
        dozed = dozed || (b.activeAtDispatch && !active);
        // Asleep before and after the step with nothing pending: what the next step would record
        // for it is what it holds now, until something wakes it or changes it (which lists it).
        const bool idle =
            !b.body || (!active && !b.wasActive && !b.kinematic && !b.nested && !b.hasMovePosition &&
                        !b.hasMoveRotation && b.angularAcceleration == Vector3(0));
        if (idle)
            Unbusy(b); // moves the last one here
        else
            ++i;
    }
    for (BodyRecord* b : m_Woken)
        MarkBusy(*b);
    m_QueryStamp = ~0ull;
    ContactTracker::Pass pass = ContactTracker::Pass::Full;
    if (!m_Structural)
        pass = !awake ? ContactTracker::Pass::None : !dozed ? ContactTracker::Pass::Awake : pass;
    m_Structural = false;
    contacts.Update(*this, pass);
}

void PhysicsWorld::Impl::WriteTransforms() {
    std::vector<BodyRecord*>& written = m_Written;
    written.clear();
    auto write = [&](BodyRecord* b) {
        if (!b->inWorld || b->writeStamp == m_StepCount)
            return;
        Transform& t = *b->transform;
        if (b->kinematic) {
            if (!b->hasMovePosition && !b->hasMoveRotation)
                return;
            const btTransform pose = ObjectPose(*b);
            t.SetPositionAndRotation(bt::ToVec(pose.getOrigin()), bt::ToQuat(pose.getRotation()));
            b->hasMovePosition = b->hasMoveRotation = false;
        } else if (b->wasActive || b->body->isActive() || b->nested) {
            // Nested bodies are written even at rest: their parents' moves must not drag them.
            const btTransform pose = ObjectPose(*b);
            t.SetPositionAndRotation(bt::ToVec(pose.getOrigin()), bt::ToQuat(pose.getRotation()));
        } else {
            return;
        }
        b->writeStamp = m_StepCount;
        written.push_back(b);
    };
    // Only busy bodies and those Bullet woke can have moved. A body with no body above it moves
    // no other body, so those go in any order; nested ones follow, parents before children.
    for (BodyRecord* b : m_Busy)
        if (!b->nested)
            write(b);
    for (BodyRecord* b : m_Woken)
        if (!b->nested)
            write(b);
    for (BodyRecord* b : m_Nested)
        write(b);
    // Stamps after every write: a parent's write changes its children's stamps.
    for (BodyRecord* b : written)
        b->signature = PlacementStamp(*b->transform);
}

} // namespace pz
