/*
 * Builds the JSON events and request bodies that the collector tests post; session and number
 * alone fix an event's id, so repeating both makes a duplicate.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace pz::test {

// Events as the game queues them, with ids of one made-up session.
inline nlohmann::json DesignEvent(const std::string& session, int n, const std::string& name = "AppLaunch") {
    return {{"id", session + "-" + std::to_string(n)},
            {"service", "gameanalytics"},
            {"request", "design"},
            {"event", name},
            {"value", n}};
}
// Ids follow the same scheme as design events, so number 41 of "c1" is "c1-41" from either builder
// and the two collide.
inline nlohmann::json ProgressionEvent(const std::string& session, int n, const std::string& status,
                                       int level) {
    char name[16];
    // Pads to four digits: level 2 gives "Level_0002".
    std::snprintf(name, sizeof name, "Level_%04d", level);
    nlohmann::json e = {{"id", session + "-" + std::to_string(n)},
                        {"service", "gameanalytics"},
                        {"request", "progression"},
                        {"status", status},
                        {"level", name}};
    if (status != "start")
        e["score"] = 0;
    return e;
}
// A body of `count` design events numbered from `first`.
inline std::string DesignBatch(const std::string& session, int first, int count) {
    // Made an array up front so that a `count` of 0 gives [] and not null.
    nlohmann::json events = nlohmann::json::array();
    // 30 and 20 give numbers 30 to 49.
    for (int i = 0; i < count; ++i)
        events.push_back(DesignEvent(session, first + i));
    return nlohmann::json({{"events", events}}).dump();
}

} // namespace pz::test
