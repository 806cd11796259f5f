#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/ISerializableEntry.h"

namespace pz {

// A named list of levels played in one location; a record of JSON/LevelPackSettings.json.
class LevelPackSettings : public ISerializableEntry {
public:
    std::string LevelPackID;
    std::string location;            // LocationID
    std::vector<std::string> levels; // LevelIDs in play order

    std::string GetKey() const override { return LevelPackID; }
};

void from_json(const nlohmann::json& j, LevelPackSettings& r);

} // namespace pz
