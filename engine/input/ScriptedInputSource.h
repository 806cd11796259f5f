#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RepeatedLog.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerSource.h"

namespace pz {

// Plays an input script against real time (headless, real time advances with the fixed frame
// rate, so a script replays the same frames every run). A command fires in the first frame whose
// real time has reached its time; commands due in the same frame fire in line order. A drag
// presses at its start, moves along the line once every later frame, and moves to its end point
// and releases at its end. Percent coordinates are resolved against pz::Screen when they fire.
class ScriptedInputSource final : public PointerSource {
public:
    // Asks the UI to tap the named element; false when there is no such element to tap.
    using TapHandler = std::function<bool(const std::string& element)>;

    explicit ScriptedInputSource(InputScript script);
    // Null when the file cannot be read, with the reason in `error`, else logged.
    static std::unique_ptr<ScriptedInputSource> FromFile(const std::string& path,
                                                         std::string* error = nullptr);
    // The extra command-line arguments on the script's first line ("# args: ..."); empty when
    // there are none or the file cannot be read.
    static std::vector<std::string> ExtraArgs(const std::string& path);

    void SetTapHandler(TapHandler handler) { m_TapHandler = std::move(handler); }
    // The application says that CUE happened (in the frame being played): the next section the
    // script opens with `on CUE` starts, its times counted from this frame's real time. False
    // when no section of that cue is left (then nothing happens).
    bool Cue(const std::string& cue);
    // True once a poll has reached the script's end time, or the end of a started section; the
    // application then stops the run.
    bool EndReached() const { return m_EndReached; }
    // The script names its own end (an `end` line before any section): a section's end stops
    // the run only once its cue came, so it cannot stand for the run's bound.
    bool HasEnd() const { return m_Script.EndTime().has_value(); }
    std::optional<double> EndTime() const { return m_Script.EndTime(); }
    const InputScript& Script() const { return m_Script; }

    void Poll(double realTime, std::vector<PointerEvent>& out) override;

private:
    struct Action {
        double time = 0;
        int order = 0; // line order breaks ties
        size_t command = 0;
        bool dragEnd = false;
        double base = 0; // the real time the command's times count from
    };
    struct ActiveDrag {
        size_t command = 0;
        double base = 0;
    };

    // Schedules the commands of a section, their times counted from `base`.
    void Schedule(size_t section, double base);
    void Fire(const Action& action, std::vector<PointerEvent>& out);
    Vector2 Resolve(const InputScript::Coordinate& x, const InputScript::Coordinate& y) const;
    void Emit(PointerEvent::Type type, Vector2 position, std::vector<PointerEvent>& out);

    InputScript m_Script;
    std::vector<Action> m_Actions; // sorted by time, then line, from m_Next on
    size_t m_Next = 0;
    std::vector<ActiveDrag> m_ActiveDrags;                      // drags whose press fired and release has not
    std::map<std::string, std::vector<size_t>> m_SectionsByCue; // sections not started, in order
    std::optional<double> m_SectionEnd;                         // the earliest end of a started section
    double m_RealTime = 0;            // of the last poll: where a cue's section counts from
    std::vector<Key> m_KeysToRelease; // "key" commands fired last frame
    TapHandler m_TapHandler;
    Vector2 m_Position{0, 0};
    bool m_EndReached = false;
    RepeatedLog m_MissedTaps{LogLevel::Warning, 10}; // a bot's script may tap at nothing often
};

} // namespace pz
