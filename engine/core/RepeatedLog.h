#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace pz {

// A log line that could otherwise repeat without bound (one per bad line of a file, one per call
// of an operation that does nothing here): the first `shown` messages are written at `level`,
// the rest are only counted, and Summary says in one line how many were left out. A plain value
// owned by one thread at a time.
class RepeatedLog {
public:
    RepeatedLog(LogLevel level, uint64_t shown) : m_Level(level), m_Shown(shown) {}

    // Counts the message and writes it while fewer than `shown` were written; true when written.
    bool Write(std::string_view message);
    // Messages counted, written or not.
    uint64_t Count() const { return m_Count; }
    // Messages counted but not written.
    uint64_t LeftOut() const { return m_Count > m_Shown ? m_Count - m_Shown : 0; }
    // When some were left out: one line at the same level, "<subject>: N more <what>s not shown"
    // (`what` in the singular, "skipped line"). Nothing otherwise. The count starts again.
    void Summary(std::string_view subject, std::string_view what);

private:
    LogLevel m_Level;
    uint64_t m_Shown;
    uint64_t m_Count = 0;
};

} // namespace pz
