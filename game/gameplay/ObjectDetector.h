#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class Collider;
class Rigidbody;

// The trigger volume over the table top, on the object of its trigger collider. It knows which
// props are on the table and which have left it and still move (in flight), and groups props
// that leave close together in time into one throw. Entering and leaving are recorded whether
// or not it is active; only its per-frame work waits for Activate(). Main thread.
class ObjectDetector final : public Component {
public:
    float ThrowWindow = 0.1f; // a throw stays open this long after the last exit (real seconds)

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
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // A body seen in the volume; id 0 stands for a collider without a body on its object.
    struct Body {
        Ref<Rigidbody> rb;
        uint64_t id = 0;
    };
    static Body BodyOf(const Collider& collider);
    static bool IsSettled(const Body& body);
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
