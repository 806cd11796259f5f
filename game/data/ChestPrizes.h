#pragma once

#include <string>
#include <vector>

#include "game/data/GameSettings.h"

namespace pz {

// The chest room's prize table made safe to pay from: the ordinary chests' coin amounts and the
// top chest's coins for when no customization item is left. Built from GameSettings::Keys by
// Check(), which the room and `pawzolla content check` share, so a fault the check reports is
// exactly what the room would otherwise have paid.
struct ChestPrizes {
    // Largest amount one chest may pay: far above any designed prize, and small enough that
    // nine chests and a lifetime of rooms cannot run the coin total past an int.
    static constexpr int MaxPrizeCoins = 100000;

    std::vector<int> CoinPrizes; // every entry from 1 to MaxPrizeCoins
    int NoCustomizationCoinsPrize = 0;

    // Keeps the amounts from 1 to MaxPrizeCoins and drops the others; a top prize outside them
    // becomes the largest ordinary amount kept (0 when none is). With `chests` above 0, a table
    // with fewer amounts than ordinary chests (chests - 1) is a fault too: the room then deals
    // the amounts again once each has been dealt. Appends one line per fault to `faults`.
    static ChestPrizes Check(const GameSettings::KeysSettings& keys, int chests,
                             std::vector<std::string>& faults);
};

} // namespace pz
