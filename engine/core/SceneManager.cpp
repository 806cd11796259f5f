/*
 * Owns the loaded scenes and their objects, and builds and tears scenes down. Immediate loads go
 * straight to Build; asynchronous requests wait in m_Pending until ProcessPending runs them in a
 * later frame. While a builder runs, m_BuildTarget directs new objects into its scene; otherwise
 * they go to the active one. Unloading moves the scene's data to m_Unloaded, and releasing an
 * object leaves a null slot; FlushDestroyed clears both. The scene that survives loads is kept
 * outside m_Loaded, so single-mode loads pass it by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

struct SceneManager::SceneData {
    int handle = 0;
    std::string name;
    // Holds children as well as roots. Slots may be null between ReleaseObject and the next flush,
    // so loops test for it.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Set as soon as an unload is requested, which makes a second request return null.
    bool unloading = false;
};

// One queued request: a load uses name and mode, an unload uses handle. The frame is that of the
// request.
struct SceneManager::PendingOp {
    bool load = true;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = 0;
    uint64_t frame = 0;
    std::shared_ptr<AsyncOperation> op;
};

Event<Scene> SceneManager::SceneLoaded;
Event<Scene> SceneManager::SceneUnloaded;

namespace {
// Built on first use, so a registration made during static initialisation finds a constructed map.
// The transparent std::less<> allows lookups by string_view without creating a string.
std::map<std::string, SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}
const std::string kEmpty;
} // namespace

SceneManager::SceneManager() {
    m_DontDestroy = std::make_unique<SceneData>();
    // Takes handle 1, so loaded scenes start at 2 and 0 stays free to mean no scene.
    m_DontDestroy->handle = m_NextHandle++;
    m_DontDestroy->name = "DontDestroyOnLoad";
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() {
    return Engine::Current().Scenes();
}

void SceneManager::RegisterBuilder(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    Builders()[std::move(name)] = std::move(builder);
}
bool SceneManager::HasBuilder(std::string_view name) {
    return Builders().count(name) > 0;
}

// Scenes parked in m_Unloaded aren't searched, which is what turns their handles invalid before
// their data is freed.
SceneManager::SceneData* SceneManager::Find(int handle) const {
    if (handle == m_DontDestroy->handle)
        return m_DontDestroy.get();
    for (const auto& s : m_Loaded)
        if (s->handle == handle)
            return s.get();
    return nullptr;
}

static void LogUnknownScene(std::string_view name) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no scene builder has that name.");
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Checked before Build, so an unknown name leaves the loaded scenes untouched even in single
    // mode.
    if (!HasBuilder(name)) {
        LogUnknownScene(name);
        return {};
    }
    return Instance().Build(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!HasBuilder(name)) {
        LogUnknownScene(name);
        return nullptr;
    }
    SceneManager& self = Instance();
    PendingOp p;
    p.load = true;
    p.name = std::string(name);
    p.mode = mode;
    p.frame = Engine::Current().Time().FrameCount;
    p.op = std::make_shared<AsyncOperation>();
    // The queued copy shares op with the caller, who sees IsDone change once the request has run.
    self.m_Pending.push_back(p);
    return p.op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    SceneManager& self = Instance();
    SceneData* data = self.Find(scene.handle);
    if (!data || data == self.m_DontDestroy.get() || data->unloading)
        return nullptr;
    data->unloading = true;
    PendingOp p;
    p.load = false;
    p.handle = scene.handle;
    p.frame = Engine::Current().Time().FrameCount;
    p.op = std::make_shared<AsyncOperation>();
    self.m_Pending.push_back(p);
    return p.op;
}

// The name must have a builder: the lookup below is dereferenced without a test, and both load
// functions check beforehand.
Scene SceneManager::Build(std::string_view name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single)
        UnloadAllForSingle();
    auto data = std::make_unique<SceneData>();
    data->handle = m_NextHandle++;
    data->name = std::string(name);
    const Scene scene{data->handle};
    m_Loaded.push_back(std::move(data));
    // An additive scene becomes active only when no scene is.
    if (mode == LoadSceneMode::Single || m_ActiveHandle == 0)
        m_ActiveHandle = scene.handle;

    // Builders can nest. If scene 2's builder loads scene 3, the target goes from 2 to 3 and back
    // to 2, so the rest of scene 2's objects still land in scene 2.
    const int previousTarget = m_BuildTarget;
    m_BuildTarget = scene.handle;
    {
        ConstructionScope construct;
        // Copy: a builder may register further builders.
        const SceneBuilder builder = Builders().find(name)->second;
        builder(scene);
        m_BuildTarget = previousTarget;
    }
    SceneLoaded.Raise(scene);
    return scene;
}

void SceneManager::UnloadNow(SceneData& scene) {
    scene.unloading = true;
    const Scene handle{scene.handle};
    // Raised while the scene is still in m_Loaded, so listeners can use the handle to reach its
    // name and objects.
    SceneUnloaded.Raise(handle);
    Engine& engine = Engine::Current();
    // Gathered before anything is destroyed, because destruction can empty slots or add objects to
    // the list being walked.
    std::vector<GameObject*> roots;
    for (const auto& o : scene.objects)
        if (o && !o->GetTransform().Parent())
            roots.push_back(o.get());
    for (GameObject* root : roots)
        engine.DestroyNow(*root);
    // Looked up after the destruction, since the scene's position may have changed meanwhile.
    auto it =
        std::find_if(m_Loaded.begin(), m_Loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != m_Loaded.end()) {
        // Parked instead of freed, so references to the data, including the parameter here, hold
        // until the flush.
        m_Unloaded.push_back(std::move(*it));
        m_Loaded.erase(it);
    }
    // The longest-loaded remaining scene takes over: with 2, 3 and 4 loaded, unloading an active 3
    // activates 2.
    if (m_ActiveHandle == handle.handle)
        m_ActiveHandle = m_Loaded.empty() ? 0 : m_Loaded.front()->handle;
}

void SceneManager::UnloadAllForSingle() {
    // Newest first. The list is read afresh each time, so a scene loaded by an unload listener
    // goes too.
    while (!m_Loaded.empty())
        UnloadNow(*m_Loaded.back());
    // A pending unload of a scene that is now gone has nothing left to do.
    for (auto& p : m_Pending)
        if (!p.load && !Find(p.handle))
            p.op->m_Done = true;
    std::erase_if(m_Pending, [](const PendingOp& p) { return !p.load && p.op->m_Done; });
}

void SceneManager::ProcessPending(uint64_t frame) {
    // Only requests from earlier frames; the list may grow while builders run.
    size_t i = 0;
    while (i < m_Pending.size()) {
        // A request made in frame 10 is left alone in frame 10 and runs in frame 11.
        if (m_Pending[i].frame >= frame) {
            ++i;
            continue;
        }
        // Taken off the list before it runs: a builder may append requests and a single-mode load
        // may erase some, and either would invalidate a reference into m_Pending.
        PendingOp p = std::move(m_Pending[i]);
        m_Pending.erase(m_Pending.begin() + static_cast<long>(i));
        if (p.load) {
            Build(p.name, p.mode);
        } else if (SceneData* data = Find(p.handle)) {
            UnloadNow(*data);
        }
        // Also reached when the scene to unload is already gone, so the caller's wait still ends.
        p.op->m_Done = true;
        // Starts over because indexes may have shifted. Requests of the current frame are skipped
        // again, and older ones keep their order.
        i = 0;
    }
}

// Erasing shifts the slots, so call this when no loop is walking a scene's objects.
void SceneManager::FlushDestroyed() {
    // Most frames free nothing; walking every object to find no gap would cost what exists.
    if (m_HasGaps) {
        for (auto& s : m_Loaded)
            std::erase_if(s->objects, [](const auto& o) { return o == nullptr; });
        std::erase_if(m_DontDestroy->objects, [](const auto& o) { return o == nullptr; });
        m_HasGaps = false;
    }
    m_Unloaded.clear();
}

void SceneManager::DestroyAll() {
    while (!m_Loaded.empty())
        UnloadNow(*m_Loaded.back());
    SceneData& ddol = *m_DontDestroy;
    std::vector<GameObject*> roots;
    for (const auto& o : ddol.objects)
        if (o && !o->GetTransform().Parent())
            roots.push_back(o.get());
    for (GameObject* root : roots)
        Engine::Current().DestroyNow(*root);
}

int SceneManager::TargetSceneForNewObject() const {
    if (m_BuildTarget != 0)
        return m_BuildTarget;
    if (m_ActiveHandle != 0)
        return m_ActiveHandle;
    // Nothing loaded: objects land in the scene that survives loads rather than nowhere.
    return m_DontDestroy->handle;
}

void SceneManager::TakeObject(int handle, std::unique_ptr<GameObject> object) {
    SceneData* data = Find(handle);
    // An unknown handle falls back to the surviving scene. The object records the handle actually
    // used, so ReleaseObject can find it later.
    if (!data)
        data = m_DontDestroy.get();
    object->m_SceneHandle = data->handle;
    data->objects.push_back(std::move(object));
}

// The object must not be null. Ownership passes to the caller, or null comes back when its scene
// no longer resolves or doesn't hold it.
std::unique_ptr<GameObject> SceneManager::ReleaseObject(GameObject* object) {
    SceneData* data = Find(object->m_SceneHandle);
    if (!data)
        return nullptr;
    for (auto& o : data->objects)
        if (o.get() == object) {
            m_HasGaps = true;
            return std::move(o); // leaves a null slot, removed at the flush
        }
    return nullptr;
}

// A snapshot of non-owning pointers, loaded scenes first; creating objects while walking it
// doesn't disturb it.
std::vector<GameObject*> SceneManager::AllObjects() const {
    std::vector<GameObject*> out;
    auto add = [&](const SceneData& s) {
        for (const auto& o : s.objects)
            if (o && !o->IsDestroying())
                out.push_back(o.get());
    };
    for (const auto& s : m_Loaded)
        add(*s);
    add(*m_DontDestroy);
    return out;
}

int SceneManager::SceneCount() {
    return static_cast<int>(Instance().m_Loaded.size());
}

Scene SceneManager::GetSceneAt(int index) {
    const auto& loaded = Instance().m_Loaded;
    if (index < 0 || index >= static_cast<int>(loaded.size()))
        return {};
    return Scene{loaded[static_cast<size_t>(index)]->handle};
}

Scene SceneManager::GetActiveScene() {
    return Scene{Instance().m_ActiveHandle};
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneManager& self = Instance();
    SceneData* d = self.Find(scene.handle);
    // The surviving scene can't be made active.
    if (!d || d == self.m_DontDestroy.get())
        return false;
    self.m_ActiveHandle = scene.handle;
    return true;
}

// One name can be loaded several times additively; the earliest loaded match wins.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : Instance().m_Loaded)
        if (s->name == name)
            return Scene{s->handle};
    return {};
}

Scene SceneManager::DontDestroyScene() {
    return Scene{Instance().m_DontDestroy->handle};
}

// ---- Scene ----

bool Scene::IsValid() const {
    const Engine* e = Engine::TryCurrent();
    return e && handle != 0 && const_cast<Engine*>(e)->Scenes().Find(handle) != nullptr;
}
bool Scene::IsLoaded() const {
    // Build lists a scene before its builder runs, so this is already true during building.
    return IsValid();
}

// The reference points into the scene's data; copy the name to keep it past the flush that follows
// an unload.
const std::string& Scene::Name() const {
    Engine* e = Engine::TryCurrent();
    if (!e)
        return kEmpty;
    auto* d = e->Scenes().Find(handle);
    return d ? d->name : kEmpty;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    Engine* e = Engine::TryCurrent();
    if (!e)
        return out;
    if (auto* d = e->Scenes().Find(handle))
        for (const auto& o : d->objects)
            if (o && !o->IsDestroying() && !o->GetTransform().Parent())
                out.push_back(o.get());
    return out;
}

} // namespace pz
