#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

// The field readers every content record is read with. They are also where the content rules
// live: a record's from_json states, field by field, what a value may be and what the loader does
// with one that breaks the rule (clamp it, use a fallback, leave the element or the whole record
// out). The same readers run in the game's loader and in `pawzolla content check`, so both report
// the same faults, one line each naming the file, the record and the field.

namespace pz::DTO {

// A value the record cannot be read with; the record is left out. The message starts with the
// path of the field ("stars[2].location.x: ...").
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Collects the fault lines of the records read on this thread while it is alive; each line is
// "<prefix>: <field path>: <what>". Without one, lines go to the log as warnings.
class FieldFaults {
public:
    FieldFaults(std::string prefix, std::vector<std::string>& lines);
    ~FieldFaults();
    FieldFaults(const FieldFaults&) = delete;
    FieldFaults& operator=(const FieldFaults&) = delete;

    // A value that was changed or dropped, at the field being read (plus `sub`, when given).
    static void Report(const std::string& what);
    static void Report(const std::string& sub, const std::string& what);
    // Throws ContentError for the field being read.
    [[noreturn]] static void Fail(const std::string& what);
    // The path of the field being read: keys joined by '.', list indices as "[i]".
    static std::string Path();

private:
    friend class FieldScope;
    std::string m_Prefix;
    std::vector<std::string>& m_Lines;
    FieldFaults* m_Outer;
};

// How a fault line shows a value of the file: a text quoted, a JSON value in its own notation,
// each cut after MaxShownBytes with the length of the rest noted, so that one line stays
// readable however long the value is.
inline constexpr size_t MaxShownBytes = 80;
std::string Quoted(std::string_view text);
std::string Shown(const nlohmann::json& value);

// Marks a key or list index as being read, for the paths of fault lines.
class FieldScope {
public:
    explicit FieldScope(std::string part);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;
};

// The allowed values of a number field. A value below min becomes `belowUses` when given, else
// min; one above max becomes max; a fraction in a whole-number field is cut to its whole part.
// Each change is one fault line.
template <typename V> struct Range {
    V min;
    V max;
    std::optional<V> belowUses = std::nullopt;
};

// "12", "0.35": numbers as a designer wrote them.
std::string FormatNumber(double value);

// A record must be a JSON object; anything else is a content error.
inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object())
        FieldFaults::Fail(std::string(what) + " must be a JSON object, not " + j.type_name());
}

namespace detail {
template <typename T> struct IsVector : std::false_type {};
template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type {};

// The JSON number as a double, or a content error for any other kind of value.
inline double NumberOf(const nlohmann::json& j) {
    if (!j.is_number())
        FieldFaults::Fail(std::string("expected a number, not ") +
                          (j.is_string() ? "a string" : j.type_name()));
    return j.get<double>();
}

// A number that fits V exactly as a whole number or a finite float; converting anything else
// would be undefined, so it is a content error.
template <typename V> V CheckedNumber(const nlohmann::json& j) {
    const double d = NumberOf(j);
    if constexpr (std::is_integral_v<V>) {
        constexpr double lo = static_cast<double>(std::numeric_limits<V>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<V>::max());
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            const int64_t v = j.get<int64_t>();
            if (v >= static_cast<int64_t>(std::numeric_limits<V>::min()) && static_cast<double>(v) <= hi)
                return static_cast<V>(v);
        } else if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<V>::max()))
                return static_cast<V>(v);
        } else if (d == std::trunc(d) && d >= lo && d < hi + 1.0) {
            return static_cast<V>(d);
        } else if (d != std::trunc(d) && std::isfinite(d)) {
            FieldFaults::Fail(Shown(j) + " is not a whole number");
        }
        FieldFaults::Fail(Shown(j) + " is out of range for a whole number");
    } else {
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max()))
            FieldFaults::Fail(Shown(j) + " is out of range for a number");
        return static_cast<V>(d);
    }
}
} // namespace detail

// Reads a JSON value into field: numbers range-checked, lists element by element, records and
// vectors through their from_json. Throws ContentError for a value of the wrong kind.
template <typename V> void ReadValue(const nlohmann::json& j, V& field) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean())
            FieldFaults::Fail(std::string("expected true or false, not ") + j.type_name());
        field = j.get<bool>();
    } else if constexpr (std::is_arithmetic_v<V>) {
        field = detail::CheckedNumber<V>(j);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string())
            FieldFaults::Fail(std::string("expected a string, not ") + j.type_name());
        field = j.get<std::string>();
    } else if constexpr (detail::IsVector<V>::value) {
        if (!j.is_array())
            FieldFaults::Fail(std::string("expected a list, not ") + j.type_name());
        V list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope index("[" + std::to_string(i) + "]");
            typename V::value_type element{};
            ReadValue(j[i], element);
            list.push_back(std::move(element));
        }
        field = std::move(list);
    } else {
        try {
            j.get_to(field);
        } catch (const nlohmann::json::exception& e) {
            FieldFaults::Fail(e.what());
        }
    }
}

