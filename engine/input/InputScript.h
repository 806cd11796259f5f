#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RepeatedLog.h"
#include "engine/input/Key.h"

namespace pz {

// A parsed input script: timed pointer commands, taps on named UI elements and the end of the
// run (the format is in engine/input/README.md). Lines that do not parse are left out and the
// rest of the script still runs; the first kNamedErrors of them are logged with their number,
// the others counted in one line.
class InputScript {
public:
    // A coordinate in pixels, or a percentage of the screen's width (x) or height (y).
    struct Coordinate {
        float value = 0;
        bool percent = false;
        // Pixels along an axis of `extent` pixels.
        float Resolve(int extent) const {
            return percent ? value * 0.01f * static_cast<float>(extent) : value;
        }
    };

    struct Command {
        enum class Kind { Press, Move, Release, Tap, Drag, KeyDown, KeyUp, Key, Focus };
        Kind kind = Kind::Press;
        int line = 0;
        double time = 0;    // seconds of real time; Drag: when the press happens
        double endTime = 0; // Drag: when the release happens
        Coordinate x, y;    // Press, Move, Release (when hasPosition), Drag start
        Coordinate x1, y1;  // Drag end
        bool hasPosition = false;
        std::string element;         // Tap
        pz::Key key = pz::Key::None; // KeyDown, KeyUp, Key (down, and up in the next frame)
        bool focused = true;         // Focus
        size_t section = 0;          // 0: timed from start-up; else timed from its section's cue
    };
    // A part of the script that an `on CUE` line opens: its commands (and its `end`) are timed
    // from the moment the application raises CUE, the k-th section of a cue at its k-th raise.
    // Section 0 is the part before any `on`, timed from start-up.
    struct Section {
        std::string cue;
        int line = 0;
        std::optional<double> endTime;
    };

    static constexpr uint64_t kNamedErrors = 10;

    // Parses script text; `name` (usually the path) prefixes every log line.
    static InputScript Parse(std::string_view text, std::string name = "input script");
    // Reads and parses a file; no value when it cannot be read (a FIFO or a device is refused at
    // once), with the reason in `error`, else in one logged error.
    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);

    // The arguments listed by a first line of the form "# args: --level 3"; double quotes group
    // words. Empty when there is no such line.
    static std::vector<std::string> ExtraArgs(std::string_view text);

    const std::string& Name() const { return m_Name; }
    // Commands in line order.
    const std::vector<Command>& Commands() const { return m_Commands; }
    // When the run stops (real seconds from start-up), if the script says outside any section.
    std::optional<double> EndTime() const { return m_EndTime; }
    // Section 0 (from start-up) first, then the `on` sections in line order.
    const std::vector<Section>& Sections() const { return m_Sections; }
    int ErrorCount() const { return m_Errors; }

private:
    bool ParseLine(std::string_view line, int number);
    void Error(int line, const std::string& message);

    std::string m_Name;
    std::vector<Command> m_Commands;
    std::vector<Section> m_Sections{Section{}};
    std::optional<double> m_EndTime;
    int m_EndLine = 0;
    int m_Errors = 0;
    RepeatedLog m_ErrorLog{LogLevel::Error, kNamedErrors};
};

} // namespace pz
