#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace pz {

// The newest lines of the engine's log, for the development console. Captures from its
// construction to its destruction, from any thread.
class ConsoleLog {
public:
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
    };

    // Keeps at most `capacity` lines (at least one); older ones are dropped first.
    explicit ConsoleLog(size_t capacity = 500);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // The kept lines, oldest first.
    std::vector<Line> Lines() const;
    // Every line seen, kept or dropped.
    uint64_t TotalLines() const;
    void Clear();

private:
    void Add(LogLevel level, std::string_view text);

    mutable std::mutex m_Mutex;
    std::deque<Line> m_Lines;
    size_t m_Capacity;
    uint64_t m_Total = 0;
    int m_Sink = 0;
};

} // namespace pz
