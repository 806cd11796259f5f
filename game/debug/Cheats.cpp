/*
 * Carries out the development cheats on the running game. A cheat first checks that it can run,
 * then changes the player's record, the session or the level in play, and reports itself through
 * Record. Those that add coins or keys finish by saving, and those that choose a level finish by
 * reopening the front end.
 */
#include "game/debug/Cheats.h"

#include <filesystem>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/LevelManager.h"
#include "game/player/ActiveCheats.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"

namespace pz {
namespace {
// The fields are merged in after the name, so AddCoins(100) logs cheat, amount and coins in that
// order. A field called "cheat" would replace the name.
void Record(const char* cheat, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json line = {{"cheat", cheat}};
    line.update(fields);
    EventLog::Write("cheat", std::move(line));
    ActiveCheats::Enable(cheat, true);
}

bool GameLoaded(const char* cheat) {
    if (Gameflow::LoadingDone() && PlayerData::Instance())
        return true;
    Log::Warning(std::string("Cheats: ") + cheat + " must wait until the game has loaded");
    return false;
}

// Rebuilds the table from the current level through the front end, as starting a level does.
void ShowFrontEnd() {
    Gameflow::ChangeScreen("FrontEnd", true);
}
} // namespace

bool Cheats::WinLevel() {
    LevelManager* level = LevelManager::Instance();
    // A level already won by this cheat is disabled, so a second call stops here instead of
    // signalling success twice.
    if (!level || !level->IsActiveAndEnabled()) {
        Log::Warning("Cheats: WinLevel needs a level in play; start one first");
        return false;
    }
    const int score = PlaySession::Current().Score.TrickCoins();
    Record("WinLevel", {{"level", GameInstance::Level()}, {"score", score}});
    level->SetEnabled(false); // its own end check must not end the attempt a second time
    Gameflow::SignalSuccess(score);
    return true;
}

bool Cheats::AddCoins(int amount) {
    if (amount < 1 || !GameLoaded("AddCoins"))
        return false;
    PlayerData& player = *PlayerData::Instance();
    // Credited before the line is logged, so "coins" is the new balance; the explicit save below
    // then writes it.
    Wallet::Credit(amount, "cheat", Wallet::Save::Later);
    Record("AddCoins", {{"amount", amount}, {"coins", player.Currency}});
    SaveSystem::Save();
    return true;
}

bool Cheats::AddKeys(int amount) {
    if (amount < 1 || !GameLoaded("AddKeys"))
        return false;
    PlayerData& player = *PlayerData::Instance();
    player.Keys = Counter::Add(player.Keys, amount);
    Record("AddKeys", {{"amount", amount}, {"keys", player.Keys}});
    SaveSystem::Save();
    return true;
}

bool Cheats::JumpToLevel(int level) {
    if (level < 0 || level > Counter::Max) {
        Log::Warning("Cheats: JumpToLevel needs a level from 0 to " + std::to_string(Counter::Max) +
                     ", not " + std::to_string(level));
        return false;
    }
    if (!GameLoaded("JumpToLevel"))
        return false;
    Record("JumpToLevel", {{"level", level}});
    PlayerData::Instance()->Level = level;
    // The session must hold the level before the front end opens, because the table is rebuilt
    // from it.
    PlaySession::Current().ChooseLevel(level);
    ShowFrontEnd();
    return true;
}

bool Cheats::ResetSave() {
    if (!GameLoaded("ResetSave"))
        return false;
    std::error_code ec;
    std::filesystem::remove(SaveSystem::SavePath(), ec);
    // Success is judged by whether the file is still there, so a save that never existed counts as
    // deleted.
    if (std::filesystem::exists(SaveSystem::SavePath())) {
        Log::Warning("Cheats: ResetSave cannot delete " + SaveSystem::SavePath() + "; the save is kept");
        return false;
    }
    Record("ResetSave");
    SaveSystem::Load(); // no file: a new player's record, saved at once, as on a first run
    // The record is fetched again after the load; without one the session starts at raw level 0.
    PlaySession::Current().ChooseLevel(PlayerData::Instance() ? PlayerData::Instance()->Level : 0);
    ShowFrontEnd();
    return true;
}

} // namespace pz
