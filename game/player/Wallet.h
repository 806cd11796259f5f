#pragma once

#include <string_view>

namespace pz {

// The player's coins. The one place that changes PlayerData::Currency: every credit and spend
// saturates within 0 .. Counter::Max, writes a "wallet" line to the event log and saves, so the
// file always holds the total the player owns at that moment. Rolling coins into the counter is
// only a display (CoinRoller); it never moves coins. Acts on the current record; with none, it
// does nothing. Main thread.
class Wallet {
public:
    // Now: saved at once. Later: the caller saves in the same frame, in one write with the other
    // changes the reward belongs to (a chest opened, a day collected).
    enum class Save { Now, Later };

    // The current record's coins; 0 with none.
    static int Coins();
    static bool CanAfford(int coins);

    // Adds `coins` (nothing for 0 or less) for `source`; returns what was added, less than asked
    // only at the bound.
    static int Credit(int coins, std::string_view source, Save save = Save::Now);
    // Takes `coins` for `source` when the player owns them; false, and nothing changed, when not.
    static bool Spend(int coins, std::string_view source, Save save = Save::Now);
};

} // namespace pz