// Reads j[key] into field when the key is present; an absent key keeps the field's default.
// Returns whether the key was present. A value of the wrong kind throws ContentError.
template <typename V> bool ReadField(const nlohmann::json& j, const char* key, V& field) {
    const auto it = j.find(key);
    if (it == j.end())
        return false;
    FieldScope scope(key);
    V value = field; // nested records start from their defaults too
    ReadValue(*it, value);
    field = std::move(value);
    return true;
}

// A number that must lie in range; see Range.
template <typename V> V ApplyRange(const nlohmann::json& j, const Range<V>& range) {
    double d = detail::NumberOf(j);
    if constexpr (std::is_integral_v<V>) {
        if (d != std::trunc(d)) {
            d = std::trunc(d);
            if (d >= static_cast<double>(range.min) && d <= static_cast<double>(range.max))
                FieldFaults::Report(Shown(j) + " is not a whole number; " + FormatNumber(d) + " is used");
        }
    }
    if (d < static_cast<double>(range.min)) {
        const V used = range.belowUses.value_or(range.min);
        FieldFaults::Report(Shown(j) + " is below " + FormatNumber(static_cast<double>(range.min)) + "; " +
                            FormatNumber(static_cast<double>(used)) + " is used");
        return used;
    }
    if (d > static_cast<double>(range.max)) {
        FieldFaults::Report(Shown(j) + " is above " + FormatNumber(static_cast<double>(range.max)) + "; " +
                            FormatNumber(static_cast<double>(range.max)) + " is used");
        return range.max;
    }
    return static_cast<V>(d);
}

template <typename V>
bool ReadField(const nlohmann::json& j, const char* key, V& field, const Range<V>& range) {
    const auto it = j.find(key);
    if (it == j.end())
        return false;
    FieldScope scope(key);
    field = ApplyRange(*it, range);
    return true;
}

// A list of numbers, each in range.
template <typename V>
bool ReadField(const nlohmann::json& j, const char* key, std::vector<V>& field, const Range<V>& range) {
    const auto it = j.find(key);
    if (it == j.end())
        return false;
    FieldScope scope(key);
    if (!it->is_array())
        FieldFaults::Fail(std::string("expected a list, not ") + it->type_name());
    std::vector<V> list;
    for (size_t i = 0; i < it->size(); ++i) {
        FieldScope index("[" + std::to_string(i) + "]");
        list.push_back(ApplyRange((*it)[i], range));
    }
    field = std::move(list);
    return true;
}

// Keyed records whose lookups take the first match: later records with the same GetKey() are
// dropped, one line each ("<file>: <kind> "<key>": <keyField>: defined more than once; ...").
template <typename T>
void DropLaterDuplicates(std::vector<T>& entries, const std::string& file, const char* kind,
                         const char* keyField, std::vector<std::string>& faults) {
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (entries[k].GetKey() != entries[i].GetKey())
                continue;
            faults.push_back(file + ": " + kind + " \"" + entries[i].GetKey() + "\": " + keyField +
                             ": defined more than once; the first one is used");
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            break;
        }
    }
}

} // namespace pz::DTO

// Vectors are objects with keys x, y (and z); absent components stay 0.
namespace nlohmann {
template <> struct adl_serializer<pz::Vector2> {
    static void from_json(const json& j, pz::Vector2& v) {
        pz::DTO::RequireObject(j, "a 2D vector");
        pz::DTO::ReadField(j, "x", v.x);
        pz::DTO::ReadField(j, "y", v.y);
    }
    static void to_json(json& j, const pz::Vector2& v) { j = json{{"x", v.x}, {"y", v.y}}; }
};
template <> struct adl_serializer<pz::Vector3> {
    static void from_json(const json& j, pz::Vector3& v) {
        pz::DTO::RequireObject(j, "a 3D vector");
        pz::DTO::ReadField(j, "x", v.x);
        pz::DTO::ReadField(j, "y", v.y);
        pz::DTO::ReadField(j, "z", v.z);
    }
    static void to_json(json& j, const pz::Vector3& v) { j = json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};
template <> struct adl_serializer<pz::Vector3Int> {
    static void from_json(const json& j, pz::Vector3Int& v) {
        pz::DTO::RequireObject(j, "an integer 3D vector");
        pz::DTO::ReadField(j, "x", v.x);
        pz::DTO::ReadField(j, "y", v.y);
        pz::DTO::ReadField(j, "z", v.z);
    }
    static void to_json(json& j, const pz::Vector3Int& v) { j = json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};
} // namespace nlohmann
