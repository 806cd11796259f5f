#pragma once

#include <string>

#include "engine/core/Event.h"

namespace pz::app {

// The one terminal line per level result, for the person running the game (a bot's log, a
// headless batch): "LEVEL 2 (raw level 1, T02), attempt 1: won, 106 coins". Everything else of a
// level goes to the log.
class LevelReport {
public:
    // Listens to the ends of attempts until destroyed.
    LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    // The line for the attempt that just ended, the `attempt`th at its level (the rest is read
    // from the run's state).
    static std::string Line(bool levelSuccess, int attempt);

private:
    Subscription m_Start, m_End;
    int m_Attempt = 0; // as counted when the attempt started: a win resets the count before its end
};

} // namespace pz::app
