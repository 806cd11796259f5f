#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pz {

class GameObject;
class Transform;
class Component;

// Builds an object tree into `root` (already created and named).
using TemplateBuilder = std::function<void(GameObject& root)>;

// A named object template. Instantiating builds a fresh tree whose components wake up together.
class Template {
public:
    Template(std::string name, TemplateBuilder builder)
        : m_Name(std::move(name)), m_Builder(std::move(builder)) {}
    const std::string& Name() const { return m_Name; }
    // The instance's root is named "<name>(Clone)"; it goes under parent, else the active scene.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;
    // The inert tree of the template itself (hooks never run), built once per engine.
    GameObject* Prototype() const;

private:
    std::string m_Name;
    TemplateBuilder m_Builder;
};

// The resource registry: templates and settings assets by path ("Bootstrap/Bootstrap",
// "CustomizationDatabase", template names). Registration is process-wide (content registers
// once at start-up); loaded assets and prototypes belong to the current engine.
class Resources {
public:
    Resources();
    ~Resources();

    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    template <typename T>
    static void RegisterAsset(std::string path, std::function<std::unique_ptr<T>()> factory);

    // Exact path; null when absent (no log: callers decide how bad that is).
    static const Template* FindTemplate(std::string_view path);
    // Case-insensitive name, as content records name templates.
    static const Template* FindTemplateIgnoreCase(std::string_view name);
    static std::vector<std::string> TemplateNames();
    static bool Exists(std::string_view path);

    // An asset of type T at path, or component T on the template's prototype at path. Logs an
    // error and returns null when nothing of that type is there.
    template <typename T> static T* Load(std::string_view path);
    static Asset* LoadAsset(std::string_view path);
    static GameObject* LoadPrototype(std::string_view path);

    // Instantiates the template at path; logs an error and returns null for an unknown name.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    void TakePrototypeObject(std::unique_ptr<GameObject> object);

private:
    static Resources& Instance();
    using AssetFactory = std::function<std::unique_ptr<Asset>()>;
    static void RegisterAssetFactory(std::string path, AssetFactory factory);
    static void LogMissing(std::string_view path, const char* what);

    std::map<std::string, std::unique_ptr<Asset>, std::less<>> m_Assets;
    std::map<std::string, GameObject*, std::less<>> m_Prototypes;
    std::vector<std::unique_ptr<GameObject>> m_PrototypeObjects;
    friend class Template;
};

template <typename T>
void Resources::RegisterAsset(std::string path, std::function<std::unique_ptr<T>()> factory) {
    static_assert(std::is_base_of_v<Asset, T>);
    RegisterAssetFactory(std::move(path),
                         [factory = std::move(factory)]() -> std::unique_ptr<Asset> { return factory(); });
}

} // namespace pz

#include "engine/core/GameObject.h"

namespace pz {
template <typename T> T* Resources::Load(std::string_view path) {
    if constexpr (std::is_base_of_v<Component, T>) {
        GameObject* proto = LoadPrototype(path);
        T* c = proto ? proto->GetComponent<T>() : nullptr;
        if (!c && proto)
            LogMissing(path, "component of that type");
        return c;
    } else {
        Asset* a = LoadAsset(path);
        T* t = dynamic_cast<T*>(a);
        if (!t && a)
            LogMissing(path, "asset of that type");
        return t;
    }
}
} // namespace pz
