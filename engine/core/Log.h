#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pz {

enum class LogLevel { Info, Warning, Error };

// The platform log: three levels, plain strings. Thread-safe; sinks are called on the logging
// thread under the log's lock, so a sink must not log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output (stderr) on or off; tests that expect errors silence it.
    static void SetConsoleEnabled(bool enabled);
    static const char* LevelName(LogLevel level);
};

} // namespace pz
