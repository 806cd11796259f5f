/*
 * Limits repeated messages by comparing a running count with a fixed allowance before passing them
 * to Log.
 */
#include "engine/core/RepeatedLog.h"

namespace pz {

bool RepeatedLog::Write(std::string_view message) {
    ++m_Count;
    if (m_Count > m_Shown)
        return false;
    Log::Write(m_Level, message);
    return true;
}

void RepeatedLog::Summary(std::string_view subject, std::string_view what) {
    if (const uint64_t left = LeftOut(); left > 0)
        Log::Write(m_Level, std::string(subject) + ": " + std::to_string(left) + " more " +
                                std::string(what) + (left == 1 ? "" : "s") + " not shown");
    // Reset even when nothing was left out, so the next batch gets the full allowance.
    m_Count = 0;
}

} // namespace pz
