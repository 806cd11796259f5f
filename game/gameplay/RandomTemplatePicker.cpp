/*
 * Chooses a template by name or at random and spawns it, keeping track of what was spawned.
 * SpawnProp asks ChooseName for a name, looks it up in Objects and instantiates the result under
 * SpawnerTransform. The name comes from the location's owner, the override or the level, depending
 * on Type and m_PropOverrideID. m_SpawnIndex carries the progress through the level's prop list
 * from one spawn to the next until DestroyProps sets it back to 0.
 */
#include "game/gameplay/RandomTemplatePicker.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/flow/GameInstance.h"

namespace pz {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps std::equal from reading past the end of b. The casts are needed
    // because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

const Template* RandomTemplatePicker::FindTemplate(const std::vector<const Template*>& list,
                                                   std::string_view name) {
    // Null entries are skipped, and with duplicate names the first one wins.
    for (const Template* t : list)
        if (t && EqualsIgnoreCase(t->Name(), name))
            return t;
    return nullptr;
}

// Only looks and does not advance anything, so it can be asked every frame. With 3 entries and no
// looping, indices 0 to 2 allow a spawn and 3 does not.
bool RandomTemplatePicker::CanSpawnProp() const {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level)
        return false;
    if (level->loopProps)
        return true;
    if (!level->props.empty())
        return m_SpawnIndex < static_cast<int>(level->props.size());
    return m_SpawnIndex == 0;
}

// Writes the name for the next spawn and, for a level list, uses up the entry. True with an empty
// name asks SpawnProp for a random template; false means nothing may be spawned.
bool RandomTemplatePicker::ChooseName(std::string& name) {
    if (Type == SpawnType::Person) {
        const LocationSettings* location = GameInstance::CurrentLocation();
        if (!location)
            return false;
        name = location->owner;
        return true;
    }
    if (Type != SpawnType::Prop) {
        Log::Error("Unable to spawn undefined prop type " + std::to_string(static_cast<int>(Type)));
        return false;
    }
    // Taken before the list is looked at, so an override neither uses up entries nor stops at the
    // end of the list.
    if (!m_PropOverrideID.empty()) {
        name = m_PropOverrideID;
        return true;
    }
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level)
        return false;
    if (!level->props.empty()) {
        const int count = static_cast<int>(level->props.size());
        int i = m_SpawnIndex;
        // With 3 entries, index 3 wraps to 0 and the index is then stored as 1. The list is not
        // empty here, so the modulo never divides by zero.
        if (i >= count && level->loopProps) {
            i %= count;
            m_SpawnIndex = i;
        }
        if (i >= count)
            return false;
        // Advanced before the template is looked up: an entry whose template is missing is used up
        // as well, and the next call moves on to the one after it.
        m_SpawnIndex = i + 1;
        name = level->props[static_cast<size_t>(i)];
        return true;
    }
    // A single prop comes again and again: the index does not advance.
    if (m_SpawnIndex != 0 && !level->loopProps)
        return false;
    name = level->prop;
    return true;
}

bool RandomTemplatePicker::SpawnProp() {
    std::string name;
    if (!ChooseName(name))
        return false;

    const Template* chosen = nullptr;
    if (name.empty()) {
        if (Objects.empty()) {
            Log::Error("RandomTemplatePicker on '" + GetGameObject().Name() +
                       "' has no templates to pick from");
            return false;
        }
        chosen = Objects[static_cast<size_t>(Random::Range(0, static_cast<int>(Objects.size())))];
    } else {
        chosen = FindTemplate(Objects, name);
    }
    if (!chosen) {
        Log::Warning("RandomTemplatePicker on '" + GetGameObject().Name() + "': no template named '" + name +
                     "'");
        return false;
    }
    GameObject* spawned = chosen->Instantiate(SpawnerTransform.Get());
    m_SpawnInstance = spawned;
    // Kept besides m_SpawnInstance because earlier props may still be around when the next one
    // spawns, and DestroyProps has to find them all.
    m_SpawnInstances.emplace_back(spawned);
    return true;
}

void RandomTemplatePicker::DestroyProps() {
    if (GameObject* current = m_SpawnInstance.Get())
        Destroy(current);
    for (const Ref<GameObject>& spawned : m_SpawnInstances)
        if (GameObject* go = spawned.Get())
            Destroy(go);
    m_SpawnInstances.clear();
    // The next spawn starts at the first entry again; a name override stays in force.
    m_SpawnIndex = 0;
}

} // namespace pz
