#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/data/ObjectiveData.h"

namespace pz {

class Objective;
class ObjectivePicker;
class PlayerObjective;

// The objective definitions (JSON/ObjectiveData.json), their card icons and the picker that fills
// the panel's slots. The boot sequence loads it by the resource path "ObjectiveDatabase" and calls
// Init(); the definitions do not change afterwards. Main thread only.
class ObjectiveDatabase : public Asset {
public:
    static constexpr const char* ResourcePath = "ObjectiveDatabase";

    // Editor values.
    Ref<ObjectivePicker> m_ObjectivePicker;
    std::vector<Ref<Objective>> Objectives; // icons by objective id

    // The database initialised last; null before Init() or once it has been freed.
    static ObjectiveDatabase* Instance();

    // Becomes Instance() (and the player record's source of definitions), reads the definitions
    // unless they were given, brings the save in line with them (PopulateSave, the save's
    // objectives the content no longer has, clock changes) and fills the free slots.
    virtual void Init();
    // Uses `definitions` instead of reading the JSON file (tests, tools).
    void SetDefinitions(std::vector<ObjectiveData> definitions);
    const std::vector<ObjectiveData>& Definitions() const { return m_ObjectivesDTO; }

    // The definition of `id`, or null.
    const ObjectiveData* Get(const std::string& id) const;
    // Icon sprite of the objective asset with that id; empty when it has none.
    std::string GetSprite(const std::string& id) const;
    // Adds a fresh progress record (count 0, counters at 0, no slot, no cooldown) for every
    // definition the player record does not have yet.
    void PopulateSave();
    // Frees `slot` and puts the next objective in it.
    void ReplaceObjective(int slot);
    ObjectivePicker* Picker() const { return m_ObjectivePicker.Get(); }

    // The cooldown after a claim, in wall-clock ticks: GameSettings::ObjectiveCooldown hours cut
    // into whole hours, minutes and seconds (24 without settings).
    static int64_t CooldownTicks();
    // Starts the cooldown of `objective` now.
    static void StartCooldown(PlayerObjective& objective);
    // Ticks until the cooldown ends; 0 when none runs or it has ended. Never more than one full
    // cooldown: a clock set back shortens the wait to that, so no cooldown outlasts its length.
    static int64_t RemainingCooldown(PlayerObjective& objective);

private:
    void ReconcileSave();
    void IndexDefinitions();

    std::vector<ObjectiveData> m_ObjectivesDTO;
    std::map<std::string, size_t, std::less<>> m_Index;
    bool m_Loaded = false;
};

} // namespace pz
