/*
 * Turns the analytics calls that concern attribution into named events for AttributionService.
 * Configure only stores the keys; Initialize puts them in use, starts the service and marks the
 * back end running, so Configure has to come first. The three ad calls share AdWatched and differ
 * in the placement they send, while level and custom events end in one shared notice.
 */
#include "game/publisher_sdk/AppsFlyerManager.h"

#include "engine/core/Log.h"
#include "engine/services/AttributionService.h"

namespace pz {

void AppsFlyerManager::Configure(const std::string& apiKey, const std::string& appId,
                                 const std::string& customKey) {
    m_HasConfiguration = true;
    m_ConfiguredKey = customKey.empty() ? apiKey : customKey;
    m_ConfiguredAppId = appId;
}

void AppsFlyerManager::Initialize() {
    if (m_HasConfiguration) {
        m_AppsFlyerKey = m_ConfiguredKey;
        m_IosAppId = m_ConfiguredAppId;
    }
    // The service is told no application id: that id is only for the other platform's store.
    AttributionService::Initialize(m_AppsFlyerKey);
    AttributionService::Start();
    m_IsInitialized = true;
}

void AppsFlyerManager::Stop() {
    AttributionService::Stop();
    // Clearing this lets InternalAnalyticsManager::Initialize start the back end again; it passes
    // over one that still reports itself initialized.
    m_IsInitialized = false;
}

void AppsFlyerManager::AdWatched(const char* placement, const std::string& impressionData) {
    AttributionService::Params params = {{"af_placement", placement}};
    // Empty data leaves the key out instead of sending a blank: RewardVideoValidated("") sends
    // af_placement REWARD_VIDEO and nothing else.
    if (!impressionData.empty())
        params["af_revenue"] = impressionData;
    AttributionService::SendEvent("af_ads_watched", params);
}

void AppsFlyerManager::InterstitialShowed(const std::string& impressionData) {
    AdWatched("INTERSTITIAL", impressionData);
}

void AppsFlyerManager::RewardVideoValidated(const std::string& impressionData) {
    AdWatched("REWARD_VIDEO", impressionData);
}

void AppsFlyerManager::BannerLoaded(const std::string& impressionData) {
    AdWatched("BANNER", impressionData);
}

void AppsFlyerManager::ApplicationInstalled() {
    AttributionService::SendEvent("af_app_install", {{"af_install", ""}});
}

void AppsFlyerManager::ApplicationSession() {
    AttributionService::SendEvent("af_app_session", {{"af_session", ""}});
}

void AppsFlyerManager::SendAttResult(const std::string& eventName) {
    Log::Info("Send ATT result to Appsflyer");
    AttributionService::SendEvent("af_optin_att", {{"af_value", eventName}});
}

void AppsFlyerManager::NotImplemented() {
    m_NotImplemented.Write("Not implemented in AppsFlyer");
}

// The fan-out calls each live back end for level events, so this one has to accept them even
// though it sends nothing.
void AppsFlyerManager::LevelStarted(const std::string&) {
    NotImplemented();
}

void AppsFlyerManager::LevelPassed(const std::string&, int) {
    NotImplemented();
}

void AppsFlyerManager::LevelFailed(const std::string&, int) {
    NotImplemented();
}

void AppsFlyerManager::CustomEvent(const std::string&) {
    NotImplemented();
}

void AppsFlyerManager::CustomEvent(const std::string&, float) {
    NotImplemented();
}

} // namespace pz
