#pragma once

#include <string>

namespace pz {

// The analytics facade: design events and level progression. Every operation is a no-op until
// the launcher sets Initialized. Main thread only.
class GA {
public:
    static bool Initialized;

    static void DesignEvent(const std::string& s);
    static void DesignEvent(const std::string& s, float param);
    static void StartProgression(const std::string& levelName);
    static void CompleteProgression(const std::string& levelName, int score);
    static void FailProgression(const std::string& levelName, int score);
    static void EarnMoney(const std::string& levelName, int earnedValue, int totalValue);
    // The remote configuration string for a key (empty when there is none); needs no launcher.
    static std::string GetRemoteConfigValue(const std::string& key);
    // Level number as at least four digits ("0007").
    static std::string FormatLevel(int level);
};

} // namespace pz
