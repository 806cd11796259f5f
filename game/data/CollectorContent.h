#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pz {

// The content's collector, JSON/Collector.json: {"collectorUrl": "http://host:port/path"}. The
// game and the content check read it with the same rule, so a URL the check passes is one the
// uploader takes.
class CollectorContent {
public:
    static constexpr const char* File = "JSON/Collector.json";

    // The URL (empty: the content sets no collector), or no value and `error` set to one short
    // reason.
    static std::optional<std::string> Parse(std::string_view text, std::string& error);
};

} // namespace pz
