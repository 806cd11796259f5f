#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace pz {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool IsDone() const { return m_Done; }

private:
    friend class SceneManager;
    bool m_Done = false;
};

// Builds a scene's objects; GameObject::Create without a parent puts them into that scene.
using SceneBuilder = std::function<void(Scene)>;

// Loads scenes from named builders. Loads and unloads requested asynchronously complete at the
// start of a later frame, in request order. The static operations act on the current engine.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Process-wide registry of scene builders (content registers them once at start-up).
    static void RegisterBuilder(std::string name, SceneBuilder builder);
    static bool HasBuilder(std::string_view name);

    // Builds the scene now. Single mode unloads every loaded scene first. An unknown name logs
    // an error and returns an invalid scene.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene at the start of the next frame; null (and an error) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the start of the next frame; null for an invalid scene or one already unloading.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    // Loaded scenes in load order, excluding the scene that survives loads.
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    // The scene holding objects that survive scene loads.
    static Scene DontDestroyScene();

    // Raised after a scene is built, and when its unloading starts.
    static Event<Scene> SceneLoaded;
    static Event<Scene> SceneUnloaded;

private:
    friend struct Scene;
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    struct SceneData;
    struct PendingOp;

    static SceneManager& Instance();
    SceneData* Find(int handle) const;
    Scene Build(std::string_view name, LoadSceneMode mode);
    void UnloadNow(SceneData& scene);
    void UnloadAllForSingle();
    void ProcessPending(uint64_t frame);
    void FlushDestroyed();
    void DestroyAll();
    int TargetSceneForNewObject() const;
    void TakeObject(int handle, std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseObject(GameObject* object);
    std::vector<GameObject*> AllObjects() const;

    std::vector<std::unique_ptr<SceneData>> m_Loaded;
    std::unique_ptr<SceneData> m_DontDestroy;
    std::vector<std::unique_ptr<SceneData>> m_Unloaded;
    std::vector<PendingOp> m_Pending;
    int m_ActiveHandle = 0;
    int m_BuildTarget = 0;
    int m_NextHandle = 1;
    bool m_HasGaps = false; // a released object left a null slot in a scene's list
};

} // namespace pz
