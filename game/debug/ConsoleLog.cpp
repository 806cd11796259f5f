#include "game/debug/ConsoleLog.h"

#include <algorithm>

namespace pz {

ConsoleLog::ConsoleLog(size_t capacity) : m_Capacity(std::max<size_t>(capacity, 1)) {
    // The sink runs under the log's lock on the logging thread: it only takes its own lock and
    // never logs, and nothing here logs while holding that lock.
    m_Sink = Log::AddSink([this](LogLevel level, std::string_view text) { Add(level, text); });
}

ConsoleLog::~ConsoleLog() {
    Log::RemoveSink(m_Sink); // waits for a sink call in progress: it holds the log's lock
}

void ConsoleLog::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(m_Mutex);
    if (m_Lines.size() == m_Capacity)
        m_Lines.pop_front();
    m_Lines.push_back({level, std::string(text)});
    ++m_Total;
}

std::vector<ConsoleLog::Line> ConsoleLog::Lines() const {
    std::lock_guard lock(m_Mutex);
    return {m_Lines.begin(), m_Lines.end()};
}

uint64_t ConsoleLog::TotalLines() const {
    std::lock_guard lock(m_Mutex);
    return m_Total;
}

void ConsoleLog::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

} // namespace pz
