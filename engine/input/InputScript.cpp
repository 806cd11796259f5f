/*
 * Turns the text of an input script into timed commands grouped in sections. Parse walks the text
 * line by line, strips comments and blanks and hands what is left to ParseLine, which appends a
 * command, opens a section or sets an end time. A refused line is reported, counted and skipped,
 * so the rest of the script still loads. Line order matters: an `on` line opens a section, and the
 * commands below it carry that section's index until the next `on`. Load feeds a file through
 * Parse, while ExtraArgs separately reads command-line words from the first line alone.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace pz {
namespace {

// Parse splits at '\n' only, so '\r' has to count as a blank here or files with CRLF line ends
// would keep it on their last token.
constexpr std::string_view kWhitespace = " \t\r";
// Pixels or percent; a million is far beyond any screen.
constexpr double kMaxCoordinate = 1e6;

std::string_view Trim(std::string_view s) {
    const size_t begin = s.find_first_not_of(kWhitespace);
    if (begin == std::string_view::npos)
        return {};
    return s.substr(begin, s.find_last_not_of(kWhitespace) - begin + 1);
}

// The tokens are views into `s`, not copies. ParseLine relies on this when it subtracts pointers
// to find where a token starts in its line.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (true) {
        i = s.find_first_not_of(kWhitespace, i);
        if (i == std::string_view::npos)
            break;
        size_t end = s.find_first_of(kWhitespace, i);
        if (end == std::string_view::npos)
            end = s.size();
        tokens.push_back(s.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// The whole token must be a number: "12px" fails because parsing stops before the end, and an
// empty token fails too. std::from_chars takes no leading '+', hence the strip, but it does accept
// "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view token, double& value) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc{} && ptr == end && std::isfinite(value);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

} // namespace

InputScript InputScript::Parse(std::string_view text, std::string name) {
    InputScript script;
    script.m_Name = std::move(name);
    // A UTF-8 byte order mark would otherwise become part of the first word and make that command
    // unknown.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int number = 0;
    size_t pos = 0;
    // `pos` ends at size() + 1, which stops the loop. When the text ends in a newline, one last
    // empty line is visited at pos == size(), where find and substr are still valid.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string_view line = text.substr(pos, end - pos);
        // A '#' starts a comment anywhere in the line, even inside a name, so cues and element
        // names cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        // ParseLine reads its first token unchecked, so empty lines must be held back here.
        if (!line.empty() && !script.ParseLine(line, number))
            ++script.m_Errors;
        pos = end + 1;
    }
    script.m_ErrorLog.Summary(script.m_Name, "skipped line");
    return script;
}

// Only an unreadable file gives nullopt; bad lines still give a script, with its errors counted.
// The reason goes to `error` if the caller passed one and to the log otherwise, not to both.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::string why;
    const std::optional<std::string> text = FileUtil::ReadAll(path, &why);
    if (!text) {
        if (error)
            *error = why;
        else
            Log::Error("Input script " + Quoted(path) + " cannot be read: " + why);
        return std::nullopt;
    }
    return Parse(*text, path);
}

// The first line must look like `# args: ...`; anything else gives an empty list. Because it
// starts with '#', Parse skips the same line as a comment.
std::vector<std::string> InputScript::ExtraArgs(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::string_view line = text.substr(0, text.find('\n'));
    line = Trim(line);
    if (!line.starts_with('#'))
        return {};
    line = Trim(line.substr(1));
    if (!line.starts_with("args:"))
        return {};
    line.remove_prefix(5);

    // Words split on blanks; double quotes keep blanks inside a word. Nothing here is ever
    // handed to a shell: the words become command-line arguments as they are.
    std::vector<std::string> args;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    // Quotes toggle and are dropped, even in mid-word: `a"b c"d ""` gives `ab cd` and an empty
    // word. An unclosed quote runs to the end of the line, and its word is still kept.
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Set even if nothing follows, so that `""` yields an empty argument instead of
            // vanishing.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord)
                args.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(std::move(word));
    return args;
}

// Only reports. The message promises a skipped line, so the caller must also return false, which
// is what makes Parse count the error.
void InputScript::Error(int line, const std::string& message) {
    m_ErrorLog.Write(m_Name + " line " + std::to_string(line) + ": " + message + "; line skipped");
}

// Expects a trimmed line with at least one word. Results are stored only after all checks pass, so
// a refused line leaves nothing half-added.
bool InputScript::ParseLine(std::string_view line, int number) {
    const std::vector<std::string_view> t = Split(line);
    const std::string_view command = t[0];

    auto time = [&](std::string_view token, double& value) {
        if (!ParseNumber(token, value) || value < 0) {
            Error(number, "bad time " + Quoted(token) + " (seconds, 0 or more)");
            return false;
        }
        return true;
    };
    // Percentages stay unresolved: "50%" is stored as 50 with the percent flag set. A lone "%"
    // leaves an empty token, which ParseNumber refuses.
    auto coordinate = [&](std::string_view token, Coordinate& c) {
        const bool percent = token.ends_with('%');
        if (percent)
            token.remove_suffix(1);
        double value = 0;
        // A position far beyond any screen would turn infinite once a percentage is resolved
        // against the screen's size (or already as a float).
        if (!ParseNumber(token, value) || std::fabs(value) > kMaxCoordinate) {
            Error(number, "bad coordinate " + Quoted(token) + " (pixels, or a percentage like 50%)");
            return false;
        }
        c = {static_cast<float>(value), percent};
        return true;
    };
    // `expected` includes the command word itself, so a drag with its six values counts 7.
    auto count = [&](size_t expected, const char* usage) {
        if (t.size() == expected)
            return true;
        Error(number, (t.size() < expected ? "missing values, expected \"" : "unexpected text, expected \"") +
                          std::string(usage) + "\"");
        return false;
    };

    Command c;
    c.line = number;
    // Commands belong to the newest section. Index 0 is the run itself, so its commands must come
    // before the first `on`; no command leads back to it.
    c.section = m_Sections.size() - 1;
    if (command == "on") {
        if (t.size() < 2) {
            Error(number, "missing values, expected \"on CUE\"");
            return false;
        }
        // The cue is the rest of the line, as a tapped element's name is.
        m_Sections.push_back({std::string(Trim(line.substr(static_cast<size_t>(t[1].data() - line.data())))),
                              number, std::nullopt});
        return true;
    }
    if (command == "end") {
        if (!count(2, "end SECONDS"))
            return false;
        double at = 0;
        if (!time(t[1], at))
            return false;
        // Inside a cue's section `end` sets that section's end, otherwise the run's. Either may be
        // set once; a second `end` is refused and the first stays. It does not close the section:
        // later lines still join it.
        if (c.section > 0) {
            Section& section = m_Sections.back();
            if (section.endTime) {
                Error(number, "the section of line " + std::to_string(section.line) + " already ends");
                return false;
            }
            section.endTime = at;
            return true;
        }
        if (m_EndTime) {
            Error(number, "the run already ends on line " + std::to_string(m_EndLine));
            return false;
        }
        m_EndTime = at;
        m_EndLine = number;
        return true;
    }
    if (command == "drag") {
        if (!count(7, "drag START END X0 Y0 X1 Y1"))
            return false;
        c.kind = Command::Kind::Drag;
        if (!time(t[1], c.time) || !time(t[2], c.endTime))
            return false;
        // Equal times are allowed, giving a drag of no duration.
        if (c.endTime < c.time) {
            Error(number, "drag ends before it starts");
            return false;
        }
        if (!coordinate(t[3], c.x) || !coordinate(t[4], c.y) || !coordinate(t[5], c.x1) ||
            !coordinate(t[6], c.y1))
            return false;
        c.hasPosition = true;
        m_Commands.push_back(std::move(c));
        return true;
    }
    if (command != "at") {
        Error(number, "unknown command " + Quoted(command) + " (at, drag, on or end)");
        return false;
    }
    if (t.size() < 3) {
        Error(number,
              "missing values, expected \"at SECONDS press|move|release|tap|key|keydown|keyup|focus ...\"");
        return false;
    }
    if (!time(t[1], c.time))
        return false;
    const std::string_view action = t[2];
    if (action == "press" || action == "move") {
        if (!count(5, action == "press" ? "at SECONDS press X Y" : "at SECONDS move X Y"))
            return false;
        c.kind = action == "press" ? Command::Kind::Press : Command::Kind::Move;
        if (!coordinate(t[3], c.x) || !coordinate(t[4], c.y))
            return false;
        c.hasPosition = true;
    } else if (action == "release") {
        c.kind = Command::Kind::Release;
        // The position is optional but must be complete: three words or five. With four, count
        // reports missing values.
        if (t.size() != 3) {
            if (!count(5, "at SECONDS release [X Y]"))
                return false;
            if (!coordinate(t[3], c.x) || !coordinate(t[4], c.y))
                return false;
            c.hasPosition = true;
        }
    } else if (action == "tap") {
        c.kind = Command::Kind::Tap;
        // A minimum instead of an exact count, because the name may span several words. In `at 2
        // tap Play Button` the fourth token starts at offset 9, and all from there on is the
        // element.
        if (t.size() < 4) {
            Error(number, "missing values, expected \"at SECONDS tap ELEMENT\"");
            return false;
        }
        // The element is the rest of the line, so names with blanks work.
        c.element = std::string(Trim(line.substr(static_cast<size_t>(t[3].data() - line.data()))));
    } else if (action == "key" || action == "keydown" || action == "keyup") {
        if (!count(4, "at SECONDS key|keydown|keyup NAME"))
            return false;
        c.kind = action == "key"       ? Command::Kind::Key
                 : action == "keydown" ? Command::Kind::KeyDown
                                       : Command::Kind::KeyUp;
        c.key = KeyFromName(t[3]);
        if (c.key == Key::None) {
            Error(number, "unknown key " + Quoted(t[3]) + " (F1 to F12, escape, p, space or return)");
            return false;
        }
    } else if (action == "focus") {
        if (!count(4, "at SECONDS focus lost|gained"))
            return false;
        c.kind = Command::Kind::Focus;
        if (t[3] != "lost" && t[3] != "gained") {
            Error(number, "unknown focus state " + Quoted(t[3]) + " (lost or gained)");
            return false;
        }
        c.focused = t[3] == "gained";
    } else {
        Error(number, "unknown action " + Quoted(action) +
                          " (press, move, release, tap, key, keydown, keyup or focus)");
        return false;
    }
    // Commands are kept in file order; times are neither sorted nor checked against earlier lines
    // here.
    m_Commands.push_back(std::move(c));
    return true;
}

} // namespace pz
