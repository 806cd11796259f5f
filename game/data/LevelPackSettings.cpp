/*
 * Fills one level pack from its JSON object, insisting on an identifier; location and level names
 * are taken unchecked, as CheckReferences matches them to records later.
 */
#include "game/data/LevelPackSettings.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

void from_json(const nlohmann::json& j, LevelPackSettings& r) {
    DTO::RequireObject(j, "a level pack record");
    DTO::ReadField(j, "LevelPackID", r.LevelPackID);
    // Tested after the read, so a missing key and an empty string are treated alike.
    if (r.LevelPackID.empty()) {
        DTO::FieldScope scope("LevelPackID");
        DTO::FieldFaults::Fail("a pack needs an identifier");
    }
    DTO::ReadField(j, "location", r.location);
    DTO::ReadField(j, "levels", r.levels);
}

} // namespace pz
