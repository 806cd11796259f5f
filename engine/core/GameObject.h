#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace pz {

// A scene object: name, tag, layer, active flag, a transform and components. Owned by its scene;
// refer to it through Ref<GameObject>.
class GameObject final : public Object {
public:
    // Creates an empty object under parent, else in the scene being built, else in the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a transform of type T (a rectangle transform for UI objects).
    template <typename T> static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform& GetTransform() const { return *m_Transform; }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    // Activation runs OnCreate/OnEnable, deactivation OnDisable, over the subtree; deactivation
    // stops the routines its components own.
    void SetActive(bool active);

    Scene GetScene() const { return Scene{m_SceneHandle}; }
    bool IsDestroying() const { return m_Destroying; }
    // Template prototypes are inert: their hooks never run and they belong to no scene.
    bool IsPrototype() const { return m_SceneHandle == kPrototypeScene; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // First active object with this name in any loaded scene, or null.
    static GameObject* Find(std::string_view name);
    template <typename T> static T* FindObjectOfType();
    template <typename T> static std::vector<T*> FindObjectsOfType();
    // Every live object of every loaded scene, in scene then creation order.
    static std::vector<GameObject*> AllObjects();

    static constexpr int kPrototypeScene = -1;

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend void KeepAcrossSceneLoads(GameObject* object);

    GameObject() = default;
    template <typename T> static constexpr bool OverridesUpdate();
    template <typename T> static constexpr bool OverridesFixedUpdate();
    static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
    void AttachComponent(Component* c);
    void ActivateComponents();
    void DeactivateComponents();
    void SetSceneRecursive(int handle);

    std::vector<std::unique_ptr<Component>> m_Components;
    Transform* m_Transform = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
    int m_SceneHandle = 0;
};

// Destroys an object (with its subtree) or a component at the end of the frame.
void Destroy(Object* object);
void Destroy(Ref<GameObject> object);
// Moves the object's root into the scene that survives scene loads.
void KeepAcrossSceneLoads(GameObject* object);

// ---- templates ----

template <typename T> GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<T>());
}

// True unless the class leaves the hook as Component's own. Naming T::Update is allowed here
// exactly when it resolves to Component's (GameObject is Component's friend); an override, even
// a private one, gives another type or no access, and counts as an override.
template <typename T> constexpr bool GameObject::OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <typename T> constexpr bool GameObject::OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(
        !requires { T::operator new(sizeof(T)); },
        "components are allocated by AddComponent and cannot bring their own operator new");
    std::unique_ptr<T> component;
    {
        detail::ComponentStorage storage(sizeof(T), alignof(T));
        component.reset(new (storage.Address()) T(std::forward<Args>(args)...));
        storage.Keep();
    }
    T* raw = component.get();
    raw->m_OverridesUpdate = OverridesUpdate<T>();
    raw->m_OverridesFixedUpdate = OverridesFixedUpdate<T>();
    m_Components.push_back(std::move(component));
    AttachComponent(raw);
    return raw;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : m_Components)
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (Transform* child : m_Transform->Children())
        if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy())
        return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : m_Transform->Children())
        for (T* t : child->GetGameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = m_Transform; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>())
            return c;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::FindObjectsOfType() {
    std::vector<T*> out;
    for (GameObject* go : AllObjects())
        if (go->ActiveInHierarchy())
            for (const auto& c : go->m_Components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying() && c->Enabled())
                    out.push_back(t);
    return out;
}

template <typename T> T* GameObject::FindObjectOfType() {
    const std::vector<T*> all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

template <typename T> T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const {
    return m_GameObject->GetComponentInParent<T>();
}

} // namespace pz
