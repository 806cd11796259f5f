#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/ISerializableEntry.h"

namespace pz {

// Room, owner and palettes of a location; a record of JSON/LocationSettings.json.
class LocationSettings : public ISerializableEntry {
public:
    std::string LocationID;
    std::string room;                  // environment key, exact match
    std::string owner;                 // owner template, any case; empty picks one at random
    std::vector<std::string> palettes; // palette names applied when the level is set up

    std::string GetKey() const override { return LocationID; }
};

void from_json(const nlohmann::json& j, LocationSettings& r);

} // namespace pz
