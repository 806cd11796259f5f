#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pz::Quorvane {

// Reads the SDK's configuration records from JSON. Each value may be replaced from the
// environment: QUORVANE_ followed by its path in capitals with dots as underscores
// (QUORVANE_ANDROIDCONFIGURATION_MEDIATIONAPPID), so keys and tokens need not live in content.
// A bad value keeps the field's initial value and says so in one warning naming source and key.
class ConfigReader {
public:
    ConfigReader(std::string_view text, std::string source);
    // False when the text is not a JSON object (one error said).
    bool Valid() const { return m_Valid; }

    // Reads within `node` (an object of the root), its keys named with `prefix`.
    class Scope {
    public:
        Scope(ConfigReader& reader, const nlohmann::json& node, std::string prefix);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ConfigReader& m_Reader;
        const nlohmann::json* m_Node;
        std::string m_Prefix;
    };

    void String(const char* key, std::string& out, bool required = true);
    void Int(const char* key, int& out, bool required = true, int minimum = INT32_MIN);
    void Float(const char* key, float& out, bool required = true);
    void Bool(const char* key, bool& out, bool required = true);
    void StringList(const char* key, std::vector<std::string>& out, bool required = true);
    // The object under key in the current node (an empty object, with a warning, when missing).
    const nlohmann::json& Object(const char* key);

private:
    const nlohmann::json* Find(const char* key, bool required, const char* expected);
    void Warn(const char* key, const std::string& why, const std::string& kept);
    std::string EnvName(const char* key) const;

    std::string m_Source;
    nlohmann::json m_Root;
    const nlohmann::json* m_Node = nullptr;
    std::string m_Prefix;
    bool m_Valid = false;
};

} // namespace pz::Quorvane
