#pragma once

#include <string>

#include "engine/core/Component.h"

namespace pz {

// Fans each analytics call out to every analytics back end, in list order. Held by the SDK's
// internal registry; the public manager below forwards to it.
class InternalAnalyticsManager {
public:
    void Initialize();
    void InterstitialShowed(const std::string& impressionData);
    void RewardVideoValidated(const std::string& impressionData);
    void BannerLoaded(const std::string& impressionData);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(const std::string& eventName);
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
};

// The analytics manager the game sees, on the SDK object.
class AnalyticsManager final : public Component {
public:
    // Starts the analytics back ends when the player has given consent.
    void Initialize();
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
};

} // namespace pz
