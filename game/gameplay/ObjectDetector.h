#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"

namespace pz {

class Collider;
class Rigidbody;

// The trigger volume over the table top, on the object of its trigger collider. It knows which
// props are on the table and which have left it and still move (in flight), and groups props
// that leave close together in time into one throw. Entering and leaving are recorded whether
// or not it is active; only its per-frame work waits for Activate().
//
// A flight always ends: a body that leaves the room (or drops below its floor) is removed, one
// that rolls on the floor is slowed down until it lies still, and one that stays still off the
// table for a moment has settled, asleep or not. Main thread.
class ObjectDetector final : public Component {
public:
    float ThrowWindow = 0.1f; // a throw stays open this long after the last exit (real seconds)

    // Editor values (the room's content sets them). A body in flight outside RoomBounds is
    // destroyed and counts as settled; the default reaches far enough that only a body falling
    // for ever leaves it.
    Bounds RoomBounds{{0, 0, 0}, {500, 500, 500}};
    // Top of the floor: a body in flight whose lowest point is this close to it rolls or slides
    // on the floor and is braked by FloorBraking (per second, of its horizontal and angular
    // speed). Lowest float: no floor, no braking.
    float FloorHeight = std::numeric_limits<float>::lowest();
    float FloorContact = 0.03f;
    float FloorBraking = 2.5f;
    // A body in flight that moves slower than RestSpeed (m/s) for RestTime game seconds has
    // come to rest: it is put to sleep and counts as settled.
    float RestSpeed = 0.15f;
    float RestTime = 0.3f;

    static ObjectDetector* Instance() { return s_Instance; }

    // Some body left the volume and has not settled yet. False without a detector.
    static bool InFlight();
    // Entries inside the volume: a body with two colliders inside counts twice.
    static int Count();
    // Extends the current throw and returns its number (0 without a detector).
    static int RefreshThrowID();
    // Moves the volume to its initial position plus offset along +x.
    static void ApplyOffset(float offset);
    // Pushes the bodies lying on the table top along +x with a velocity change and a torque.
    static void ApplyGroundForce(float movement, float torque);

    // Starts the per-frame work.
    void Activate();
    // Stops the per-frame work and forgets every body.
    void Deactivate();
    bool IsActive() const { return m_Active; }
    int ThrowID() const { return m_ThrowID; }

protected:
    void OnCreate() override;     // becomes Instance, deactivated
    void OnFirstStart() override; // pause and resume
    void Update() override;       // throw window and settling
    void FixedUpdate() override;  // brakes what rolls on the floor
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // A body seen in the volume; id 0 stands for a collider without a body on its object.
    struct Body {
        Ref<Rigidbody> rb;
        uint64_t id = 0;
        float still = 0; // game seconds it has moved slower than RestSpeed off the table
    };
    static Body BodyOf(const Collider& collider);
    static bool IsSettled(const Body& body);
    // Lowest point of the colliders on the body's object (its position without any).
    static float LowestPoint(const Rigidbody& rb);
    // The sweep of a body in flight: true when its flight has ended (it may be destroyed).
    bool EndsFlight(Body& body, float dt);
    bool IsInside(uint64_t id) const;
    void AddExisting(const Body& body);
    void RemoveExisting(uint64_t id);
    void OnPause();
    void OnResume();

    static inline ObjectDetector* s_Instance = nullptr;
    std::vector<Body> m_ActiveObjects;
    std::vector<Body> m_ExistingObjects; // a set: each id once
    std::vector<Body> m_PausedExisting;  // what was in flight or on the table when paused
    Ref<Collider> m_Trigger;
    bool m_Active = false;
    int m_ThrowID = 0;
    double m_ThrowWindowEnd = 0;
    Vector3 m_InitialPosition{0, 0, 0};
    Subscriptions m_Subscriptions;
};

} // namespace pz
