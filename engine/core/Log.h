#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pz {

enum class LogLevel { Info, Warning, Error };

// The platform log: three levels, plain strings. Thread-safe; sinks are called on the logging
// thread under the log's lock, so a sink must not log.
// Every line reaches every sink (the event log, the development console, a test's capture). The
// terminal (standard error) is for people: it shows the lines from its console level up
// (warnings and errors unless told otherwise; --verbose shows information too) and the reports
// of Report, such as a level's result.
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
    // The lowest level the console shows (Warning until told otherwise). Sinks see every level.
    static void SetConsoleLevel(LogLevel lowest);
    static LogLevel ConsoleLevel();
    // A line for the person at the terminal, such as a level's result: shown whatever the
    // console level (unless the console is off). It is not a log line: sinks do not get it.
    static void Report(std::string_view message);
    static const char* LevelName(LogLevel level);
};

} // namespace pz
