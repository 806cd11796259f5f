#pragma once

#include "game/publisher_sdk/IAnalyticsManager.h"

namespace pz {

// The game-analytics back end. Until it is initialised it sends nothing except the three ad
// impressions, which the service itself drops before it starts. Keeps the launch counters in
// the preference store ("FirstLaunch", "SessionCount").
class GameAnalyticsManager final : public IAnalyticsManager {
public:
    static constexpr const char* FirstLaunchKey = "FirstLaunch";
    static constexpr const char* SessionCountKey = "SessionCount";

    bool IsInitialized() const override { return m_IsInitialized; }
    void SetInitialized(bool initialized) override { m_IsInitialized = initialized; }
    void Initialize() override;
    void Stop() override;
    void InterstitialShowed(const std::string& impressionData) override;
    void RewardVideoValidated(const std::string& impressionData) override;
    void BannerLoaded(const std::string& impressionData) override;
    // "FirstAppLaunch" once over the life of the preference store.
    void ApplicationInstalled() override;
    // "AppLaunch" with the launch number, counted in the preference store.
    void ApplicationSession() override;
    void SendAttResult(const std::string& eventName) override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

    // The remote configuration string for a key, empty when the service has none.
    static std::string GetRemoteConfigValue(const std::string& key);

private:
    bool m_IsInitialized = false;
};

} // namespace pz
