#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace pz::DTO {

// A content value that does not fit its field; the loader turns it into one log line.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads j[key] into field when the key is present; an absent key keeps the field's default.
// A value of the wrong type throws ContentError naming the key.
template <typename V> void ReadField(const nlohmann::json& j, const char* key, V& field) {
    const auto it = j.find(key);
    if (it == j.end())
        return;
    try {
        V value = field; // nested records start from their defaults too
        it->get_to(value);
        field = std::move(value);
    } catch (const ContentError& e) {
        throw ContentError(std::string(key) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(std::string(key) + ": " + e.what());
    }
}

// A record must be a JSON object; anything else is a content error.
inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object())
        throw ContentError(std::string(what) + " must be a JSON object, not " + j.type_name());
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
