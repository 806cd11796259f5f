#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pz {

// The machine-readable event log: one JSON object per line with the frame number, game time and
// real time, never the machine's clock, so the same inputs give the same bytes. Main thread only
// (log lines from other threads are queued by the log sink).
class EventLog {
public:
    // Opens (truncates) the log file; false when it cannot be created or is not a regular file
    // (a FIFO, a device), `error` saying why. A write that fails later (a full disk) is one error
    // line, and the log stops there.
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    static bool IsOpen();
    // Writes {"frame":..,"time":..,"real":..,"type":type, ...fields}.
    static void Write(std::string_view type,
                      nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    // Also records every log line as type "log" (call once after Open).
    static void CaptureLog();
    // Records scene loads and unloads of the current engine as type "scene".
    static void CaptureScenes();

private:
    // One line to the open file, the lock held; false when it did not all get written.
    static bool WriteLine(std::string_view type, nlohmann::ordered_json fields);
};

} // namespace pz
