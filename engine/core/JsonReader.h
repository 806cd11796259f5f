#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pz {

// The one way the game reads a JSON document that comes from outside (preferences, remote
// values, queue lines, content, a collector's answer). A document nested deeper than MaxDepth is
// refused before it is parsed: the parser's memory grows with the nesting, so a file of a few
// megabytes of "[" would otherwise cost gigabytes. Numbers beyond a double ("1e400") and syntax
// errors are refused the same way; nothing throws.
class JsonReader {
public:
    // Far beyond any file the game writes or ships (a level record is about six deep).
    static constexpr int MaxDepth = 64;
    // The longest reason Parse gives: the parser's own message may quote what it read.
    static constexpr size_t MaxReasonLength = 160;

    // The document, or no value and `error` set to one short reason ("nested deeper than 64
    // levels", "parse error at line 3, column 7: ...").
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

    // The byte offset at which `text` first opens more than `maxDepth` arrays and objects at
    // once, outside strings; no value when it never does. Linear, no allocation.
    static std::optional<size_t> FindTooDeep(std::string_view text, int maxDepth = MaxDepth);
};

} // namespace pz
