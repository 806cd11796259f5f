/*
 * Keeps a process-wide registry of template builders and asset factories, and caches what they
 * produce in the current engine's Resources object. Registration only stores the builder or
 * factory; an asset or prototype is built on its first request and then returned from the cache.
 * Instantiate, by contrast, runs the builder for a new tree on each call. Loading assets and
 * prototypes needs a current engine, while looking up templates does not.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::function<std::unique_ptr<Asset>()>, std::less<>> assets;
};
// Created on first use, so registration also works from static initialisers in other source files,
// whatever order they run in.
Registry& Reg() {
    static Registry r;
    return r;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative char values other than
               // EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

Resources::Resources() = default;
Resources::~Resources() {
    // The map of raw pointers is emptied before the objects are freed, and the assets go last so
    // that they outlive the prototype objects.
    m_Prototypes.clear();
    m_PrototypeObjects.clear();
    m_Assets.clear();
}

Resources& Resources::Instance() {
    return Engine::Current().Assets();
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // The path is copied here because the next line still needs it as the key.
    auto t = std::make_unique<Template>(path, std::move(builder));
    // Registering a path again frees the earlier Template, so pointers to it from FindTemplate
    // must not be kept across registration.
    Reg().templates[std::move(path)] = std::move(t);
}

void Resources::RegisterAssetFactory(std::string path, AssetFactory factory) {
    Reg().assets[std::move(path)] = std::move(factory);
}

const Template* Resources::FindTemplate(std::string_view path) {
    auto it = Reg().templates.find(path);
    return it == Reg().templates.end() ? nullptr : it->second.get();
}

const Template* Resources::FindTemplateIgnoreCase(std::string_view name) {
    if (const Template* t = FindTemplate(name))
        return t;
    // If several names differ only in case, the first in map order wins: with "Box" and "box"
    // registered, "BOX" finds "Box".
    for (const auto& [key, t] : Reg().templates)
        if (EqualsIgnoreCase(key, name))
            return t.get();
    return nullptr;
}

std::vector<std::string> Resources::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& [key, t] : Reg().templates)
        names.push_back(key);
    return names;
}

bool Resources::Exists(std::string_view path) {
    // Looks only at what is registered; nothing is built, so a factory may still fail later.
    return FindTemplate(path) || Reg().assets.count(path) > 0;
}

void Resources::LogMissing(std::string_view path, const char* what) {
    Log::Error("Resources: no " + std::string(what) + " at path '" + std::string(path) + "'");
}

Asset* Resources::LoadAsset(std::string_view path) {
    Resources& self = Instance();
    if (auto it = self.m_Assets.find(path); it != self.m_Assets.end())
        return it->second.get();
    auto f = Reg().assets.find(path);
    if (f == Reg().assets.end()) {
        LogMissing(path, "asset");
        return nullptr;
    }
    auto asset = f->second();
    // A factory that returns null is not cached or logged here, so the next load calls it again.
    if (!asset)
        return nullptr;
    // The name is the part after the last slash: "UI/Theme" gives "Theme", and a path without a
    // slash is used whole.
    asset->SetName(
        std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1)));
    Asset* raw = asset.get();
    self.m_Assets.emplace(std::string(path), std::move(asset));
    return raw;
}

GameObject* Resources::LoadPrototype(std::string_view path) {
    const Template* t = FindTemplate(path);
    if (!t) {
        LogMissing(path, "template");
        return nullptr;
    }
    return t->Prototype();
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const Template* t = FindTemplate(path);
    if (!t) {
        Log::Error("Template '" + std::string(path) + "' does not exist; nothing was instantiated.");
        return nullptr;
    }
    return t->Instantiate(parent);
}

// Takes ownership; the object then lives until this Resources is destroyed.
void Resources::TakePrototypeObject(std::unique_ptr<GameObject> object) {
    m_PrototypeObjects.push_back(std::move(object));
}

GameObject* Template::Instantiate(Transform* parent) const {
    // Open until the function returns, so the components wake up only after the builder has
    // completed the tree.
    ConstructionScope construct;
    GameObject* root = GameObject::Create(m_Name + "(Clone)", parent);
    m_Builder(*root);
    return root;
}

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation,
                                  Transform* parent) const {
    // Placed before the tree wakes up, so its OnCreate already sees where it stands.
    ConstructionScope construct;
    // This call opens and closes its own scope, but the outer one is still open, which holds the
    // wake-up back until the position is set.
    GameObject* root = Instantiate(parent);
    root->GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Template::Prototype() const {
    Resources& res = Resources::Instance();
    // The cache goes by name, so callers share one tree and a change made to it is seen by all of
    // them.
    if (auto it = res.m_Prototypes.find(m_Name); it != res.m_Prototypes.end())
        return it->second;
    Engine& engine = Engine::Current();
    // Both the root and everything the builder adds must be created between this call and
    // EndPrototype to belong to the inert tree.
    engine.BeginPrototype();
    GameObject* root = GameObject::Create(m_Name);
    m_Builder(*root);
    engine.EndPrototype();
    res.m_Prototypes.emplace(m_Name, root);
    return root;
}

} // namespace pz
