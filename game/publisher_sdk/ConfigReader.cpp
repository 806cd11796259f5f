/*
 * Reads typed settings from one parsed JSON object into fields the caller has already filled with
 * initial values. Lookups use m_Node, the current object, and m_Prefix, the path put before a key
 * in warnings and environment names; a Scope points both at a nested object and restores them when
 * it ends. An absent key or a value of the wrong type leaves the field as it was, so callers need
 * no error handling.
 */
#include "game/publisher_sdk/ConfigReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace pz::Quorvane {
namespace {
// Lives as long as the program, so a Scope can keep pointing at it after Object returns it.
const nlohmann::json kEmptyObject = nlohmann::json::object();
} // namespace

ConfigReader::ConfigReader(std::string_view text, std::string source) : m_Source(std::move(source)) {
    std::string error;
    auto parsed = JsonReader::Parse(text, &error);
    m_Valid = parsed && parsed->is_object();
    if (m_Valid)
        m_Root = std::move(*parsed);
    if (!m_Valid) {
        Log::Error("QuorvaneSDK > " + m_Source + " is not a JSON object" +
                   (parsed ? "" : " (" + error + ")") + "; every setting keeps its initial value.");
        m_Root = nlohmann::json::object();
    }
    m_Node = &m_Root;
}

// The old node and prefix are saved before the body replaces them, so scopes nest and must end in
// reverse order. The node must outlive the scope. The new prefix is not appended to the old one:
// it has to hold the full path with its closing dot.
ConfigReader::Scope::Scope(ConfigReader& reader, const nlohmann::json& node, std::string prefix)
    : m_Reader(reader), m_Node(reader.m_Node), m_Prefix(reader.m_Prefix) {
    reader.m_Node = &node;
    reader.m_Prefix = std::move(prefix);
}

ConfigReader::Scope::~Scope() {
    m_Reader.m_Node = m_Node;
    m_Reader.m_Prefix = m_Prefix;
}

std::string ConfigReader::EnvName(const char* key) const {
    std::string name = "QUORVANE_";
    // With prefix "Ads." and key "Id" the result is QUORVANE_ADS_ID. The cast to unsigned char is
    // needed because toupper is undefined for other negative values.
    for (char c : m_Prefix + key)
        name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void ConfigReader::Warn(const char* key, const std::string& why, const std::string& kept) {
    Log::Warning("QuorvaneSDK > " + m_Source + ": " + m_Prefix + key + " " + why + "; using " + kept + ".");
}

// Gives null for an absent key only; a JSON null is found and then fails the caller's type check.
const nlohmann::json* ConfigReader::Find(const char* key, bool required, const char* expected) {
    const auto it = m_Node->find(key);
    if (it == m_Node->end()) {
        if (required)
            Warn(key, "is missing", "the initial value");
        return nullptr;
    }
    (void)expected;
    return &*it;
}

void ConfigReader::String(const char* key, std::string& out, bool required) {
    // A non-empty variable wins before the JSON is looked at, so a missing or mistyped key gives
    // no warning then.
    if (const char* env = std::getenv(EnvName(key).c_str()); env && *env) {
        out = env;
        return;
    }
    const nlohmann::json* v = Find(key, required, "a string");
    if (!v)
        return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        Warn(key, "is " + std::string(v->type_name()) + ", not a string", "\"" + out + "\"");
}

void ConfigReader::Int(const char* key, int& out, bool required, int minimum) {
    const nlohmann::json* v = Find(key, required, "an integer");
    if (!v)
        return;
    // With minimum 1, 0 is refused, and so are 2147483648, which is above INT32_MAX, and 3.0,
    // which the library stores as a float.
    if (v->is_number_integer() && v->get<long long>() >= minimum && v->get<long long>() <= INT32_MAX)
        out = v->get<int>();
    else
        Warn(key, "is " + v->dump() + ", not a whole number from " + std::to_string(minimum),
             std::to_string(out));
}

void ConfigReader::Float(const char* key, float& out, bool required) {
    const nlohmann::json* v = Find(key, required, "a number");
    if (!v)
        return;
    if (v->is_number() && std::isfinite(v->get<double>()))
        out = v->get<float>();
    else
        Warn(key, "is " + v->dump() + ", not a number", std::to_string(out));
}

void ConfigReader::Bool(const char* key, bool& out, bool required) {
    const nlohmann::json* v = Find(key, required, "true or false");
    if (!v)
        return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Warn(key, "is " + std::string(v->type_name()) + ", not true or false", out ? "true" : "false");
}

void ConfigReader::StringList(const char* key, std::vector<std::string>& out, bool required) {
    const nlohmann::json* v = Find(key, required, "a list of strings");
    if (!v)
        return;
    if (v->is_array() &&
        std::all_of(v->begin(), v->end(), [](const nlohmann::json& e) { return e.is_string(); }))
        out = v->get<std::vector<std::string>>();
    else
        Warn(key, "is not a list of strings", "an empty list");
}

// A missing object warns here once; required keys then read from the empty result warn again one
// by one.
const nlohmann::json& ConfigReader::Object(const char* key) {
    const auto it = m_Node->find(key);
    if (it != m_Node->end() && it->is_object())
        return *it;
    Warn(key, it == m_Node->end() ? "is missing" : "is not an object", "initial values for all of it");
    return kEmptyObject;
}

} // namespace pz::Quorvane
