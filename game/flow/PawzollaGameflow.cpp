/*
 * Supplies the analytics start parameters from the current level number, its record and the
 * session's attempt count.
 */
#include "game/flow/PawzollaGameflow.h"

#include <cstdio>

#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlaySession.h"

namespace pz {

std::string PawzollaGameflow::LevelMode(const LevelSettings* level) {
    if (!level)
        return "Default";
    // The first match wins: a record with both a bossID and a CatsketBallTarget of 5 is reported
    // as "Boss".
    if (!level->coinRush.empty())
        return "CoinRush";
    if (!level->bossID.empty())
        return "Boss";
    if (level->CatsketBallTarget > 0)
        return "Catsketball";
    if (level->TableClothTarget > 0)
        return "TableClothTerror";
    return "Default";
}

std::optional<std::string> PawzollaGameflow::GetStartParameter(int index) const {
    switch (index) {
    case 0: {
        char buffer[16];
        // Pads to at least four digits: 7 becomes "0007" and 12345 stays whole. The buffer has
        // room for any 32-bit value with its sign.
        std::snprintf(buffer, sizeof buffer, "%04d", GameInstance::Level());
        return std::string(buffer);
    }
    case 1:
        return LevelMode(GameInstance::CurrentLevel());
    case 2:
        return std::to_string(PlaySession::Current().Attempts);
    default:
        return std::nullopt;
    }
}

} // namespace pz
