#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pz {

// The game-analytics service's remote configuration: a string per key, empty when the service
// has none. On the desktop the values come from a JSON file (--remote-config FILE) holding an
// object of key to string or number; without one every key reads empty. Every lookup is
// recorded in the event log as type "services". Main thread only.
class RemoteConfig {
public:
    // Replaces the values with those of the file; on a missing, unreadable (a FIFO, a device)
    // or malformed file keeps no values and returns false, with the reason in `error`, else in
    // one logged error.
    static bool LoadFromFile(const std::string& path, std::string* error = nullptr);
    // As LoadFromFile, from text; `source` names it in messages.
    static bool LoadFromString(std::string_view text, const std::string& source,
                               std::string* error = nullptr);
    static void SetValue(const std::string& key, std::string value);
    static void Clear();

    // The value for key, or an empty string.
    static std::string GetRemoteConfigValue(const std::string& key);

private:
    static std::map<std::string, std::string, std::less<>> s_Values;
};

} // namespace pz
