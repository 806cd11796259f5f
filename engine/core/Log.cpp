/*
 * Passes each log line to a stderr logger, if its level is high enough, and then to the registered
 * sinks. Info, Warning and Error all go through Write, while Report bypasses level and sinks. They
 * share one process-wide state, created on first use, whose mutex is held during output as well as
 * during changes to the settings.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace pz {
namespace {
// The mutex guards the other fields and is not recursive, so a sink must not add or remove sinks
// or change console settings either.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Warning;
    std::shared_ptr<spdlog::logger> logger;
};
LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState(); // leaked on purpose: logging must work during static destruction
        // The "_st" logger does no locking of its own, so it must be used only with the state's
        // mutex held.
        s->logger = spdlog::stderr_color_st("pawzolla");
        s->logger->set_pattern("%^[%l]%$ %v");
        return s;
    }();
    return *state;
}
} // namespace

void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on LogLevel being declared from least to most severe.
    if (s.console && level >= s.consoleLevel) {
        const auto spdLevel = level == LogLevel::Info      ? spdlog::level::info
                              : level == LogLevel::Warning ? spdlog::level::warn
                                                           : spdlog::level::err;
        // Passed as an argument, not as the format, so braces in a message print as they are.
        s.logger->log(spdLevel, "{}", message);
    }
    for (auto& [id, sink] : s.sinks)
        sink(level, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer sink.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Write holds the same lock while calling sinks, so once this returns the sink is not running
    // and gets no further lines.
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Log::SetConsoleLevel(LogLevel lowest) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = lowest;
}

LogLevel Log::ConsoleLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleLevel;
}

void Log::Report(std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.console)
        return;
    // The same stream as the log's console lines, under the same lock, so the two keep their order.
    s.logger->flush();
    // Written by length because a string_view need not end in a null character.
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace pz
