#include "game/hud/SpawnsLeft.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz {

void SpawnsLeft::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] {
        m_CheckAll = false;
        m_Frozen = false;
        // Only a list that neither loops nor is missing runs out: a single prop keeps coming.
        const LevelSettings* level = GameInstance::CurrentLevel();
        Show(level && !level->props.empty() && !level->loopProps);
        Refresh();
    });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([this] {
        m_CheckAll = PropsLeft() == 0;
        Refresh();
        m_Frozen = true;
    });
    // The count the attempt ended with stays on the result card: the result screen moves the
    // player on to the next level, whose list the counter must not read against this one's.
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] {
        Refresh();
        m_Frozen = true;
    });
    m_Label = GetComponentInChildren<Text>(true);
    Show(false);
}

void SpawnsLeft::OnDestroy() {
    m_Subscriptions.Clear();
}

void SpawnsLeft::Update() {
    if (!m_Frozen)
        Refresh();
}

void SpawnsLeft::Refresh() {
    if (!m_Label)
        return;
    // The prop on the table counts until the level fails for want of props.
    const int left = m_CheckAll ? 0 : PropsLeft() + 1;
    m_Label->SetText("LEFT: " + std::to_string(left));
}

void SpawnsLeft::Show(bool visible) {
    if (m_Label)
        m_Label->SetEnabled(visible);
    if (m_Layout)
        m_Layout->SetActive(visible);
}

} // namespace pz
