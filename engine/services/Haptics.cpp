/*
 * Keeps one process-wide flag and one growing list of played patterns, and logs initialisation,
 * release and plays. Play does not consult the flag, so patterns are recorded before Initialize
 * and after Release as well.
 */
#include "engine/services/Haptics.h"

#include <string>

#include "engine/core/EventLog.h"

namespace pz {
namespace {
std::vector<Haptics::Pattern> g_History;
bool g_Initialized = false;
} // namespace

void Haptics::Initialize() {
    // A repeated call returns before the log, so the log shows only real changes of state.
    if (g_Initialized)
        return;
    g_Initialized = true;
    EventLog::Write("haptics", {{"action", "initialize"}});
}

void Haptics::Release() {
    if (!g_Initialized)
        return;
    g_Initialized = false;
    EventLog::Write("haptics", {{"action", "release"}});
}

bool Haptics::IsInitialized() {
    return g_Initialized;
}

void Haptics::Play(Pattern pattern) {
    g_History.push_back(pattern);
    EventLog::Write("haptics", {{"action", "play"}, {"pattern", std::string(PatternName(pattern))}});
}

const std::vector<Haptics::Pattern>& Haptics::History() {
    // This is the live list: a later Play can invalidate iterators into it and ClearHistory
    // empties it, so copy it to keep a snapshot.
    return g_History;
}

void Haptics::ClearHistory() {
    g_History.clear();
}

std::string_view Haptics::PatternName(Pattern pattern) {
    switch (pattern) {
    case Pattern::Selection:
        return "Selection";
    case Pattern::Success:
        return "Success";
    case Pattern::Warning:
        return "Warning";
    case Pattern::Failure:
        return "Failure";
    case Pattern::LightImpact:
        return "LightImpact";
    case Pattern::MediumImpact:
        return "MediumImpact";
    case Pattern::HeavyImpact:
        return "HeavyImpact";
    case Pattern::None:
        return "None";
    }
    return "Unknown";
}

} // namespace pz
