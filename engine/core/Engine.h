#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"

namespace pz {

class Component;
class GameObject;
class SceneManager;
class RoutineScheduler;
class Resources;

// A platform service stepped by the frame loop (input, physics, drawing).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}              // before the physics steps: sample input
    virtual void PhysicsStep(float /*dt*/) {} // after the physics-step hooks; report contacts here
    virtual void EndFrame() {}                // after destruction: draw
};

struct EngineConfig {
    double FixedDeltaTime = 0.02;
    double MaximumDeltaTime = 1.0 / 3.0; // longer frames are clamped: physics never spirals
};

struct TimeState {
    double GameTime = 0;  // scaled, accumulated frame time
    double DeltaTime = 0; // this frame's scaled time (the fixed step inside physics steps)
    double UnscaledDeltaTime = 0;
    double RealTime = 0; // since start-up, unscaled
    double TimeScale = 1;
    double FixedDeltaTime = 0.02;
    double FixedTime = 0;
    uint64_t FrameCount = 0;
    bool InFixedStep = false;
};

// The frame loop and the owner of every engine-side world object. One engine is current at a
// time (the application's, or a test's); the static facades act on it.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame that took realDelta seconds: scene loads, input, fixed physics steps,
    // every-frame hooks, routines, end-of-frame routines, destruction, drawing.
    void Tick(double realDelta);

    // Systems run in ascending order; the engine does not own them.
    void AddSystem(EngineSystem* system, int order = 0);
    void RemoveSystem(EngineSystem* system);

    SceneManager& Scenes() { return *m_Scenes; }
    RoutineScheduler& Routines() { return *m_Routines; }
    Resources& Assets() { return *m_Resources; }
    TimeState& Time() { return m_Time; }
    const TimeState& Time() const { return m_Time; }
    const EngineConfig& Config() const { return m_Config; }

    // Components in the update and physics-step passes (their class overrides the hook and they
    // are started, enabled and not being destroyed), in the order they were added.
    const ComponentList<Component>& UpdatePass() const { return m_UpdatePass; }
    const ComponentList<Component>& FixedUpdatePass() const { return m_FixedUpdatePass; }

    // Hooks of the object model (called by GameObject, Component, scenes).
    void RegisterComponent(Component* c);
    // Brings c's membership of the passes in line with its state; called whenever its started,
    // enabled or destroying state changes.
    void SyncPasses(Component& c);
    void LeavePasses(Component& c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* object);
    void DestroyNow(GameObject& root);
    void DestroyComponentNow(Component& c);
    bool Constructing() const { return m_ConstructionDepth > 0; }
    void BeginConstruction() { ++m_ConstructionDepth; }
    void EndConstruction();
    void DeferCreation(Component* c);
    bool BuildingPrototype() const { return m_BuildingPrototype > 0; }
    void BeginPrototype() { ++m_BuildingPrototype; }
    void EndPrototype() { --m_BuildingPrototype; }

private:
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void FlushDestroy();
    void MarkDestroying(Component& c);
    void EndSubscriptionsBelow(GameObject& go);

    EngineConfig m_Config;
    TimeState m_Time;
    double m_Accumulator = 0;
    std::unique_ptr<SceneManager> m_Scenes;
    std::unique_ptr<RoutineScheduler> m_Routines;
    std::unique_ptr<Resources> m_Resources;
    std::vector<std::pair<int, EngineSystem*>> m_Systems;
    ComponentList<Component> m_UpdatePass;
    ComponentList<Component> m_FixedUpdatePass;
    std::vector<Ref<Component>> m_PendingStart;
    std::vector<Ref<Object>> m_PendingDestroy;
    std::vector<Ref<Component>> m_Deferred;
    int m_ConstructionDepth = 0;
    int m_BuildingPrototype = 0;
    Engine* m_Previous = nullptr;
};

// Defers OnCreate/OnEnable of everything created in its lifetime until it ends, so a built tree
// wakes up whole (templates and scene builders use it).
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

} // namespace pz
