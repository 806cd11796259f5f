#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/RepeatedLog.h"
#include "game/publisher_sdk/IAnalyticsManager.h"

namespace pz {

// The attribution back end, on the SDK's "Appsflyer" object: install, session, ad-impression
// and tracking-consent events go to the attribution service; level and design events are not
// its business.
class AppsFlyerManager final : public Component, public IAnalyticsManager {
public:
    // The keys from the SDK configuration, given before Initialize: the platform's developer key
    // and application id, and the constants' custom key, which wins when it is not empty.
    // Without a configuration the key kept from before is used.
    void Configure(const std::string& apiKey, const std::string& appId, const std::string& customKey = {});
    const std::string& DeveloperKey() const { return m_AppsFlyerKey; }

    bool IsInitialized() const override { return m_IsInitialized; }
    void SetInitialized(bool initialized) override { m_IsInitialized = initialized; }
    void Initialize() override;
    void Stop() override;
    void InterstitialShowed(const std::string& impressionData) override;
    void RewardVideoValidated(const std::string& impressionData) override;
    void BannerLoaded(const std::string& impressionData) override;
    // "af_app_install" at every start: the service itself tells a first install apart.
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    void SendAttResult(const std::string& eventName) override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

private:
    // Said once per run (the component lives as long as the SDK), not once per level event.
    void NotImplemented();

    void AdWatched(const char* placement, const std::string& impressionData);

    bool m_HasConfiguration = false;
    std::string m_ConfiguredKey;
    std::string m_ConfiguredAppId;
    std::string m_AppsFlyerKey;
    std::string m_IosAppId;
    bool m_IsInitialized = false;
    RepeatedLog m_NotImplemented{LogLevel::Info, 1};
};

} // namespace pz
