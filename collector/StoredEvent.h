#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pz::collector {

// One event that passed the schema, as the tables hold it: the columns the report reads, and the
// event's own text for everything else.
struct StoredEvent {
    std::string Id;      // the game's id: "<session prefix>-<counter>"
    std::string Session; // the prefix: one run of the game
    std::string Player;  // the installation's id, when the game sent one
    int64_t Seq = 0;     // the counter: the order of events within the session
    int64_t ReceivedMs = 0;
    std::string Service;          // "gameanalytics" or "attribution"
    std::string Request;          // "design", "progression", "ad", "initialize", "event"
    std::string Name;             // design or attribution event name; progression status; ad action
    std::optional<int64_t> Level; // progression events, and the design event "Time:Level_NNNN"
    std::optional<int64_t> Score;
    std::optional<double> Value;
    std::string Body; // the event as received, compact JSON
};

// An event that did not pass: kept aside with the reason, never in the events table.
struct RejectedEvent {
    std::string Key; // its id when it had a usable one, else a hash of its text
    int64_t ReceivedMs = 0;
    std::string Reason;
    std::string Body;
};

// One progression event, or the time a level took, as the report reads it back.
struct ProgressionRow {
    std::string Player; // the installation's id, else the run's (older games sent none)
    int64_t Seq = 0;
    int64_t ReceivedMs = 0;
    std::string Status; // "start", "complete" or "fail"; "time" for the seconds a level took
    int64_t Level = 0;
    double Seconds = 0; // with "time": the game's own seconds from the start to the end
};

} // namespace pz::collector
