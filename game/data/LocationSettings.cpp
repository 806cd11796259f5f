/*
 * Reads a location record from JSON and refuses one whose LocationID is empty, because that field
 * is the record's key; the remaining fields are not checked for being empty.
 */
#include "game/data/LocationSettings.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

void from_json(const nlohmann::json& j, LocationSettings& r) {
    DTO::RequireObject(j, "a location record");
    DTO::ReadField(j, "LocationID", r.LocationID);
    if (r.LocationID.empty()) {
        DTO::FieldScope scope("LocationID");
        DTO::FieldFaults::Fail("a location needs an identifier");
    }
    DTO::ReadField(j, "room", r.room);
    DTO::ReadField(j, "owner", r.owner);
    DTO::ReadField(j, "palettes", r.palettes);
}

} // namespace pz
