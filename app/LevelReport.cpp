#include "app/LevelReport.h"

#include "engine/core/Log.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz::app {

LevelReport::LevelReport() {
    // The subscriptions are members: they end with this object, so `this` is never called after it.
    m_Start = Gameflow::OnActionPhaseStart.Subscribe([this] { m_Attempt = GameInstance::Attempts; });
    m_End = Gameflow::OnActionPhaseEnd.Subscribe(
        [this](bool levelSuccess) { Log::Report(Line(levelSuccess, m_Attempt)); });
}

std::string LevelReport::Line(bool levelSuccess, int attempt) {
    const int raw = GameInstance::Level();
    const LevelSettings* level = GameInstance::CurrentLevel();
    std::string line =
        level && !level->displayString.empty() ? level->displayString : "LEVEL " + std::to_string(raw + 1);
    line += " (raw level " + std::to_string(raw);
    if (level)
        line += ", " + level->LevelID;
    line += "), attempt " + std::to_string(attempt) + ": ";
    if (levelSuccess)
        line += "won";
    else if (GameInstance::Result == 0)
        line += "lost, the owner came home";
    else if (GameInstance::Result == -1)
        line += "lost, out of props";
    else
        line += "lost";
    const int coins = GameInstance::Score;
    line += ", " + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    return line;
}

} // namespace pz::app
