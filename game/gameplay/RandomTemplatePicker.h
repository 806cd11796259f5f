#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Template;

// Spawns one object from a list of templates: the one the level (or location) names, or a
// random one. The owner spawner uses it as Person; PropRespawner derives from it as Prop.
class RandomTemplatePicker : public Component {
public:
    enum class SpawnType { Person = 0, Prop = 1 };

    Ref<Transform> SpawnerTransform;      // parent of spawned objects (editor)
    std::vector<const Template*> Objects; // the spawnable templates (editor)
    SpawnType Type = SpawnType::Person;

    // Spawns one object under SpawnerTransform; true when something was spawned.
    virtual bool SpawnProp();
    // Whether the level's prop list (or single prop) allows another spawn.
    bool CanSpawnProp() const;
    // Destroys every object spawned since the last call and restarts the prop list.
    virtual void DestroyProps();

    // The most recently spawned object.
    GameObject* Prop() const { return m_SpawnInstance.Get(); }
    // Every object spawned since the last DestroyProps (entries read empty once destroyed).
    const std::vector<Ref<GameObject>>& Props() const { return m_SpawnInstances; }
    int SpawnIndex() const { return m_SpawnIndex; }
    // The first template whose name matches, ignoring case; null when none does.
    static const Template* FindTemplate(const std::vector<const Template*>& list, std::string_view name);

protected:
    Ref<GameObject> m_SpawnInstance;
    int m_SpawnIndex = 0; // entries of the level's prop list used so far
    std::vector<Ref<GameObject>> m_SpawnInstances;
    std::string m_PropOverrideID; // when set, spawned instead of the level's list

private:
    bool ChooseName(std::string& name);
};

} // namespace pz
