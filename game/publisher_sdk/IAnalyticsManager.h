#pragma once

#include <string>

namespace pz {

// One analytics back end (the game-analytics service, the attribution service). The internal
// analytics manager calls every operation on each back end in list order. Main thread only.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetInitialized(bool initialized) = 0;
    virtual void Initialize() = 0;
    // Stops sending (the player withdrew consent) and reads as not initialised; the next
    // Initialize starts it again.
    virtual void Stop() = 0;
    virtual void InterstitialShowed(const std::string& impressionData) = 0;
    virtual void RewardVideoValidated(const std::string& impressionData) = 0;
    virtual void BannerLoaded(const std::string& impressionData) = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    virtual void SendAttResult(const std::string& eventName) = 0;
    virtual void LevelStarted(const std::string& levelName) = 0;
    virtual void LevelPassed(const std::string& levelName, int score) = 0;
    virtual void LevelFailed(const std::string& levelName, int score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
};

} // namespace pz
