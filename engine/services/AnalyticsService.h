#pragma once

#include <string>

namespace pz {

// The local game-analytics service: appends every design and progression event as a JSON line
// to "analytics.jsonl" in the data folder and to the event log (type "analytics"). A write that
// fails (a full disk) loses only that line, and none of it stays in the file (a last line a
// crash left unfinished is dropped before the first line of a run is appended): the first failure logs one
// warning, later ones stay quiet until a write succeeds again, and the game goes on.
// Once the player has refused consent (the consent library's stored answer reads Refused) nothing
// more is appended to the file; the event log still has the lines.
class AnalyticsService {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // The player refused consent: the file is removed from the data folder (nothing is written to
    // it while the refusal stands). Main thread.
    static void RemoveLocalRecord();

    static void DesignEvent(const std::string& name);
    static void DesignEvent(const std::string& name, float value);
    // kind: "start", "complete", "fail"; score is ignored for "start".
    static void ProgressionEvent(const std::string& kind, const std::string& level, int score = 0);
    static void EarnMoney(const std::string& level, int earned, int total);
    // Number of events recorded in this process (for tests and tools).
    static int EventCount();
};

} // namespace pz
