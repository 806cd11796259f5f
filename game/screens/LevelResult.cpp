/*
 * Advances the level before saving, so the save already holds the next one; without a player
 * record neither step happens.
 */
#include "game/screens/LevelResult.h"

#include "engine/core/Log.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"

namespace pz {

void LevelResult::OnFirstStart() {
    PlayerData* player = PlayerData::Instance();
    if (!player) {
        Log::Warning("LevelResult: no player record; the level is not advanced.");
        return;
    }
    player->IncreaseLevel();
    SaveSystem::Save();
}

} // namespace pz
