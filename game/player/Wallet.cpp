/*
 * Reads and changes the coin total of the current player record. Credit and Spend update Currency
 * first and then call Record, which logs the new total and, unless told Later, saves.
 */
#include "game/player/Wallet.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/player/Counter.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"

namespace pz {
namespace {

void Record(std::string_view action, std::string_view source, int coins, int total, Wallet::Save save) {
    EventLog::Write("wallet", {{"action", std::string(action)},
                               {"source", std::string(source)},
                               {"coins", coins},
                               {"total", total}});
    if (save == Wallet::Save::Now)
        SaveSystem::Save();
}

} // namespace

int Wallet::Coins() {
    const PlayerData* record = PlayerData::Instance();
    return record ? record->Currency : 0;
}

bool Wallet::CanAfford(int coins) {
    // Coins gives 0 without a record, so the null test keeps a price of 0 from passing then.
    return PlayerData::Instance() && Coins() >= coins;
}

int Wallet::Credit(int coins, std::string_view source, Save save) {
    PlayerData* record = PlayerData::Instance();
    if (!record || coins <= 0)
        return 0;
    const int before = record->Currency;
    record->Currency = Counter::Add(before, coins);
    // Measured from the stored totals, so it shows what the limit let through: 50 coins credited
    // 30 below it add 30. At the limit nothing is added, logged as an event or saved.
    const int added = record->Currency - before;
    if (added < coins)
        Log::Warning("Wallet: " + std::to_string(coins) + " coins from " + std::string(source) +
                     " reach the limit of " + std::to_string(Counter::Max) + "; " + std::to_string(added) +
                     " added.");
    if (added > 0)
        Record("credit", source, added, record->Currency, save);
    return added;
}

bool Wallet::Spend(int coins, std::string_view source, Save save) {
    PlayerData* record = PlayerData::Instance();
    // A negative price is refused because subtracting it would add coins; a price of 0 succeeds
    // and is still recorded.
    if (!record || coins < 0 || record->Currency < coins)
        return false;
    record->Currency = Counter::Add(record->Currency, -int64_t{coins});
    Record("spend", source, coins, record->Currency, save);
    return true;
}

} // namespace pz
