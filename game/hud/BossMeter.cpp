/*
 * Drives one bar for two kinds of level. Each action phase reset reads the current level and picks
 * the mode: a positive TableClothTarget gives the table-cloth count, otherwise a non-empty bossID
 * gives the boss bar, and with neither the meter hides. In table-cloth mode, UpdateTableclothLabel
 * later copies the session's broken count into bar and caption.
 */
#include "game/hud/BossMeter.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz {

namespace {
constexpr const char* kTableclothFormat = "{0}/{1} DESTROYED";

// The caption's format with {0} and {1} filled in.
std::string DestroyedCaption(int broken, int target) {
    std::string text = kTableclothFormat;
    const std::pair<const char*, std::string> fields[] = {{"{0}", std::to_string(broken)},
                                                          {"{1}", std::to_string(target)}};
    for (const auto& [field, value] : fields)
        if (const size_t at = text.find(field); at != std::string::npos)
            text.replace(at, 3, value);
    return text;
}
} // namespace

void BossMeter::OnCreate() {
    s_Instance = this;
}

void BossMeter::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
    Show(false);
}

void BossMeter::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void BossMeter::OnActionPhaseReset() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    // The cloth target wins when a level also has a bossID: the cat's head and boss caption are
    // then switched off.
    const bool cloth = level && level->TableClothTarget > 0;
    Show(level && (!level->bossID.empty() || cloth));
    if (!level)
        return;
    if (m_CatHead)
        m_CatHead->GetGameObject().SetActive(!cloth);
    if (m_BossLevelLabel)
        m_BossLevelLabel->GetGameObject().SetActive(!cloth);
    if (m_TableclothLabel)
        m_TableclothLabel->GetGameObject().SetActive(cloth);
    // The boss sets its own values when it spawns with the level's props.
    if (!cloth) {
        if (m_Meter)
            m_Meter->SetDirection(Slider::Direction::RightToLeft);
        return;
    }
    // A new table starts from none broken; the count itself is the table's to start
    // (TableClothController::SetUpTable), the meter only shows it.
    SetInitialValues(0.0f, static_cast<float>(level->TableClothTarget));
    ShowTableclothCount(0);
    if (m_Meter)
        m_Meter->SetDirection(Slider::Direction::LeftToRight);
}

void BossMeter::UpdateTableclothLabel() {
    // Call after Fractured has changed, since nothing here polls it.
    ShowTableclothCount(PlaySession::Current().Fractured);
}

void BossMeter::ShowTableclothCount(int broken) {
    Set(static_cast<float>(broken));
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Without a current level the target reads 0, so the caption stays well formed.
    if (m_TableclothLabel)
        m_TableclothLabel->SetText(DestroyedCaption(broken, level ? level->TableClothTarget : 0));
}

} // namespace pz
