/*
 * Lays out the row of nodes at each action-phase reset. The handler first decides whether the
 * level is an ordinary one, then finds the pack and the level's place in it, hands the nodes in
 * use to ShowNode and lets ShowSpecialLevel choose the end icon. That same handler switches the
 * object on and off, so the subscription has to last from OnCreate to OnDestroy and must not
 * follow the active state.
 */
#include "game/hud/LevelProgressionMeter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz {

namespace {
// Either look may be unset, so the first one that has a parent supplies the group.
GameObject* NodeGroup(const LevelProgressionMeter::Node& node) {
    for (GameObject* look : {node.active.Get(), node.inactive.Get()})
        if (look && look->GetTransform().Parent())
            return &look->GetTransform().Parent()->GetGameObject();
    return nullptr;
}
} // namespace

void LevelProgressionMeter::OnCreate() {
    s_Instance = this;
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
    GetGameObject().SetActive(false);
}

void LevelProgressionMeter::OnDestroy() {
    m_Subscriptions.Clear();
    // A meter created later may already hold the slot and must keep it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void LevelProgressionMeter::OnActionPhaseReset() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    const bool special =
        !level || !level->bossID.empty() || !level->coinRush.empty() || level->CatsketBallTarget != 0;
    const bool shown = !special && level->TableClothTarget == 0;
    GetGameObject().SetActive(shown);
    if (!shown)
        return;

    bool looped = false;
    int current = 0;
    const LevelPackSettings* pack = GameInstance::GetCurrentLevelPack(GameInstance::Level(), looped, current);
    if (!pack)
        return;
    const int last = static_cast<int>(pack->levels.size()) - 1;
    // Number of the pack's first level: level 12 at place 2 gives 10.
    const int first = GameInstance::Level() - current;
    const int count = static_cast<int>(Nodes.size());
    for (int i = 0; i < count; ++i) {
        const Node& node = Nodes[static_cast<size_t>(i)];
        GameObject* group = NodeGroup(node);
        // The end node stays on whatever the pack's size. With 5 levels and 7 nodes, nodes 0 to 3
        // and 6 are used, while 4 and 5 are hidden.
        const bool used = i < last || i == count - 1;
        if (group)
            group->SetActive(used);
        if (used)
            ShowNode(node, i, current, first);
    }
    ShowSpecialLevel(first + last);
}

void LevelProgressionMeter::ShowNode(const Node& node, int i, int current, int first) const {
    // An empty string clears a number left by an earlier layout.
    const std::string number =
        m_DisplayLevelsOnAllNodes || i == current ? std::to_string(first + i + m_LevelOffset) : "";
    if (GameObject* active = node.active.Get()) {
        active->SetActive(i == current);
        if (Text* text = active->GetComponentInChildren<Text>(true))
            text->SetText(number);
        active->GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f) * m_ActiveNodeScale);
    }
    if (GameObject* inactive = node.inactive.Get()) {
        inactive->SetActive(i != current);
        if (Text* text = inactive->GetComponentInChildren<Text>(true))
            text->SetText(number);
    }
}

void LevelProgressionMeter::ShowSpecialLevel(int lastLevel) const {
    Image* icon = m_SpecialLevel.Get();
    if (!icon)
        return;
    // The boss icon is the fallback: it stays when the settings are missing or no kind below
    // matches.
    icon->SetSprite(m_BossIcon);
    const LevelSettings* level = GameInstance::GetLevelSettings(lastLevel);
    if (!level)
        return;
    if (level->CatsketBallTarget > 0)
        icon->SetSprite(m_BasketIcon);
    else if (level->TableClothTarget > 0)
        icon->SetSprite(m_TableClothIcon);
    else if (!level->coinRush.empty())
        icon->SetSprite(m_CoinIcon);
}

} // namespace pz
