/*
 * Turns a record type's compiler-given name into a content path, and a collection file's text into
 * the array its records are read from. JsonDTO<T> first derives the path, then passes the loaded
 * text through ParseEntries and labels each array element for its fault lines. Nothing is kept
 * between calls: faults go into the caller's list, and a null result stands for an unusable file.
 */
#include "game/data/JsonDTO.h"

#include <algorithm>

#include "engine/core/JsonReader.h"

namespace pz::DTO::detail {

namespace {
bool StripPrefix(std::string_view& name, std::string_view prefix) {
    // substr shortens its count at the end of the text, so a name shorter than the prefix just
    // compares unequal.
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
    // Leading namespaces must be gone before the cut below, or "pz::DTO::X" would end as "pz".
    // "DTO.Outer+Inner" becomes "Outer+Inner" here and "JSON/Outer" at the end.
    if (!StripPrefix(name, "DTO::"))
        StripPrefix(name, "DTO.");
    // npos is the largest size_t, so min gives whichever separator comes first and npos only when
    // neither occurs.
    const size_t nested = std::min(name.find("::"), name.find('+'));
    if (nested != std::string_view::npos)
        name = name.substr(0, nested);
    return "JSON/" + std::string(name);
}

// The result is a view into pretty and lives only as long as that text.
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
    // A syntax error, a number too large for a double ("1e400") or nesting past the reader's
    // bound; the reason carries the place.
    std::string error;
    auto parsed = JsonReader::Parse(text, &error);
    if (!parsed) {
        errors.push_back(file + ": malformed JSON, no records read: " + error);
        // Becomes a JSON null, which ParseCollection's is_array test turns into an empty list. An
        // empty "Entries" array also yields no records, but adds no error.
        return nullptr;
    }
    nlohmann::json root = std::move(*parsed);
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

std::string RecordLabel(const nlohmann::json& record, size_t index) {
    if (record.is_object()) {
        static const std::pair<const char*, const char*> kinds[] = {{"LevelID", "level"},
                                                                    {"LevelPackID", "pack"},
                                                                    {"LocationID", "location"},
                                                                    {"ID", "record"},
                                                                    {"id", "record"}};
        // Tried in table order; an identifier that is empty or not a string falls through to the
        // next key.
        for (const auto& [key, kind] : kinds) {
            const auto it = record.find(key);
            if (it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                return std::string(kind) + " " + Quoted(it->get_ref<const std::string&>());
        }
        const auto tab = record.find("tab");
        const auto page = record.find("page");
        if (tab != record.end() && page != record.end() && tab->is_number_integer() &&
            page->is_number_integer())
            return "page " + tab->dump() + "." + page->dump();
    }
    // The index counts from 0, so the first record of a file is "record 0".
    return "record " + std::to_string(index);
}

} // namespace pz::DTO::detail
