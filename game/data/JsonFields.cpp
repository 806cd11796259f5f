/*
 * Keeps, per thread, the innermost live fault collector and the path of the field being read, and
 * builds fault lines from both. FieldScope objects push and pop path parts as the readers descend,
 * so Report and Fail need no position from their caller.
 */
#include "game/data/JsonFields.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"

namespace pz::DTO {

namespace {
// Per thread, so a worker reading content never writes into the main thread's lines.
thread_local FieldFaults* t_Faults = nullptr;
thread_local std::vector<std::string> t_Path;

std::string PathWith(const std::string& sub) {
    std::string path = FieldFaults::Path();
    if (sub.empty())
        return path;
    // An index attaches without a dot: "stars", "[2]", "location" give "stars[2].location".
    if (!path.empty() && sub.front() != '[')
        path += '.';
    return path + sub;
}
} // namespace

// Remembers the collector it replaces, so collectors may nest but must end in reverse order. The
// lines are held by reference and must outlive it.
FieldFaults::FieldFaults(std::string prefix, std::vector<std::string>& lines)
    : m_Prefix(std::move(prefix)), m_Lines(lines), m_Outer(t_Faults) {
    t_Faults = this;
}

FieldFaults::~FieldFaults() {
    t_Faults = m_Outer;
}

void FieldFaults::Report(const std::string& what) {
    Report(std::string(), what);
}

void FieldFaults::Report(const std::string& sub, const std::string& what) {
    const std::string path = PathWith(sub);
    const std::string line = (path.empty() ? std::string() : path + ": ") + what;
    if (t_Faults)
        t_Faults->m_Lines.push_back(t_Faults->m_Prefix + ": " + line);
    else
        Log::Warning("Content: " + line);
}

void FieldFaults::Fail(const std::string& what) {
    // The path goes into the message now, because unwinding destroys the FieldScopes and empties
    // t_Path before a handler runs.
    const std::string path = Path();
    throw ContentError(path.empty() ? what : path + ": " + what);
}

std::string FieldFaults::Path() {
    std::string path;
    for (const std::string& part : t_Path) {
        if (!path.empty() && part.front() != '[')
            path += '.';
        path += part;
    }
    return path;
}

FieldScope::FieldScope(std::string part) {
    t_Path.push_back(std::move(part));
}

FieldScope::~FieldScope() {
    t_Path.pop_back();
}

std::string FormatNumber(double value) {
    char text[32];
    // Six significant digits hide float rounding: 0.35f widened to double still prints as "0.35".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + EscapeForLog(text, MaxShownBytes) + "\"";
}

std::string Shown(const nlohmann::json& value) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // fault is being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= MaxShownBytes)
        return text;
    // Taken before the resize loses the full length: 100 bytes show 80 and "...(20 more bytes)".
    const size_t rest = text.size() - MaxShownBytes;
    text.resize(MaxShownBytes);
    return text + "...(" + std::to_string(rest) + " more bytes)";
}

} // namespace pz::DTO
