#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Component;
namespace detail {
class SubscriptionAnchor;

// The storage of a component that AddComponent is about to build. While it lives, subscription
// holders constructed inside it (the component's members) tie themselves to the component.
class ComponentStorage {
public:
    ComponentStorage(size_t size, size_t alignment);
    ~ComponentStorage(); // frees the storage unless Keep() was called (the constructor threw)
    ComponentStorage(const ComponentStorage&) = delete;
    ComponentStorage& operator=(const ComponentStorage&) = delete;

    void* Address() const { return m_Begin; }
    // The component now lives there; a plain delete of it frees the storage.
    void Keep() { m_Kept = true; }

private:
    friend class pz::Component;
    friend class SubscriptionAnchor;
    bool Holds(const void* p) const;

    std::byte* m_Begin = nullptr;
    size_t m_Size = 0;
    size_t m_Alignment = 0;
    bool m_Kept = false;
    Component* m_Owner = nullptr;
    ComponentStorage* m_Outer = nullptr;
};
} // namespace detail

// A behaviour attached to a scene object. The hooks are named after when they run; the engine
// calls them on the main thread. Destroying is deferred to the end of the frame.
//
// Only components whose class overrides Update or FixedUpdate take part in the frame's update
// passes (the engine reads that off the class when the component is added), and only while they
// are started, enabled and not being destroyed; the rest cost a frame nothing. Subscriptions and
// Subscription objects that are members of a component stop delivering the moment it (or an
// ancestor object) is destroyed, though it is freed only at the end of the frame.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_Enabled; }
    // Enabling or disabling runs OnEnable/OnDisable at once when the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True from Destroy() until the component is freed at the end of the frame.
    bool IsDestroying() const { return m_Destroying; }
    // Position in the order components were added to objects (0 for template prototypes and
    // transforms, which take part in nothing). Lists of components are kept in this order.
    uint64_t Sequence() const { return m_Sequence; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Starts a routine owned by this component: its first step runs now; it ends when stopped,
    // when this component is destroyed or when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Contact reports, delivered after the physics step that found them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    Component();

    virtual void OnCreate() {}     // when created: once, the first time its object is active
    virtual void OnEnable() {}     // when enabled (also right after OnCreate)
    virtual void OnFirstStart() {} // when first started: before its first frame or physics step
    virtual void Update() {}       // every frame
    virtual void FixedUpdate() {}  // every physics step, before the world steps
    virtual void OnDisable() {}    // when disabled, deactivated or destroyed
    virtual void OnDestroy() {}    // when destroyed (only if it was created)

private:
    friend class GameObject;
    friend class Engine;
    friend class detail::SubscriptionAnchor;

    // Ends every subscription held by this component's members (at Destroy()).
    void EndSubscriptions();

    GameObject* m_GameObject = nullptr;
    std::vector<detail::SubscriptionAnchor*> m_Anchors; // member subscription holders
    uint64_t m_Sequence = 0;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_EnableCalled = false;
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_Constructing = false;
    bool m_OverridesUpdate = true; // until AddComponent reads the class
    bool m_OverridesFixedUpdate = true;
    bool m_InUpdatePass = false; // a member of the engine's update list
    bool m_InFixedUpdatePass = false;
    bool m_SubscriptionsEnded = false;
};

} // namespace pz
