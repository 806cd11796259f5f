#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Material;
class MeshRenderer;
class Transform;

// Dresses a cat model: the skin material, the hat under the head anchor and the win dance.
// Follows PlayerData's equipped set on OnCustomizationChanged; a model on show (ShowsPreviews)
// also wears the temporary set of OnCustomizationPreview. Main thread only.
class CatCustomization final : public Component {
public:
    // The cat customization created last; null once it is destroyed.
    static CatCustomization* Instance();
    // "Win_" followed by the dance letter: A for dance 0, B for 1, ...
    static std::string DanceTriggerFor(int danceIndex);

    Ref<Transform> HatNode;                       // where hats are attached
    std::vector<std::string> Hats;                // hat templates by name: hat n uses entry n - 1
    std::vector<std::shared_ptr<Material>> Skins; // skin n uses entry n
    // The renderers that wear the skin; when empty, the first mesh renderer in the model's
    // children outside HatNode.
    std::vector<Ref<MeshRenderer>> SkinMeshes;
    std::string DanceTrigger; // the trigger the winning cat fires
    // Set on the models a screen puts on show (the menu's turntable, the reveal screen's cat).
    // Off for the table's cat: it wears the equipped set only, so an item merely looked at
    // never follows the player back to the table.
    bool ShowsPreviews = false;
    // A value of 0 or more replaces the requested index (testing aid).
    int CatIndexDebug = -1;
    int HatIndexDebug = -1;
    int DanceIndexDebug = -1;

    // Dresses the model in the player's equipped set (and sets the dance, played when
    // playDance); writes a "customization" line to the event log naming the model and the set.
    void WearEquipped(bool playDance);
    // Replaces the hat: hat 0 (or below) and hats beyond Hats leave the cat bare.
    void SpawnHat(int hatIndex);
    // Puts skin n on the skin renderers; an index outside Skins changes nothing.
    void EquipSkin(int skinIndex);
    // Sets DanceTrigger from the equipped dance and plays it when playAnim.
    void EquipDance(bool playAnim);
    // Fires trigger on the model's animator.
    void PlayDance(const std::string& trigger);

    // The current hat object, or null.
    GameObject* HatInstance() const { return m_HatInstance.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnCustomizationChanged(bool playDance);
    void OnCustomizationPreview(int tab, const std::vector<int>& ids);
    std::vector<MeshRenderer*> FindSkinMeshes() const;

    Ref<GameObject> m_HatInstance;
    Subscriptions m_Subscriptions;
};

} // namespace pz
