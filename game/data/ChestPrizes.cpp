/*
 * Builds a chest prize table that holds only payable amounts and describes each correction as a
 * line of text. The ordinary amounts are filtered first, because the top chest's fallback is the
 * largest of those kept and the shortage test counts them. The settings passed in are not changed.
 */
#include "game/data/ChestPrizes.h"

#include <algorithm>

namespace pz {

namespace {

bool Payable(int amount) {
    return amount >= 1 && amount <= ChestPrizes::MaxPrizeCoins;
}

std::string Range() {
    return "from 1 to " + std::to_string(ChestPrizes::MaxPrizeCoins) + " coins";
}

} // namespace

ChestPrizes ChestPrizes::Check(const GameSettings::KeysSettings& keys, int chests,
                               std::vector<std::string>& faults) {
    ChestPrizes out;
    // A negative amount would take coins away and a huge one overflow the total; a zero would
    // open a chest onto nothing. None of them is a prize, so the chest gets another amount.
    for (size_t i = 0; i < keys.CoinPrizes.size(); ++i) {
        // i is the place in the settings list, so a fault points at the right entry even after
        // earlier ones were dropped.
        const int amount = keys.CoinPrizes[i];
        if (Payable(amount))
            out.CoinPrizes.push_back(amount);
        else
            faults.push_back("GameSettings: Keys.CoinPrizes[" + std::to_string(i) + "] is " +
                             std::to_string(amount) + ", not " + Range() + "; left out of the chests");
    }
    // For an empty range max_element gives end(), which must not be dereferenced, hence the 0.
    const int largest =
        out.CoinPrizes.empty() ? 0 : *std::max_element(out.CoinPrizes.begin(), out.CoinPrizes.end());
    out.NoCustomizationCoinsPrize = keys.NoCustomizationCoinsPrize;
    if (!Payable(keys.NoCustomizationCoinsPrize)) {
        faults.push_back("GameSettings: Keys.NoCustomizationCoinsPrize is " +
                         std::to_string(keys.NoCustomizationCoinsPrize) + ", not " + Range() +
                         "; the top chest pays the largest coin prize (" + std::to_string(largest) +
                         ") instead");
        // Amounts 50, 0 and 200 with a top prize of -5 keep 50 and 200, and the top chest pays
        // 200.
        out.NoCustomizationCoinsPrize = largest;
    }
    const int ordinary = chests - 1;
    // A room of 9 chests has 8 ordinary ones, so 5 kept amounts are a fault; with chests at 0 the
    // test is skipped.
    if (chests > 0 && static_cast<int>(out.CoinPrizes.size()) < ordinary) {
        if (out.CoinPrizes.empty())
            faults.push_back("GameSettings: Keys.CoinPrizes holds no payable amount for the " +
                             std::to_string(ordinary) + " ordinary chests; they open empty");
        else
            faults.push_back("GameSettings: Keys.CoinPrizes holds " + std::to_string(out.CoinPrizes.size()) +
                             " payable amounts for " + std::to_string(ordinary) +
                             " ordinary chests; the amounts are dealt again once each is used");
    }
    return out;
}

} // namespace pz
