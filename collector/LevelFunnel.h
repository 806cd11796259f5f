#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collector/StoredEvent.h"

namespace pz::collector {

// How players move through the raw levels, computed from the progression events and the times the
// game reports. A player is an installation (its player id), else one run of the game.
class LevelFunnel {
public:
    struct Level {
        int64_t Number = 0;
        std::string Name; // the level's id from the solver's figures, when known
        int Players = 0;  // started it at least once
        int Passed = 0;   // completed it at least once
        int FirstTryPassed = 0;
        double MeanAttempts = 0;                   // starts up to the first completion, over those who passed
        int Stopped = 0;                           // whose last progression event was on this level
        std::optional<double> MedianSecondsToPass; // game time over the attempts up to the first pass
        std::optional<double> PredictedPass;       // a typical player's share of winning attempts, 0..1
        double FirstTryRate() const { return Players ? double(FirstTryPassed) / Players : 0; }
        double StoppedShare() const { return Players ? double(Stopped) / Players : 0; }
        // Observed minus predicted first-try pass rate; empty without a prediction.
        std::optional<double> Gap() const;
    };

    // rows ordered by player, then as they happened (as the stores read them).
    static LevelFunnel Compute(const std::vector<ProgressionRow>& rows);
    // Adds the predictions from the solver's figures table (tab-separated, a header naming "level",
    // "id" and "player", the level's difficulty); false with `error` when the file cannot be read.
    bool AddPredictions(const std::string& path, std::string& error);
    // The levels with the largest gap between observed and predicted, largest first, of those
    // with at least `minPlayers` players.
    std::vector<const Level*> Disagreements(size_t count, int minPlayers) const;

    const std::vector<Level>& Levels() const { return m_Levels; }
    int Players() const { return m_Players; }

private:
    std::vector<Level> m_Levels; // by level number
    int m_Players = 0;
};

} // namespace pz::collector
