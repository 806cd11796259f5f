/*
 * Reads a progression record from JSON: an object whose levelPackIDs list keeps its order.
 */
#include "game/data/ProgressionSettings.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

void from_json(const nlohmann::json& j, ProgressionSettings& r) {
    DTO::RequireObject(j, "a progression record");
    DTO::ReadField(j, "levelPackIDs", r.levelPackIDs);
}

} // namespace pz
