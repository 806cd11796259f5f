/*
 * Scans a text for nesting first, then has nlohmann parse it and turns a parser exception into an
 * empty result. Parse goes through ParseAs, which runs FindTooDeep before the parser and calls
 * Reason only when the caller passed an error string. Nothing is kept between calls.
 */
#include "engine/core/JsonReader.h"

#include <cstring>

namespace pz {
namespace {
// The library's message without its "[json.exception.parse_error.101] " tag, on one line and cut
// short: a token it quotes can be as long as the file.
std::string Reason(const char* what) {
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos)
            text.erase(0, close + 2);
    }
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    if (text.size() > JsonReader::MaxReasonLength) {
        text.resize(JsonReader::MaxReasonLength);
        text += "...";
    }
    return text;
}

template <typename Json> std::optional<Json> ParseAs(std::string_view text, std::string* error) {
    if (const auto at = JsonReader::FindTooDeep(text)) {
        if (error)
            *error = "nested deeper than " + std::to_string(JsonReader::MaxDepth) + " levels (at byte " +
                     std::to_string(*at) + ")";
        return std::nullopt;
    }
    // A syntax error and an out-of-range number throw different nlohmann types; both derive from
    // the one caught here.
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = Reason(e.what());
    }
    return std::nullopt;
}
} // namespace

// Tracks only depth and whether it is inside a string. With maxDepth 2, "[[[" returns 2, since the
// bracket at offset 2 raises depth to 3.
std::optional<size_t> JsonReader::FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer at depth 0 is ignored, so "]]" cannot push the depth below zero and hide
            // later openers. Rejecting unbalanced text is left to the parser.
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string* error) {
    return ParseAs<nlohmann::json>(text, error);
}

} // namespace pz
