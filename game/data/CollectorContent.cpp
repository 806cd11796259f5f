/*
 * Takes the collector's URL from JSON text in stages: the syntax, a string member of a top-level
 * object, then the URL's form; the first stage to fail sets `error` and ends the read.
 */
#include "game/data/CollectorContent.h"

#include "engine/core/JsonReader.h"
#include "engine/services/HttpUrl.h"

namespace pz {

std::optional<std::string> CollectorContent::Parse(std::string_view text, std::string& error) {
    const auto json = JsonReader::Parse(text, &error);
    if (!json)
        return std::nullopt;
    const auto url = json->is_object() ? json->find("collectorUrl") : json->end();
    if (!json->is_object() || url == json->end() || !url->is_string()) {
        error = "holds no string \"collectorUrl\"";
        return std::nullopt;
    }
    const std::string& value = url->get_ref<const std::string&>();
    std::string why;
    // Empty means no collector, so it skips the URL parser.
    if (!value.empty() && !HttpUrl::Parse(value, &why)) {
        error = "collectorUrl " + why;
        return std::nullopt;
    }
    return value;
}

} // namespace pz
