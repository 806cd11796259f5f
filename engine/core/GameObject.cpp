/*
 * Creates scene objects and takes their components through creation, enabling and disabling, with
 * scene moves and name lookup beside it. A new object is first handed to its owner, a scene or the
 * prototype store, and then gets its transform. AttachComponent, ActivateComponents and
 * DeactivateComponents run the hooks, with m_Created and m_EnableCalled recording which have run;
 * starts and destruction are queued on the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace pz {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent,
                                            std::unique_ptr<Transform> t) {
    Engine& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    // The parent decides first: a child of a prototype is a prototype even when none is being
    // built.
    if (parent)
        go->m_SceneHandle = parent->GetGameObject().m_SceneHandle;
    else if (engine.BuildingPrototype())
        go->m_SceneHandle = kPrototypeScene;
    else
        go->m_SceneHandle = engine.Scenes().TargetSceneForNewObject();

    // Ownership leaves here, yet go is used below, so the new owner must keep the object alive.
    if (go->m_SceneHandle == kPrototypeScene)
        engine.Assets().TakePrototypeObject(std::move(owned));
    else
        engine.Scenes().TakeObject(go->m_SceneHandle, std::move(owned));

    go->m_Transform = t.get();
    // The transform must stay the first component: the destructor pops from the back to destroy it
    // last.
    go->m_Components.push_back(std::move(t));
    go->m_Transform->m_GameObject = go;
    // The transform skips AttachComponent, so it is marked here to keep ActivateComponents from
    // calling its OnCreate.
    go->m_Transform->m_Created = true;
    if (parent) {
        go->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(go->m_Transform);
    }
    return go;
}

GameObject::~GameObject() {
    // Components go first, transform last: hooks already ran in the engine's destroy pass.
    while (m_Components.size() > 1)
        m_Components.pop_back();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = m_Transform; t; t = t->Parent())
        if (!t->GetGameObject().m_ActiveSelf)
            return false;
    return true;
}

void GameObject::AttachComponent(Component* c) {
    c->m_GameObject = this;
    if (IsPrototype())
        return;
    Engine& engine = Engine::Current();
    engine.RegisterComponent(c);
    if (engine.Constructing()) {
        // Keeps ActivateComponents away from this component while its creation is deferred.
        c->m_Constructing = true;
        engine.DeferCreation(c);
        return;
    }
    // OnCreate then waits for the first activation, which finds m_Created still false.
    if (!ActiveInHierarchy())
        return;
    // Set before the hook, so an activation from inside OnCreate cannot run it again.
    c->m_Created = true;
    c->OnCreate();
    // OnCreate may have disabled or destroyed the component, deactivated the object or already
    // caused the enable, so everything is checked afresh.
    if (c->m_Enabled && !c->m_Destroying && ActiveInHierarchy() && !c->m_EnableCalled) {
        c->m_EnableCalled = true;
        engine.SyncPasses(*c);
        c->OnEnable();
        engine.QueueStart(c);
    }
}

void GameObject::ActivateComponents() {
    if (m_Destroying || IsPrototype())
        return;
    Engine& engine = Engine::Current();
    // Hooks can add components and reallocate the vector, so the loop uses an index and rereads
    // the size.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (c->m_Constructing || c->m_Destroying)
            continue;
        if (!c->m_Created) {
            c->m_Created = true;
            c->OnCreate();
        }
        if (c->m_Enabled && !c->m_EnableCalled && ActiveInHierarchy()) {
            c->m_EnableCalled = true;
            engine.SyncPasses(*c);
            c->OnEnable();
            // Turning a started component back on does not queue a second start.
            if (!c->m_Started)
                engine.QueueStart(c);
        }
    }
    for (size_t i = 0; i < m_Transform->Children().size(); ++i) {
        GameObject& child = m_Transform->Children()[i]->GetGameObject();
        // A child switched off itself keeps its whole subtree asleep until its own
        // SetActive(true).
        if (child.m_ActiveSelf)
            child.ActivateComponents();
    }
}

void GameObject::DeactivateComponents() {
    if (IsPrototype())
        return;
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        // Routines stop even for a component that is not enabled, and before its OnDisable.
        engine.Routines().StopAll(c);
        if (c->m_EnableCalled) {
            c->m_EnableCalled = false;
            engine.SyncPasses(*c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < m_Transform->Children().size(); ++i) {
        GameObject& child = m_Transform->Children()[i]->GetGameObject();
        if (child.m_ActiveSelf)
            child.DeactivateComponents();
    }
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active)
        return;
    // Under an inactive parent only the flag is stored. With the parent off, SetActive(true) on a
    // child runs no hooks; activating the parent later wakes it.
    const bool parentActive =
        !m_Transform->Parent() || m_Transform->Parent()->GetGameObject().ActiveInHierarchy();
    // Must precede the hooks, since ActivateComponents asks ActiveInHierarchy.
    m_ActiveSelf = active;
    if (!parentActive || m_Destroying)
        return;
    if (active)
        ActivateComponents();
    else
        DeactivateComponents();
}

void GameObject::SetSceneRecursive(int handle) {
    SceneManager& scenes = Engine::Current().Scenes();
    // Ownership moves only between two scenes; with a prototype on either side, just the handle
    // changes.
    if (m_SceneHandle != kPrototypeScene && handle != kPrototypeScene) {
        auto owned = scenes.ReleaseObject(this);
        if (owned)
            scenes.TakeObject(handle, std::move(owned));
    }
    m_SceneHandle = handle;
    for (Transform* child : m_Transform->Children())
        child->GetGameObject().SetSceneRecursive(handle);
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : AllObjects())
        if (go->Name() == name && go->ActiveInHierarchy() && !go->m_Destroying)
            return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::AllObjects() {
    return Engine::Current().Scenes().AllObjects();
}

void Destroy(Object* object) {
    if (object)
        Engine::Current().QueueDestroy(object);
}
void Destroy(Ref<GameObject> object) {
    Destroy(object.Get());
}

void KeepAcrossSceneLoads(GameObject* object) {
    if (!object || object->IsPrototype())
        return;
    // The whole tree moves, so a parent and its children stay in one scene.
    GameObject& root = object->GetTransform().Root().GetGameObject();
    const int target = SceneManager::DontDestroyScene().handle;
    if (root.GetScene().handle != target)
        root.SetSceneRecursive(target);
}

} // namespace pz
