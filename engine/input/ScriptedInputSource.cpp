/*
 * Plays a parsed script as pointer and key events, from a list of actions sorted by absolute time.
 * Schedule fills the list: section 0 at construction, later sections when Cue starts them. Poll
 * lets go of earlier key taps, moves running drags, fires the due actions, then checks the end
 * times. Emit remembers the pointer position, which a release without coordinates reuses.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace pz {
namespace {
// Real time is a sum of frame steps; a command due at 1.0 must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-9;
} // namespace

namespace {
// Equal times fall back to line order, then a drag's press goes before its release, so a drag with
// equal start and end times still presses first.
bool Earlier(const auto& a, const auto& b) {
    if (a.time != b.time)
        return a.time < b.time;
    if (a.order != b.order)
        return a.order < b.order;
    return !a.dragEnd && b.dragEnd;
}
} // namespace

ScriptedInputSource::ScriptedInputSource(InputScript script) : m_Script(std::move(script)) {
    const auto& sections = m_Script.Sections();
    // Section 0 has no cue and is scheduled below, so the map starts at index 1.
    for (size_t i = 1; i < sections.size(); ++i)
        m_SectionsByCue[sections[i].cue].push_back(i);
    Schedule(0, 0.0);
}

// Times become absolute here: with base 4.0, a drag from 1.0 to 1.5 gives a press at 5.0 and a
// release at 5.5.
void ScriptedInputSource::Schedule(size_t section, double base) {
    const auto& commands = m_Script.Commands();
    const size_t first = m_Actions.size();
    for (size_t i = 0; i < commands.size(); ++i) {
        const InputScript::Command& c = commands[i];
        if (c.section != section)
            continue;
        m_Actions.push_back({base + c.time, c.line, i, false, base});
        if (c.kind == InputScript::Command::Kind::Drag)
            m_Actions.push_back({base + c.endTime, c.line, i, true, base});
    }
    if (first == m_Actions.size())
        return;
    // What is still to fire stays in order: the new actions merge into it.
    std::stable_sort(m_Actions.begin() + static_cast<std::ptrdiff_t>(first), m_Actions.end(),
                     [](const Action& a, const Action& b) { return Earlier(a, b); });
    // Starts at m_Next because the fired actions before it must keep their places, or Poll would
    // repeat or skip some. Both ranges must already be sorted.
    std::inplace_merge(m_Actions.begin() + static_cast<std::ptrdiff_t>(m_Next),
                       m_Actions.begin() + static_cast<std::ptrdiff_t>(first), m_Actions.end(),
                       [](const Action& a, const Action& b) { return Earlier(a, b); });
}

// After a poll, a command at offset 0 waits for the next poll. When the tap handler raises the cue
// inside Poll, it fires in that same poll, as the loop there rereads the list's size.
bool ScriptedInputSource::Cue(const std::string& cue) {
    const auto it = m_SectionsByCue.find(cue);
    if (it == m_SectionsByCue.end() || it->second.empty())
        return false;
    const size_t section = it->second.front();
    // A section starts at most once, so a command index is enough to identify a running drag.
    it->second.erase(it->second.begin());
    Schedule(section, m_RealTime);
    if (const auto end = m_Script.Sections()[section].endTime) {
        const double at = m_RealTime + *end;
        // The earliest end wins: with 8.0 stored, 6.5 replaces it and 9.0 does not.
        m_SectionEnd = m_SectionEnd ? std::min(*m_SectionEnd, at) : at;
    }
    return true;
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::FromFile(const std::string& path,
                                                                   std::string* error) {
    std::optional<InputScript> script = InputScript::Load(path, error);
    if (!script)
        return nullptr;
    return std::make_unique<ScriptedInputSource>(std::move(*script));
}

std::vector<std::string> ScriptedInputSource::ExtraArgs(const std::string& path) {
    const std::optional<std::string> text = FileUtil::ReadAll(path);
    return text ? InputScript::ExtraArgs(*text) : std::vector<std::string>{};
}

void ScriptedInputSource::Poll(double realTime, std::vector<PointerEvent>& out) {
    const double due = realTime + kTimeSlack;
    m_RealTime = realTime;
    const auto& commands = m_Script.Commands();
    // A "key" pressed last frame is let go now, so it reads as one tap of the key.
    for (const Key key : m_KeysToRelease)
        out.push_back({PointerEvent::Type::KeyUp, m_Position, key});
    // Cleared before the actions fire, so a key pressed below stays down until the next poll.
    m_KeysToRelease.clear();
    // Drags pressed in an earlier frame move first; one ending now moves with its release.
    for (const ActiveDrag& drag : m_ActiveDrags) {
        const InputScript::Command& d = commands[drag.command];
        // The release due in this poll carries the end point itself. This also keeps a zero-length
        // drag away from the division below.
        if (drag.base + d.endTime <= due)
            continue;
        // For a drag from 1.0 to 2.0 polled at 1.25, t is 0.25: x going from 100 to 300 gives 150.
        const float t = static_cast<float>((realTime - drag.base - d.time) / (d.endTime - d.time));
        const Vector2 from = Resolve(d.x, d.y);
        const Vector2 to = Resolve(d.x1, d.y1);
        Emit(PointerEvent::Type::Move, from + (to - from) * std::clamp(t, 0.0f, 1.0f), out);
    }
    // m_Next advances before Fire runs, so a cue raised by the tap handler merges behind the
    // action being fired.
    while (m_Next < m_Actions.size() && m_Actions[m_Next].time <= due)
        Fire(m_Actions[m_Next++], out);
    // Checked after the loop, so actions due in the same frame as the end still fire.
    if (const auto end = m_Script.EndTime(); end && *end <= due)
        m_EndReached = true;
    if (m_SectionEnd && *m_SectionEnd <= due)
        m_EndReached = true;
    if (m_Next == m_Actions.size() || m_EndReached)
        m_MissedTaps.Summary(m_Script.Name(), "missed tap"); // once: the count starts again
}

void ScriptedInputSource::Fire(const Action& action, std::vector<PointerEvent>& out) {
    using Kind = InputScript::Command::Kind;
    const InputScript::Command& c = m_Script.Commands()[action.command];
    switch (c.kind) {
    case Kind::Press:
        Emit(PointerEvent::Type::Press, Resolve(c.x, c.y), out);
        break;
    case Kind::Move:
        Emit(PointerEvent::Type::Move, Resolve(c.x, c.y), out);
        break;
    case Kind::Release:
        Emit(PointerEvent::Type::Release, c.hasPosition ? Resolve(c.x, c.y) : m_Position, out);
        break;
    case Kind::Drag:
        if (action.dragEnd) {
            std::erase_if(m_ActiveDrags, [&](const ActiveDrag& d) { return d.command == action.command; });
            Emit(PointerEvent::Type::Release, Resolve(c.x1, c.y1), out);
        } else {
            m_ActiveDrags.push_back({action.command, action.base});
            Emit(PointerEvent::Type::Press, Resolve(c.x, c.y), out);
        }
        break;
    case Kind::Key:
        m_KeysToRelease.push_back(c.key);
        out.push_back({PointerEvent::Type::KeyDown, m_Position, c.key});
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        out.push_back({c.kind == Kind::KeyDown ? PointerEvent::Type::KeyDown : PointerEvent::Type::KeyUp,
                       m_Position, c.key});
        break;
    case Kind::Focus:
        out.push_back(
            {c.focused ? PointerEvent::Type::FocusGained : PointerEvent::Type::FocusLost, m_Position});
        break;
    case Kind::Tap:
        if (!m_TapHandler) {
            Log::Warning(m_Script.Name() + " line " + std::to_string(c.line) + ": cannot tap \"" + c.element +
                         "\": no user interface takes taps");
        } else if (!m_TapHandler(c.element)) {
            m_MissedTaps.Write(m_Script.Name() + " line " + std::to_string(c.line) + ": no UI element \"" +
                               c.element + "\" to tap");
        }
        break;
    }
}

// Reads the screen size on each call, so a running percentage drag follows a resize: 50% is 640 at
// width 1280.
Vector2 ScriptedInputSource::Resolve(const InputScript::Coordinate& x,
                                     const InputScript::Coordinate& y) const {
    return {x.Resolve(Screen::Width()), y.Resolve(Screen::Height())};
}

void ScriptedInputSource::Emit(PointerEvent::Type type, Vector2 position, std::vector<PointerEvent>& out) {
    m_Position = position;
    out.push_back({type, position});
}

} // namespace pz
