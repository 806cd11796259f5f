#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "collector/StoredEvent.h"

namespace pz::collector {

// The events the game queues for the collector (its game-analytics and attribution services),
// checked field by field: a known service and request, exactly the fields that request carries,
// each of its type and in range. Anything else is refused with a reason a person can read.
class EventSchema {
public:
    static constexpr size_t MaxIdLength = 64;
    static constexpr size_t MaxTextLength = 256;
    static constexpr size_t MaxParams = 32;
    static constexpr int64_t MaxLevel = 9999;
    static constexpr int64_t MaxScore = 1'000'000'000;
    static constexpr double MaxValue = 1e12;

    // The stored form of `event`, or the reason it is refused. Never throws.
    static std::variant<StoredEvent, std::string> Check(const nlohmann::json& event, int64_t receivedMs);
    // The raw level a name "Level_NNNN" stands for (the game pads it to four digits).
    static std::optional<int64_t> LevelNumber(const std::string& name);
    // The key a refused event is kept aside under: its id when it has a well-formed one, else a
    // hash of its text (so a resent batch sets the same events aside once).
    static std::string RejectKey(const nlohmann::json& event, const std::string& body);
};

} // namespace pz::collector
