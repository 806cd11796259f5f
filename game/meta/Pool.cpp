/*
 * Keeps two lists per pool name, idle and lent out, and moves objects between them. Creation fills
 * the idle lists; lending takes from the front and returning appends at the back, so an object
 * must come back under the name it was lent under. The static calls work through the one
 * registered instance.
 */
#include "game/meta/Pool.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Resources.h"

namespace pz {
namespace {
// Objects destroyed behind the pool's back (their scene closed, say) are forgotten.
void Prune(std::vector<Ref<GameObject>>& list) {
    // An entry goes when its Ref already reads as null, or when the object still exists but its
    // destruction has begun.
    std::erase_if(list, [](const Ref<GameObject>& g) { return !g || g->IsDestroying(); });
}
} // namespace

void Pool::OnCreate() {
    s_Instance = this;
    for (const PoolInstanceData& data : m_Pool) {
        // The entry is made even for a count of 0, so Lend knows the name and can grow the pool on
        // demand.
        PoolInstance& pool = m_PoolInstances[data.name];
        for (int i = 0; i < data.count; ++i)
            if (!Generate(data, pool))
                break;
    }
}

void Pool::OnDestroy() {
    if (s_Instance == this)
        s_Instance = nullptr;
}

const Pool::PoolInstance* Pool::Find(const std::string& name) const {
    const auto it = m_PoolInstances.find(name);
    return it == m_PoolInstances.end() ? nullptr : &it->second;
}

GameObject* Pool::Generate(const PoolInstanceData& data, PoolInstance& pool) {
    if (!data.objectTemplate) {
        Log::Error("Pool " + data.name + " has no template; no object was created.");
        return nullptr;
    }
    char number[24];
    // The number is the pool's size before the new object joins: with 2 lent and 3 idle, the name
    // ends in _005. Pruning shrinks that size, so a number can come up again.
    std::snprintf(number, sizeof number, "%03zu", pool.active.size() + pool.inactive.size());
    GameObject* g = data.objectTemplate->Instantiate(&GetTransform());
    g->SetName(data.name + "_" + number);
    g->SetActive(false);
    pool.inactive.emplace_back(g);
    return g;
}

GameObject* Pool::Lend(const std::string& name) {
    const auto it = m_PoolInstances.find(name);
    if (it == m_PoolInstances.end()) {
        Log::Error("Pool has no pool named " + name + "; nothing was lent.");
        return nullptr;
    }
    PoolInstance& pool = it->second;
    Prune(pool.inactive);
    Prune(pool.active);
    if (pool.inactive.empty()) {
        Log::Warning("Creating pool instance on the fly for " + name + " - please increase pool size.");
        const auto data =
            std::find_if(m_Pool.begin(), m_Pool.end(), [&](const auto& d) { return d.name == name; });
        if (data == m_Pool.end() || !Generate(*data, pool))
            return nullptr;
    }
    // Copied before the erase, which would invalidate a reference to the front element.
    Ref<GameObject> g = pool.inactive.front();
    pool.inactive.erase(pool.inactive.begin());
    pool.active.push_back(g);
    g->SetActive(true);
    return g.Get();
}

bool Pool::Reserve(const std::string& name, int extra) {
    Pool* self = s_Instance;
    if (!self) {
        Log::Warning("No Pool exists; nothing was reserved for " + name + ".");
        return false;
    }
    const auto data =
        std::find_if(self->m_Pool.begin(), self->m_Pool.end(), [&](const auto& d) { return d.name == name; });
    if (data == self->m_Pool.end()) {
        Log::Error("Pool has no pool named " + name + "; nothing was reserved.");
        return false;
    }
    PoolInstance& pool = self->m_PoolInstances[name];
    Prune(pool.inactive);
    Prune(pool.active);
    // A target for the total, not an increment: with a count of 10, an extra of 5 and 12 objects
    // held, three are built, and repeating the call builds none. Negative values become 0 before
    // the cast, which would turn them into huge sizes.
    const size_t wanted =
        static_cast<size_t>(std::max(0, data->count)) + static_cast<size_t>(std::max(0, extra));
    while (pool.active.size() + pool.inactive.size() < wanted)
        if (!self->Generate(*data, pool))
            return false;
    return true;
}

GameObject* Pool::Get(const std::string& name) {
    if (!s_Instance) {
        Log::Warning("No Pool exists; nothing was lent for " + name + ".");
        return nullptr;
    }
    return s_Instance->Lend(name);
}

void Pool::Return(const std::string& name, GameObject* g) {
    if (!g)
        return;
    // Done before any lookup, so the object is switched off even when no pool can take it back.
    g->SetActive(false);
    Pool* self = s_Instance;
    if (!self)
        return;
    const auto it = self->m_PoolInstances.find(name);
    if (it == self->m_PoolInstances.end()) {
        Log::Warning("Pool has no pool named " + name + "; " + g->Name() + " was only deactivated.");
        return;
    }
    PoolInstance& pool = it->second;
    // Undoes any reparenting by the borrower: idle objects sit under the pool, where Generate
    // first put them.
    g->GetTransform().SetParent(&self->GetTransform(), false);
    std::erase_if(pool.active, [g](const Ref<GameObject>& r) { return r == g; });
    // A second return of the same object must not let two callers borrow it at once.
    if (std::none_of(pool.inactive.begin(), pool.inactive.end(),
                     [g](const Ref<GameObject>& r) { return r == g; }))
        pool.inactive.emplace_back(g);
}

} // namespace pz
