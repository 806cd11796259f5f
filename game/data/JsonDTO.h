#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/DTO.h"
#include "game/data/ISerializableEntry.h"
#include "game/data/JsonFields.h"
#include "game/data/Settings.h"

// The generic loader of content collections. A collection file "JSON/<record>.json" is an
// object whose "Entries" array holds the records. A record type T must be default-constructible
// and readable by nlohmann (a from_json(const nlohmann::json&, T&) found by ADL; use ReadField
// so absent keys keep their defaults). Keyed lookup also needs `std::string GetKey() const`.
//
// The record name is T's qualified C++ name with the leading "pz::" and "DTO::" namespaces
// removed and, for a nested type, everything from the first "::" cut off: pz::LevelSettings and
// pz::LevelSettings::StarSetup both map to "JSON/LevelSettings", pz::DTO::ObjectiveData to
// "JSON/ObjectiveData". A type may name itself instead with
// `static constexpr std::string_view JsonTypeName = "...";` (its full name, same rule).

namespace pz::DTO {

namespace detail {
// "JSON/" + the record name of a qualified type name, by the rule above.
std::string ResourcePathFromTypeName(std::string_view qualifiedName);
// The qualified C++ name of T, from the compiler.
std::string_view QualifiedName(std::string_view prettyFunction);
template <typename T> std::string_view QualifiedTypeName() {
    return QualifiedName(__PRETTY_FUNCTION__);
}

template <typename T, typename = void> struct HasJsonTypeName : std::false_type {};
template <typename T>
struct HasJsonTypeName<T, std::void_t<decltype(std::string_view(T::JsonTypeName))>> : std::true_type {};

// Parses a collection file. Returns its "Entries" array, or null after adding one error line
// (naming the file and, for bad syntax, the line and column).
nlohmann::json ParseEntries(std::string_view text, const std::string& file, std::vector<std::string>& errors);
// How fault lines name a record: by its identifier when it has one (level "T02", pack "Kitchen",
// location "Study", page 1.0), else by its place in the file (record 3).
std::string RecordLabel(const nlohmann::json& record, size_t index);

// A record type may add rules over the whole collection (duplicates, coverage):
// `void CheckCollection(std::vector<T>& entries, const std::string& file, std::vector<std::string>& faults)`
// found by ADL; it may drop records and adds one line per fault.
// A record type may keep the fault lines found while reading it, in a member
// `std::vector<std::string> ContentFaults` that the file does not set.
template <typename T>
concept KeepsContentFaults = requires(T& record) {
    record.ContentFaults.push_back(std::string());
};

template <typename T>
concept HasCollectionRules = requires(std::vector<T>& entries, const std::string& file,
                                      std::vector<std::string>& faults) {
    CheckCollection(entries, file, faults);
};
} // namespace detail

template <typename T> class JsonDTO : public DTO, public ISerializable<T> {
public:
    // The shape of a collection file.
    struct AssetCollection {
        std::vector<T> Entries;
    };

    void Import(bool) override {}
    void Export(bool) override {}

    // "JSON/" + the record name of T, without extension.
    static std::string GetJsonResourcePath() {
        if constexpr (detail::HasJsonTypeName<T>::value)
            return detail::ResourcePathFromTypeName(T::JsonTypeName);
        else
            return detail::ResourcePathFromTypeName(detail::QualifiedTypeName<T>());
    }

    // Every record of the collection file in file order; a new list on every call. A file that
    // cannot be read or parsed gives an empty list; a record that cannot be read is left out.
    // Each fault is one error line in the log.
    static std::vector<T> LoadFromJSON() {
        const std::string file = GetJsonResourcePath() + ".json";
        const auto text = Settings::FileProvider().GetFileContentsString(file);
        if (!text)
            return {}; // the provider has logged why
        std::vector<std::string> errors;
        std::vector<T> entries = ParseCollection(*text, file, errors);
        for (const std::string& e : errors)
            Log::Error(e);
        return entries;
    }

    // Whether the collection file reads without a single fault. The faults are not logged here:
    // the loader that uses the records reports them. What stands on the records' absence (the
    // save check) asks this first, so that broken content never takes from the player.
    static bool ReadsWithoutFaults() {
        const auto text = Settings::FileProvider().GetFileContentsString(GetJsonResourcePath() + ".json");
        if (!text)
            return false;
        std::vector<std::string> errors;
        ParseCollection(*text, GetJsonResourcePath() + ".json", errors);
        return errors.empty();
    }

    // The first record whose GetKey() equals key; with no match result is a default record and
    // the answer is false.
    static bool LoadFromJSON(const std::string& key, T& result) {
        for (T& entry : LoadFromJSON()) {
            if (entry.GetKey() == key) {
                result = std::move(entry);
                return true;
            }
        }
        result = T{};
        return false;
    }

    // The records of collection text with the content rules applied: each fault adds one line
    // "<file>: <record>: <field>: <what>" to errors, values are clamped and records or elements
    // left out as the record's rules say, and the readable records are still returned. Never
    // throws. `file` names the source in the lines.
    static std::vector<T> ParseCollection(std::string_view text, const std::string& file,
                                          std::vector<std::string>& errors) {
        std::vector<T> entries;
        const nlohmann::json list = detail::ParseEntries(text, file, errors);
        if (!list.is_array())
            return entries;
        entries.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string prefix = file + ": " + detail::RecordLabel(list[i], i);
            FieldFaults faults(prefix, errors);
            const size_t before = errors.size();
            try {
                RequireObject(list[i], "a record");
                T record{};
                list[i].get_to(record);
                if constexpr (detail::KeepsContentFaults<T>)
                    record.ContentFaults.assign(errors.begin() + static_cast<std::ptrdiff_t>(before),
                                                errors.end());
                entries.push_back(std::move(record));
            } catch (const ContentError& e) {
                errors.push_back(prefix + ": " + e.what() + "; the record is left out");
            } catch (const std::exception& e) {
                errors.push_back(prefix + ": " + e.what() + "; the record is left out");
            }
        }
        if constexpr (detail::HasCollectionRules<T>)
            CheckCollection(entries, file, errors);
        return entries;
    }
};

} // namespace pz::DTO

namespace pz {
using DTO::JsonDTO;
} // namespace pz
