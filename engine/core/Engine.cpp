/*
 * Drives the frame: Tick advances the clocks, runs first starts, the fixed steps that the elapsed
 * game time pays for, Update, routines and then deferred destruction. Enabling queues a first
 * start, RunStarts sets m_Started, and SyncPasses turns such flags into membership of the two
 * update lists. Destroy requests only mark and queue; FlushDestroy later runs the hooks and frees.
 * Queued references read empty once their target is freed, so each is tested before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorkerThread.h"

namespace pz {
namespace {
Engine* g_Current = nullptr;
// Shared by every engine, so lists that outlive one engine (tests run several) never see two
// components with the same place in the order.
uint64_t g_NextSequence = 1;
} // namespace

Engine::Engine(EngineConfig config) : m_Config(config) {
    m_Time.FixedDeltaTime = config.FixedDeltaTime;
    m_Previous = g_Current;
    g_Current = this;
    m_Scenes = std::make_unique<SceneManager>();
    m_Routines = std::make_unique<RoutineScheduler>();
    m_Resources = std::make_unique<Resources>();
}

// Stays current until the last line, because hooks and component destructors look the engine up
// during teardown. Routines are stopped twice since hooks run by the flush can start new ones.
// Nested engines must be destroyed newest first for m_Previous to be right.
Engine::~Engine() {
    m_Routines->StopEverything();
    m_Scenes->DestroyAll();
    FlushDestroy();
    m_Routines->StopEverything();
    m_Resources.reset();
    m_Scenes.reset();
    m_Routines.reset();
    g_Current = m_Previous;
}

Engine& Engine::Current() {
    assert(g_Current && "no engine is running");
    return *g_Current;
}
Engine* Engine::TryCurrent() {
    return g_Current;
}

// Lower orders run first and equal orders keep the order of adding: 10, 0, 10 becomes 0, first 10,
// second 10. The pointer is not owned, and the list must not change while Tick walks it.
void Engine::AddSystem(EngineSystem* system, int order) {
    m_Systems.emplace_back(order, system);
    std::stable_sort(m_Systems.begin(), m_Systems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase_if(m_Systems, [system](const auto& p) { return p.second == system; });
}

void Engine::RegisterComponent(Component* c) {
    c->m_Sequence = g_NextSequence++;
}

// Recomputes membership from the flags, so callers change m_Started, m_EnableCalled or
// m_Destroying first and then call this; a repeated call changes nothing. A component with
// sequence 0 was not registered and enters no pass.
void Engine::SyncPasses(Component& c) {
    const bool running = c.m_Sequence != 0 && c.m_Started && c.m_EnableCalled && !c.m_Destroying;
    const bool update = running && c.m_OverridesUpdate;
    const bool fixed = running && c.m_OverridesFixedUpdate;
    if (update != c.m_InUpdatePass) {
        c.m_InUpdatePass = update;
        if (update)
            m_UpdatePass.Add(&c);
        else
            m_UpdatePass.Remove(&c);
    }
    if (fixed != c.m_InFixedUpdatePass) {
        c.m_InFixedUpdatePass = fixed;
        if (fixed)
            m_FixedUpdatePass.Add(&c);
        else
            m_FixedUpdatePass.Remove(&c);
    }
}

void Engine::LeavePasses(Component& c) {
    if (c.m_InUpdatePass)
        m_UpdatePass.Remove(&c);
    if (c.m_InFixedUpdatePass)
        m_FixedUpdatePass.Remove(&c);
    c.m_InUpdatePass = c.m_InFixedUpdatePass = false;
}

void Engine::MarkDestroying(Component& c) {
    c.m_Destroying = true;
    SyncPasses(c);
}

void Engine::EndSubscriptionsBelow(GameObject& go) {
    for (auto& c : go.m_Components)
        c->EndSubscriptions();
    for (Transform* child : go.m_Transform->Children())
        EndSubscriptionsBelow(child->GetGameObject());
}
void Engine::QueueStart(Component* c) {
    m_PendingStart.emplace_back(c);
}
void Engine::DeferCreation(Component* c) {
    m_Deferred.emplace_back(c);
}

// Null, and objects that are neither scene objects nor components, fail both casts and are
// ignored.
void Engine::QueueDestroy(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->IsPrototype()) {
            Log::Error("Destroy: '" + go->Name() + "' is a template prototype and cannot be destroyed");
            return;
        }
        if (go->m_Destroying)
            return;
        go->m_Destroying = true;
        // Components on child objects are not marked here, so they stay in the update passes until
        // DestroyNow reaches them.
        for (auto& c : go->m_Components)
            MarkDestroying(*c);
        // The subtree goes at the end of the frame, but nothing in it hears events from now on.
        EndSubscriptionsBelow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (c->m_Destroying)
            return;
        MarkDestroying(*c);
        c->EndSubscriptions();
    } else {
        return;
    }
    m_PendingDestroy.emplace_back(object);
}

// Every enabled component here gets OnDisable before any gets OnDestroy, and children follow their
// parent. Each flag is cleared before its hook, so a child both queued itself and reached through
// its parent gets each hook once. Nothing is freed here.
void Engine::DestroyNow(GameObject& go) {
    go.m_Destroying = true;
    for (auto& c : go.m_Components) {
        MarkDestroying(*c);
        c->EndSubscriptions();
    }
    for (auto& c : go.m_Components) {
        m_Routines->StopAll(c.get());
        if (c->m_EnableCalled) {
            c->m_EnableCalled = false;
            c->OnDisable();
        }
    }
    for (auto& c : go.m_Components)
        if (c->m_Created) {
            c->m_Created = false;
            c->OnDestroy();
        }
    const auto children = go.m_Transform->Children();
    for (Transform* child : children)
        DestroyNow(child->GetGameObject());
}

void Engine::DestroyComponentNow(Component& c) {
    m_Routines->StopAll(&c);
    if (c.m_EnableCalled) {
        c.m_EnableCalled = false;
        c.OnDisable();
    }
    if (c.m_Created) {
        c.m_Created = false;
        c.OnDestroy();
    }
}

void Engine::FlushDestroy() {
    // Hooks may destroy more; loop until nothing is pending.
    while (!m_PendingDestroy.empty()) {
        auto pending = std::move(m_PendingDestroy);
        m_PendingDestroy.clear();
        std::vector<GameObject*> roots;
        for (auto& ref : pending) {
            // Empty when an earlier round freed the target: an OnDisable that destroys a child of
            // its object queues that child for the next round, yet the child is freed with its
            // parent in this one.
            Object* o = ref.Get();
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
                roots.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
                GameObject& owner = c->GetGameObject();
                std::erase_if(owner.m_Components, [c](const auto& p) { return p.get() == c; });
            }
        }
        // A root whose ancestor is being freed too goes with that ancestor. Decide this for
        // every root before freeing any: freeing a parent frees the children in the list too.
        std::vector<GameObject*> topRoots;
        for (GameObject* root : roots) {
            bool nested = false;
            for (Transform* t = root->m_Transform->Parent(); t && !nested; t = t->Parent())
                nested = std::find(roots.begin(), roots.end(), &t->GetGameObject()) != roots.end();
            if (!nested)
                topRoots.push_back(root);
        }
        for (GameObject* root : topRoots) {
            if (Transform* parent = root->m_Transform->Parent())
                parent->DetachChild(root->m_Transform);
            root->m_Transform->m_Parent = nullptr;
            // Gathered before anything is freed, as the walk needs the transforms alive.
            std::vector<GameObject*> subtree;
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                subtree.push_back(g);
                for (Transform* ch : g->m_Transform->Children())
                    stack.push_back(&ch->GetGameObject());
            }
            std::vector<std::unique_ptr<GameObject>> owned;
            for (GameObject* g : subtree)
                owned.push_back(m_Scenes->ReleaseObject(g));
            owned.clear(); // frees; every Ref to them now reads empty
        }
    }
    m_Scenes->FlushDestroyed();
}

void Engine::RunStarts() {
    while (!m_PendingStart.empty()) {
        auto pending = std::move(m_PendingStart);
        m_PendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // An entry for a component disabled in the meantime is dropped; SetEnabled queues it
            // again on re-enabling, because m_Started is still false.
            if (!c || c->m_Started || !c->m_EnableCalled || c->m_Destroying)
                continue;
            // Set before the hook, so a component that disables and re-enables itself in
            // OnFirstStart is not queued again.
            c->m_Started = true;
            SyncPasses(*c);
            c->OnFirstStart();
        }
    }
}

// A component that leaves the pass during it (disabled, deactivated or destroyed by an earlier
// one) is not called; one that joins it ahead of the walk is. Only RunStarts starts components,
// so none is added to a pass while it runs for the first time.
void Engine::RunFixedUpdates() {
    m_FixedUpdatePass.ForEach([](Component* c) { c->FixedUpdate(); });
}

void Engine::RunUpdates() {
    m_UpdatePass.ForEach([](Component* c) { c->Update(); });
}

// Only the outermost scope does the work: at depth 2 the count drops to 1 and this returns. The
// list is moved out first because an OnCreate hook may open a scope of its own and re-enter this
// method.
void Engine::EndConstruction() {
    if (--m_ConstructionDepth > 0)
        return;
    auto deferred = std::move(m_Deferred);
    m_Deferred.clear();
    for (auto& ref : deferred)
        if (Component* c = ref.Get())
            c->m_Constructing = false;
    for (auto& ref : deferred) {
        Component* c = ref.Get();
        if (!c || c->m_Destroying || c->m_Created)
            continue;
        GameObject& go = c->GetGameObject();
        if (!go.ActiveInHierarchy())
            continue;
        c->m_Created = true;
        c->OnCreate();
        // OnCreate may have changed any of this: a component that switched itself off is not
        // enabled, and one that went off and on again has already had OnEnable through SetEnabled.
        if (c->m_Enabled && !c->m_EnableCalled && !c->m_Destroying && go.ActiveInHierarchy()) {
            c->m_EnableCalled = true;
            SyncPasses(*c);
            c->OnEnable();
            QueueStart(c);
        }
    }
}

void Engine::Tick(double realDelta) {
    if (realDelta < 0)
        realDelta = 0;
    TimeState& t = m_Time;
    ++t.FrameCount;
    t.UnscaledDeltaTime = realDelta;
    t.RealTime += realDelta;
    // With a maximum of 0.1 and a time scale of 0.5, a 2 second stall gives 0.05 here, while
    // RealTime still moves by 2. The cap also limits the fixed steps one frame must catch up on.
    t.DeltaTime = std::min(realDelta, m_Config.MaximumDeltaTime) * t.TimeScale;
    t.GameTime += t.DeltaTime;

    m_Scenes->ProcessPending(t.FrameCount);
    // Where there are no threads (the browser), the workers' jobs run here; elsewhere nothing.
    WorkerThread::RunQueuedJobs();
    for (auto& [order, s] : m_Systems)
        s->BeginFrame();
    RunStarts();

    m_Accumulator += t.DeltaTime;
    const double step = t.FixedDeltaTime;
    // With a step of 0.02 and an empty accumulator, a DeltaTime of 0.05 runs two steps and leaves
    // 0.01 for later frames. The tolerance lets a sum that rounding left just short of a step
    // still count.
    while (m_Accumulator + 1e-9 >= step) {
        t.InFixedStep = true;
        RunFixedUpdates();
        for (auto& [order, s] : m_Systems)
            s->PhysicsStep(static_cast<float>(step));
        t.InFixedStep = false;
        t.FixedTime += step;
        m_Accumulator -= step;
        // Components enabled during the step get OnFirstStart before the next step or Update.
        RunStarts();
    }

    RunStarts();
    RunUpdates();
    m_Routines->ResumeFrame(t.FrameCount, t.GameTime, t.RealTime);
    m_Routines->ResumeEndOfFrame(t.FrameCount);
    // Comes after the routines, so an object destroyed in Update is still allocated when they
    // resume.
    FlushDestroy();
    for (auto& [order, s] : m_Systems)
        s->EndFrame();
}

ConstructionScope::ConstructionScope() {
    Engine::Current().BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    Engine::Current().EndConstruction();
}

} // namespace pz
