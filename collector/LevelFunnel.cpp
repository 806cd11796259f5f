/*
 * Compute walks the rows player by player, reduces each player to one Progress per level, then
 * folds these into totals per level and derives the means and medians. AddPredictions afterwards
 * fills in names and predicted pass rates by level number; until then Gap is empty and
 * Disagreements returns nothing.
 */
#include "collector/LevelFunnel.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace pz::collector {
namespace {
struct Progress {
    int Starts = 0;
    bool Passed = false;
    int AttemptsToPass = 0;
    int64_t FirstStartMs = 0;
    int64_t PassMs = 0;
    double Seconds = 0; // the game's own time over the attempts up to the pass
    bool Timed = false; // the pass's attempt told its time
};

// Empty cells between tabs are kept, so positions match the header's. An empty cell after the last
// tab is dropped, which leaves that row one cell shorter.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    return cells;
}
} // namespace

std::optional<double> LevelFunnel::Level::Gap() const {
    // With no players FirstTryRate is 0, which would pass for an observation.
    if (!PredictedPass || Players == 0)
        return std::nullopt;
    return FirstTryRate() - *PredictedPass;
}

LevelFunnel LevelFunnel::Compute(const std::vector<ProgressionRow>& rows) {
    struct Totals {
        int Players = 0, Passed = 0, FirstTry = 0, Attempts = 0, Stopped = 0;
        std::vector<double> Seconds;
    };
    std::map<int64_t, Totals> totals;
    LevelFunnel funnel;
    size_t i = 0;
    while (i < rows.size()) {
        // Refers into rows, which does not change here. A player whose rows were not adjacent
        // would be counted once per stretch.
        const std::string& player = rows[i].Player;
        std::map<int64_t, Progress> levels;
        int64_t last = -1;
        for (; i < rows.size() && rows[i].Player == player; ++i) {
            const ProgressionRow& row = rows[i];
            Progress& p = levels[row.Level];
            // Time rows count too: this is the level of the player's last row, whatever its
            // status.
            last = row.Level;
            if (row.Status == "time") {
                // Each attempt's end is followed by its time; those after the pass do not count.
                if (!p.Timed)
                    p.Seconds += row.Seconds;
                // The pass's own time arrives after its "complete" row, so it is still added and
                // then closes the sum: time 20, complete, time 35 gives 55, and a later 10 is left
                // out.
                p.Timed = p.Passed;
            } else if (row.Status == "start") {
                if (p.Starts++ == 0)
                    p.FirstStartMs = row.ReceivedMs;
            } else if (row.Status == "complete" && p.Starts > 0 && !p.Passed) {
                // Happens once per player and level, and only after a start: start, start,
                // complete gives 2 attempts, and replays change nothing.
                p.Passed = true;
                p.AttemptsToPass = p.Starts;
                p.PassMs = row.ReceivedMs;
            }
        }
        ++funnel.m_Players;
        for (const auto& [level, p] : levels) {
            // A time or "complete" row alone also creates an entry, but without a start the player
            // did not enter the level.
            if (p.Starts == 0)
                continue;
            Totals& t = totals[level];
            ++t.Players;
            if (p.Passed) {
                ++t.Passed;
                t.Attempts += p.AttemptsToPass;
                t.FirstTry += p.AttemptsToPass == 1;
                // Without the game's time, the time between arrivals stands in.
                t.Seconds.push_back(p.Timed ? p.Seconds : double(p.PassMs - p.FirstStartMs) / 1000.0);
            }
            // Only one level equals last, so a player adds to Stopped at most once in the whole
            // funnel.
            t.Stopped += level == last;
        }
    }
    for (auto& [number, t] : totals) {
        Level level;
        level.Number = number;
        level.Players = t.Players;
        level.Passed = t.Passed;
        level.FirstTryPassed = t.FirstTry;
        level.MeanAttempts = t.Passed ? double(t.Attempts) / t.Passed : 0;
        level.Stopped = t.Stopped;
        if (!t.Seconds.empty()) {
            std::sort(t.Seconds.begin(), t.Seconds.end());
            const size_t n = t.Seconds.size();
            // An odd count takes the middle value, an even one the mean of the middle two: 2, 4,
            // 6, 10 gives (4 + 6) / 2 = 5.
            level.MedianSecondsToPass =
                n % 2 ? t.Seconds[n / 2] : (t.Seconds[n / 2 - 1] + t.Seconds[n / 2]) / 2;
        }
        funnel.m_Levels.push_back(level);
    }
    return funnel;
}

bool LevelFunnel::AddPredictions(const std::string& path, std::string& error) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = "cannot read the solver's figures " + path;
        return false;
    }
    const std::vector<std::string> header = SplitTabs(line);
    auto column = [&](const char* name) {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : int(it - header.begin());
    };
    // The prediction is the level's difficulty: the share of a typical player's attempts that win
    // (the "share" column is the search's share of winning tries, which says nothing of a player).
    const int levelColumn = column("level"), idColumn = column("id"), playerColumn = column("player");
    if (levelColumn < 0 || idColumn < 0 || playerColumn < 0) {
        error = path + ": the header names no level, id and player columns";
        return false;
    }
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = SplitTabs(line);
        // The row must reach the rightmost of the three columns: with columns 0, 1 and 5 it needs
        // six cells.
        if (int(cells.size()) <= std::max({levelColumn, idColumn, playerColumn}))
            continue;
        char* end = nullptr;
        const long number = std::strtol(cells[levelColumn].c_str(), &end, 10);
        // Text left after the number, as in "12b", skips the row.
        if (*end)
            continue;
        const double difficulty = std::strtod(cells[playerColumn].c_str(), &end);
        for (Level& level : m_Levels) {
            if (level.Number != number)
                continue;
            level.Name = cells[idColumn];
            // The name is kept even when the difficulty does not parse. The table holds percent:
            // 37.5 becomes 0.375, and 120 is clamped to 1.
            if (!*end && std::isfinite(difficulty))
                level.PredictedPass = std::clamp(difficulty / 100.0, 0.0, 1.0);
        }
    }
    return true;
}

std::vector<const LevelFunnel::Level*> LevelFunnel::Disagreements(size_t count, int minPlayers) const {
    // The pointers go into m_Levels, so they must not outlive this funnel.
    std::vector<const Level*> out;
    for (const Level& level : m_Levels)
        if (level.Gap() && level.Players >= minPlayers)
            out.push_back(&level);
    // Size counts and not direction: -0.30 comes before 0.20. The filter above ensures that each
    // Gap has a value.
    std::sort(out.begin(), out.end(),
              [](const Level* a, const Level* b) { return std::fabs(*a->Gap()) > std::fabs(*b->Gap()); });
    if (out.size() > count)
        out.resize(count);
    return out;
}

} // namespace pz::collector
