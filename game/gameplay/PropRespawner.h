#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/gameplay/RandomTemplatePicker.h"

namespace pz {

// The level's prop spawner. It drops a new prop onto the table once the table has stayed empty
// for m_RespawnTime, until the level's prop list runs out, which fails the level. It also
// places the level's coin-rush coins, hoops, barriers and boss, and offers the table-cloth
// mode its offset spawns. Its enabled flag is the respawning switch. Main thread.
class PropRespawner final : public RandomTemplatePicker {
public:
    // Editor values.
    std::vector<const Template*> m_Bosses; // matched by name to the level's bossID
    float m_RespawnTime = 1.0f;            // seconds the table must stay empty before a respawn
    float m_RespawnHeight = 0.5f;          // a respawned prop starts this far above its spawn point
    // A prop set out on the table cloth starts this far above its spawn point: just clear of the
    // cloth, because a drop onto its grip catches the rim of a prop's base and tips it over.
    float m_ClothRespawnHeight = 0.03f;
    const Template* m_HoopModel = nullptr;

    PropRespawner();

    static PropRespawner* Instance() { return s_Instance; }
    // Prop-list entries left (1 for a level without a list); 0 without a spawner.
    static int PropsLeft();
    // The Objects list; empty without a spawner.
    static const std::vector<const Template*>& AllPropsInDatabase();
    // Table cloth: spawn, lift by m_ClothRespawnHeight, shift by offset along +x, then the
    // cloth's physics material.
    static void SpawnWithOffset(float offset);
    // Table cloth, every frame: spawns as SpawnWithOffset (keeping the prop's material) once
    // every body of the current prop has reached x <= threshold or left the table, or the
    // current prop is gone; nothing before the first spawn.
    static void ConditionalSpawnWithOffset(float offset, float threshold);

    void DestroyProps() override;
    // Switches the per-frame respawning on or off.
    void EnableRespawn(bool enabled) { SetEnabled(enabled); }
    // Coin-rush grids and floating bags; sets the session's CoinsLeft and CollectedCoins.
    bool SpawnCoins();
    bool SpawnHoops();
    bool SpawnBarriers();
    // The boss template named by the level's bossID; false when there is none.
    bool SpawnBoss();
    // Moves the current prop up by m_RespawnHeight.
    void RaiseProps();
    void ClearHoops();
    // Replaces the current prop with the named template at once (a development aid).
    void OnOverrideSpawn(const std::string& projectileID);

    float RespawnTimer() const { return m_RespawnTimer; }
    bool PreventRespawn() const { return m_PreventRespawn; }
    GameObject* Boss() const { return m_BossInstance.Get(); }
    const std::vector<Ref<GameObject>>& SpawnedCoins() const { return m_SpawnedCoins; }
    const std::vector<Ref<GameObject>>& SpawnedHoops() const { return m_SpawnedHoops; }

protected:
    void OnCreate() override;     // becomes Instance
    void OnFirstStart() override; // subscriptions; no respawn on the very first level
    void Update() override;       // respawning
    void OnDestroy() override;

private:
    void DestroyCoins();
    bool SpawnShifted(float offset, bool clothMaterial);

    static inline PropRespawner* s_Instance = nullptr;
    float m_RespawnTimer = 0.0f;
    // A respawned prop drops from m_RespawnHeight: until the table's detector has seen it (or
    // kArrivalGrace has passed), the empty table is not a table without props.
    static constexpr float kArrivalGrace = 1.0f;
    float m_ArrivalTimer = -1.0f; // < 0: nothing on its way
    bool m_PreventRespawn = false;
    Ref<GameObject> m_BossInstance;
    std::vector<Ref<GameObject>> m_SpawnedCoins;
    std::vector<Ref<GameObject>> m_SpawnedHoops;
    bool m_WasEnabled = false;
    bool m_Paused = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
