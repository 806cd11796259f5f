#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace pz {

class Template;

// Named pools of objects built from templates, lent out and given back instead of being created
// and destroyed each time. Objects are reused oldest-returned first. Main thread.
class Pool final : public Component {
public:
    // One pool as set in the editor.
    struct PoolInstanceData {
        std::string name;
        const Template* objectTemplate = nullptr;
        int count = 0; // objects built up front
    };

    // The objects of one name, idle and lent out.
    struct PoolInstance {
        std::vector<Ref<GameObject>> inactive;
        std::vector<Ref<GameObject>> active;
    };

    static Pool* Instance() { return s_Instance; }

    // Lends an activated object of the named pool, growing the pool (with a warning) when none is
    // idle. Null, after an error, with no pool or no pool of that name.
    static GameObject* Get(const std::string& name);
    // Component T of a lent object; an object without one goes straight back (error logged).
    template <typename T> static T* Get(const std::string& name);
    // Deactivates g and puts it back at the end of its pool's idle list.
    static void Return(const std::string& name, GameObject* g);

    // Grows the named pool up front, without a warning, so that it holds its editor count plus
    // `extra` objects: a scene that knows how many sounds it may play at once asks for them
    // before they play. Never shrinks a pool. False, after an error, with no such pool.
    static bool Reserve(const std::string& name, int extra);

    // The pools' state, for tools and tests; null for an unknown name.
    const PoolInstance* Find(const std::string& name) const;

    std::vector<PoolInstanceData> m_Pool;

protected:
    void OnCreate() override;  // becomes Instance and builds every pool
    void OnDestroy() override; // releases Instance when it holds it

private:
    GameObject* Generate(const PoolInstanceData& data, PoolInstance& pool);
    GameObject* Lend(const std::string& name);

    static inline Pool* s_Instance = nullptr;
    std::map<std::string, PoolInstance, std::less<>> m_PoolInstances;
};

template <typename T> T* Pool::Get(const std::string& name) {
    GameObject* g = Get(name);
    if (!g)
        return nullptr;
    if (T* t = g->GetComponent<T>())
        return t;
    Log::Error("Pool object " + g->Name() + " of pool " + name + " lacks the component asked for.");
    Return(name, g);
    return nullptr;
}

} // namespace pz
