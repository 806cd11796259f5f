/*
 * Assembles the level manager of a game scene. AddLevelManager registers the content, then
 * searches the scene for the components the manager needs and stores pointers to them. Missing
 * owner spawners are created, while other missing pieces are logged or left null. Since the search
 * sees what exists at that moment, objects added to the scene afterwards are not wired.
 */
#include "content/pickups/LevelContent.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/modes/ModeContent.h"
#include "content/owners/OwnerContent.h"
#include "content/pickups/PickupContent.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/RandomTemplatePicker.h"

namespace pz::content {

namespace {
// Components of type T anywhere in the scene, inactive objects included, in scene order.
template <typename T> std::vector<T*> FindInScene(const GameObject& anyObject) {
    std::vector<T*> out;
    for (GameObject* root : anyObject.GetScene().GetRootGameObjects())
        for (T* t : root->GetComponentsInChildren<T>(true))
            out.push_back(t);
    return out;
}

bool MentionsCloth(const std::string& name) {
    std::string lower(name);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("cloth") != std::string::npos;
}

// An unknown clip leaves the sound as it was.
void SetSound(AudioInstance& sound, const char* clip) {
    if (AudioClipPtr c = AudioClipLibrary::Get(clip))
        sound.m_AudioClips = {c};
}

// Takes the first match in scene order and ignores any others; with none it warns and returns
// null, so building goes on.
template <typename T> T* Required(const std::vector<T*>& found, const char* what) {
    if (found.empty())
        Log::Warning(std::string("Level content: the game scene has no ") + what);
    return found.empty() ? nullptr : found.front();
}
} // namespace

void RegisterLevelContent() {
    RegisterPickupContent();
    RegisterOwnerContent();
    RegisterModeContent();
}

LevelManager* AddLevelManager(GameObject& gameRoot) {
    // Comes first because the owner spawner and the key below are both made from registered
    // templates.
    RegisterLevelContent();
    Transform* parent = &gameRoot.GetTransform();
    GameObject* go = GameObject::Create("LevelManager", parent);
    auto* manager = go->AddComponent<LevelManager>();
    SetSound(manager->m_WinSFX, "WinFanfare");
    SetSound(manager->m_LoseSFX, "LoseJingle");

    manager->m_PropSpawner = Required(FindInScene<PropRespawner>(gameRoot), "PropRespawner");

    RandomTemplatePicker* owners = nullptr;
    // Pickers of other types may share the scene, so the type decides and not the mere presence of
    // a picker.
    for (RandomTemplatePicker* picker : FindInScene<RandomTemplatePicker>(gameRoot))
        if (picker->Type == RandomTemplatePicker::SpawnType::Person) {
            owners = picker;
            break;
        }
    if (!owners)
        owners = CreateOwnerSpawner(parent)->GetComponent<RandomTemplatePicker>();
    manager->m_OwnerSpawner = owners;

    manager->m_DetectionZone = Required(FindInScene<ObjectDetector>(gameRoot), "ObjectDetector");

    for (CatAgent* cat : FindInScene<CatAgent>(gameRoot)) {
        // Slot 1 is for the cloth cat and slot 0 for any other; the first cat found keeps its
        // slot.
        const size_t slot = MentionsCloth(cat->GetGameObject().Name()) ? 1 : 0;
        if (!manager->m_Cats[slot])
            manager->m_Cats[slot] = cat;
    }
    // Only slot 0 is checked, so a scene without a cloth cat gives no warning.
    if (!manager->m_Cats[0])
        Log::Warning("Level content: the game scene has no cat for ordinary levels");

    if (GameObject* key = Resources::Instantiate("Key", parent))
        manager->m_Key = key->GetComponent<PickupKey>();
    return manager;
}

} // namespace pz::content
