/*
 * Turns customization numbers into what a cat model shows. Two player events drive it: a change of
 * the equipped set goes through WearEquipped, which reads the ids from the player record, while a
 * preview brings its own ids and leaves the record alone. Both end in SpawnHat and EquipSkin,
 * where the debug indices take over if set. Every instance subscribes for itself, so several
 * models can be dressed by one event, whichever of them is the shared instance.
 */
#include "game/meta/CatCustomization.h"

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
Ref<CatCustomization> s_Instance;

int Slot(PlayerData::Customization type) {
    return static_cast<int>(type);
}
} // namespace

CatCustomization* CatCustomization::Instance() {
    return s_Instance.Get();
}

std::string CatCustomization::DanceTriggerFor(int danceIndex) {
    // The letter is counted on from 'A', so dance 2 gives "Win_C"; 0 to 25 stay within A to Z.
    return "Win_" + std::string(1, static_cast<char>('A' + danceIndex));
}

void CatCustomization::OnCreate() {
    s_Instance = Ref<CatCustomization>(this);
    m_Subscriptions += PlayerData::OnCustomizationChanged.Subscribe(
        [this](bool playDance) { OnCustomizationChanged(playDance); });
    m_Subscriptions += PlayerData::OnCustomizationPreview.Subscribe(
        [this](int tab, const std::vector<int>& ids) { OnCustomizationPreview(tab, ids); });
}

void CatCustomization::OnDestroy() {
    m_Subscriptions.Clear();
    // A model created later may have taken the place already, and its entry must survive the end
    // of this one.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

void CatCustomization::OnCustomizationChanged(bool playDance) {
    WearEquipped(playDance);
}

void CatCustomization::WearEquipped(bool playDance) {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    const auto& equipped = player->EquippedCustomization;
    SpawnHat(equipped[Slot(PlayerData::Customization::Hat)]);
    EquipSkin(equipped[Slot(PlayerData::Customization::Cat)]);
    EquipDance(playDance);
    EventLog::Write("customization", {{"action", "wear"},
                                      {"cat", GetGameObject().Name()},
                                      {"skin", equipped[Slot(PlayerData::Customization::Cat)]},
                                      {"hat", equipped[Slot(PlayerData::Customization::Hat)]},
                                      {"dance", equipped[Slot(PlayerData::Customization::Dance)]}});
}

void CatCustomization::OnCustomizationPreview(int tab, const std::vector<int>& ids) {
    if (!ShowsPreviews)
        return;
    // The ids are indexed by customization type below, so a short list has to be turned away
    // before the first access.
    if (ids.size() < static_cast<size_t>(PlayerData::CustomizationCount)) {
        Log::Error("CatCustomization: a preview needs one id per customization type, got " +
                   std::to_string(ids.size()));
        return;
    }
    SpawnHat(ids[Slot(PlayerData::Customization::Hat)]);
    EquipSkin(ids[Slot(PlayerData::Customization::Cat)]);
    // The dance plays only while its own tab is open. DanceTrigger is not touched, so a previewed
    // dance does not replace the one fired on a win.
    if (tab == Slot(PlayerData::Customization::Dance))
        PlayDance(DanceTriggerFor(ids[Slot(PlayerData::Customization::Dance)]));
}

void CatCustomization::SpawnHat(int hatIndex) {
    // The old hat goes before the new index is looked at, so every early return below leaves the
    // cat bare.
    if (m_HatInstance)
        Destroy(m_HatInstance);
    m_HatInstance.Reset();
    if (HatIndexDebug >= 0)
        hatIndex = HatIndexDebug;
    // Hats count from 1 because 0 means none: with three hats, 1 to 3 use entries 0 to 2, while 0
    // and 4 show nothing.
    if (hatIndex < 1 || static_cast<size_t>(hatIndex) > Hats.size())
        return;
    const std::string& name = Hats[static_cast<size_t>(hatIndex - 1)];
    if (name.empty())
        return;
    if (!HatNode) {
        Log::Error("CatCustomization on " + GetGameObject().Name() + " has no hat node; hat " + name +
                   " not shown.");
        return;
    }
    GameObject* hat = Resources::Instantiate(name, HatNode.Get());
    if (!hat)
        return; // the resources have logged the unknown template
    hat->GetTransform().SetLocalPosition(Vector3(0.0f));
    hat->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    m_HatInstance = Ref<GameObject>(hat);
}

void CatCustomization::EquipSkin(int skinIndex) {
    if (CatIndexDebug >= 0)
        skinIndex = CatIndexDebug;
    // Skins count from 0, unlike hats, and a bad index keeps the current skin.
    if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= Skins.size())
        return;
    const std::shared_ptr<Material>& skin = Skins[static_cast<size_t>(skinIndex)];
    for (MeshRenderer* renderer : FindSkinMeshes())
        renderer->SetMaterial(skin);
}

std::vector<MeshRenderer*> CatCustomization::FindSkinMeshes() const {
    std::vector<MeshRenderer*> renderers;
    for (const Ref<MeshRenderer>& renderer : SkinMeshes)
        if (renderer)
            renderers.push_back(renderer.Get());
    // Decided by the list itself, not by what was found: if all its renderers are gone, the result
    // is empty and no search of the children follows.
    if (!SkinMeshes.empty())
        return renderers;
    // Whatever hangs under the hat node is a hat, also one still waiting to be destroyed.
    const Transform* hatNode = HatNode.Get();
    for (MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (hatNode && renderer->GetTransform().IsChildOf(*hatNode))
            continue;
        renderers.push_back(renderer);
        break;
    }
    return renderers;
}

void CatCustomization::EquipDance(bool playAnim) {
    int dance = DanceIndexDebug;
    if (dance < 0) {
        const PlayerData* player = PlayerData::Instance();
        // Without a player record dance 0 is used, which gives "Win_A".
        dance = player ? player->EquippedCustomization[Slot(PlayerData::Customization::Dance)] : 0;
    }
    DanceTrigger = DanceTriggerFor(dance);
    if (playAnim)
        PlayDance(DanceTrigger);
}

void CatCustomization::PlayDance(const std::string& trigger) {
    if (Animator* animator = GetGameObject().GetComponentInChildren<Animator>(true))
        animator->SetTrigger(trigger);
}

} // namespace pz
