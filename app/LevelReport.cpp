#include "app/LevelReport.h"

#include "engine/core/Log.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz::app {

LevelReport::LevelReport() {
    // The subscriptions are members: they end with this object, so `this` is never called after it.
    m_Start = Gameflow::OnActionPhaseStart.Subscribe([this] { m_Attempt = PlaySession::Current().Attempts; });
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
    else if (PlaySession::Current().Result == 0)
        line += "lost, the owner came home";
    else if (PlaySession::Current().Result == -1)
        line += "lost, out of props";
    else
        line += "lost";
    // A won level's line gives what the result screen pays (before a video's multiplier), a
    // lost one's the tricks it had scored.
    const PlaySession& session = PlaySession::Current();
    const int coins = levelSuccess ? session.Payout().total : session.Score.TrickCoins();
    line += ", " + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    return line;
}

} // namespace pz::app
