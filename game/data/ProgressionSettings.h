#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/ISerializableEntry.h"

namespace pz {

// The order of play; only the first record of JSON/ProgressionSettings.json is used. The first
// pack is played once, the others loop after the last one, so a looping game needs two packs.
class ProgressionSettings : public ISerializableEntry {
public:
    std::vector<std::string> levelPackIDs;

    std::string GetKey() const override { return {}; }
};

void from_json(const nlohmann::json& j, ProgressionSettings& r);

} // namespace pz
