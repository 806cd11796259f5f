#include "game/data/JsonDTO.h"

#include <algorithm>

namespace pz::DTO::detail {

namespace {
bool StripPrefix(std::string_view& name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    name.remove_prefix(prefix.size());
    return true;
}
} // namespace

std::string ResourcePathFromTypeName(std::string_view name) {
    // Both notations: "DTO.X" / "Outer+Inner" as full names are written, pz::DTO::X in C++.
    StripPrefix(name, "pz::");
    while (StripPrefix(name, "(anonymous namespace)::")) {
    }
    if (!StripPrefix(name, "DTO::"))
        StripPrefix(name, "DTO.");
    const size_t nested = std::min(name.find("::"), name.find('+'));
    if (nested != std::string_view::npos)
        name = name.substr(0, nested);
    return "JSON/" + std::string(name);
}

std::string_view QualifiedName(std::string_view pretty) {
    // clang: "... [T = pz::X]"; gcc: "... [with T = pz::X; ...]".
    const size_t start = pretty.find("T = ");
    if (start == std::string_view::npos)
        return pretty;
    std::string_view name = pretty.substr(start + 4);
    const size_t end = name.find_first_of(";]");
    return name.substr(0, end);
}

nlohmann::json ParseEntries(std::string_view text, const std::string& file,
                            std::vector<std::string>& errors) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column.
        errors.push_back(file + ": malformed JSON, no records read: " + e.what());
        return nullptr;
    }
    if (!root.is_object()) {
        errors.push_back(file +
                         ": the file must hold a JSON object with an \"Entries\" array; no records read.");
        return nullptr;
    }
    const auto it = root.find("Entries");
    if (it == root.end() || !it->is_array()) {
        errors.push_back(file + ": no \"Entries\" array; no records read.");
        return nullptr;
    }
    return *it;
}

std::string RecordError(const std::string& file, size_t index, const nlohmann::json& record,
                        const char* what) {
    std::string line = file + ": record " + std::to_string(index);
    if (record.is_object()) {
        // Name the record by its identifier when it has one.
        for (const char* key : {"LevelID", "LevelPackID", "LocationID", "ID", "id"}) {
            const auto it = record.find(key);
            if (it != record.end() && it->is_string()) {
                line += " (" + it->get<std::string>() + ")";
                break;
            }
        }
    }
    return line + " was left out: " + what;
}

} // namespace pz::DTO::detail
