/*
 * Keeps one process-wide table of string settings, filled from JSON text or one key at a time, and
 * answers lookups from it. Loading a file only reads the text and hands it on to the string
 * loader, which does the parsing and filling. A load replaces the whole table, so values set by
 * hand must be set after it.
 */
#include "engine/services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace pz {

std::map<std::string, std::string, std::less<>> RemoteConfig::s_Values;

namespace {
// Reports to the caller's string or to the log, not both; the constant false lets callers return
// the call itself.
bool Fail(const std::string& why, std::string* error) {
    if (error)
        *error = why;
    else
        Log::Error("RemoteConfig: " + why + "; no remote values are set.");
    return false;
}
} // namespace

bool RemoteConfig::LoadFromFile(const std::string& path, std::string* error) {
    std::string readError;
    const auto text = FileUtil::ReadAll(path, &readError);
    if (!text) {
        // The string loader, which otherwise does the clearing, is not reached on this path.
        s_Values.clear();
        return Fail(readError, error);
    }
    return LoadFromString(*text, path, error);
}

bool RemoteConfig::LoadFromString(std::string_view text, const std::string& source, std::string* error) {
    s_Values.clear();
    std::string why;
    const auto parsed = JsonReader::Parse(text, &why);
    if (!parsed)
        return Fail("'" + source + "' is not valid JSON (" + why + ")", error);
    const nlohmann::json& root = *parsed;
    if (!root.is_object())
        return Fail("'" + source + "' must hold a JSON object of key to value", error);
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            s_Values[key] = value.get<std::string>();
        else if (value.is_number())
            s_Values[key] = value.dump(); // integers stay integers ("45"), decimals keep their point
        else
            Log::Warning("RemoteConfig: '" + source + "': value of \"" + key + "\" is " + value.type_name() +
                         ", not a string or number; ignored.");
    }
    // Skipped entries do not fail the load.
    return true;
}

void RemoteConfig::SetValue(const std::string& key, std::string value) {
    s_Values[key] = std::move(value);
}

void RemoteConfig::Clear() {
    s_Values.clear();
}

std::string RemoteConfig::GetRemoteConfigValue(const std::string& key) {
    // Unlike operator[], find adds no empty entry for an unknown key.
    const auto it = s_Values.find(key);
    std::string value = it == s_Values.end() ? std::string() : it->second;
    if (EventLog::IsOpen()) // the record is built only for a log that takes it
        EventLog::Write(
            "services",
            {{"service", "analytics"}, {"request", "remote_config"}, {"key", key}, {"value", value}});
    return value;
}

} // namespace pz
