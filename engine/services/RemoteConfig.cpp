#include "engine/services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace pz {

std::map<std::string, std::string, std::less<>> RemoteConfig::s_Values;

bool RemoteConfig::LoadFromFile(const std::string& path) {
    const auto text = FileUtil::ReadAll(path);
    if (!text) {
        s_Values.clear();
        Log::Error("RemoteConfig: cannot read '" + path + "'; no remote values are set.");
        return false;
    }
    return LoadFromString(*text, path);
}

bool RemoteConfig::LoadFromString(std::string_view text, const std::string& source) {
    s_Values.clear();
    std::string error;
    const auto parsed = JsonReader::Parse(text, &error);
    if (!parsed) {
        Log::Error("RemoteConfig: '" + source + "' is not valid JSON (" + error +
                   "); no remote values are set.");
        return false;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        Log::Error("RemoteConfig: '" + source +
                   "' must hold a JSON object of key to value; no remote values are set.");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            s_Values[key] = value.get<std::string>();
        else if (value.is_number())
            s_Values[key] = value.dump(); // integers stay integers ("45"), decimals keep their point
        else
            Log::Warning("RemoteConfig: '" + source + "': value of \"" + key + "\" is " + value.type_name() +
                         ", not a string or number; ignored.");
    }
    return true;
}

void RemoteConfig::SetValue(const std::string& key, std::string value) {
    s_Values[key] = std::move(value);
}

void RemoteConfig::Clear() {
    s_Values.clear();
}

std::string RemoteConfig::GetRemoteConfigValue(const std::string& key) {
    const auto it = s_Values.find(key);
    std::string value = it == s_Values.end() ? std::string() : it->second;
    EventLog::Write("services",
                    {{"service", "analytics"}, {"request", "remote_config"}, {"key", key}, {"value", value}});
    return value;
}

} // namespace pz
