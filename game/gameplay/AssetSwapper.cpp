/*
 * Lets callers spawn by id without holding a reference, through a static pointer to the swapper
 * created last. Spawn scans Database from the front and stops at the first matching id, even when
 * that entry has no template.
 */
#include "game/gameplay/AssetSwapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace pz {

void AssetSwapper::OnCreate() {
    s_Instance = this;
}

void AssetSwapper::OnFirstStart() {
    // Overwrites any Current chosen before the start.
    for (Entry& e : Database)
        e.Current = e.Default;
}

void AssetSwapper::OnDestroy() {
    // A newer swapper may already hold the slot; destroying an older one must not clear it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

GameObject* AssetSwapper::Spawn(std::string_view id) {
    const AssetSwapper* self = s_Instance;
    if (!self) {
        Log::Error("AssetSwapper: no swapper in the scene; cannot spawn '" + std::string(id) + "'");
        return nullptr;
    }
    for (const Entry& e : self->Database) {
        if (e.AssetSwapId != id)
            continue;
        // Spawning before the first start still uses the default.
        const Template* t = e.Current ? e.Current : e.Default;
        if (!t) {
            Log::Error("AssetSwapper: '" + std::string(id) + "' has no template; nothing spawned");
            return nullptr;
        }
        return t->Instantiate();
    }
    Log::Error("AssetSwapper: no entry '" + std::string(id) + "'; nothing spawned");
    return nullptr;
}

} // namespace pz
