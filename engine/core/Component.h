#pragma once

#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;

// A behaviour attached to a scene object. The hooks are named after when they run; the engine
// calls them on the main thread. Destroying is deferred to the end of the frame.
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

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Starts a routine owned by this component: its first step runs now; it ends when stopped,
    // when this component is destroyed or when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Contact reports, delivered after the physics step that found them.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

protected:
    Component() = default;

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

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_EnableCalled = false;
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_Constructing = false;
};

} // namespace pz
