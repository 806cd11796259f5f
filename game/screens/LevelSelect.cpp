#include "game/screens/LevelSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/screens/PauseScreen.h"

namespace pz {

namespace {
// The first pass of the progression has fewer levels than this; a looping content would not end.
constexpr int kMaxLevels = 10000;
} // namespace

void LevelSelect::Update() {
    if (m_Initialized)
        return;
    Dropdown* list = m_LevelSelector.Get();
    if (!list || !list->GetGameObject().ActiveInHierarchy())
        return;
    m_Initialized = true;
    list->ClearOptions();
    std::vector<std::string> ids;
    for (int level = 0; level < kMaxLevels; ++level) {
        std::optional<std::string> id = GameInstance::GetLevelId(level, false);
        if (!id)
            break;
        ids.push_back(*id);
    }
    list->AddOptions(ids);
    // The list opens on the level being played.
    m_CachedValue = GameInstance::Level();
    list->SetValueWithoutNotify(m_CachedValue);
    GetGameObject().SetActive(false);
}

void LevelSelect::OnValueChanged(int index) {
    if (index == m_CachedValue)
        return;
    m_CachedValue = index;
    const Dropdown* list = m_LevelSelector.Get();
    if (!list || index < 0 || index >= static_cast<int>(list->Options().size()))
        return;
    PlayerData* player = PlayerData::Instance();
    if (!player) {
        Log::Warning("LevelSelect: no player record; no level is started.");
        return;
    }
    PlaySession::Current().ChooseLevel(index);
    player->Level = GameInstance::GetLevelIndex(list->Options()[static_cast<size_t>(index)].Text);
    Gameflow::Interrupt();
    // The selector sits on the pause screen: the new level starts unpaused.
    PauseScreen::Resume();
    FlowChange::Set(FlowChange::Change::StartNextLevel);
}

} // namespace pz
