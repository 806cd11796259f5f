/*
 * Passes the game's analytics calls to GameAnalyticsService as ad, design or progression events.
 * Level, custom, launch and consent events pass only while m_IsInitialized is set, and are
 * dropped, not queued, otherwise. The two launch events also read and update counters in
 * Preferences, so what they send depends on earlier runs.
 */
#include "game/publisher_sdk/GameAnalyticsManager.h"

#include "engine/core/Preferences.h"
#include "engine/services/GameAnalyticsService.h"

namespace pz {

void GameAnalyticsManager::Initialize() {
    if (m_IsInitialized)
        return;
    GameAnalyticsService::Initialize();
    m_IsInitialized = true;
}

// Clearing the flag lets a later Initialize get past its guard and start the service again.
void GameAnalyticsManager::Stop() {
    GameAnalyticsService::Stop();
    m_IsInitialized = false;
}

void GameAnalyticsManager::InterstitialShowed(const std::string&) {
    GameAnalyticsService::AdEvent("show", "interstitial", "default", "default");
}

void GameAnalyticsManager::RewardVideoValidated(const std::string&) {
    GameAnalyticsService::AdEvent("show", "rewarded_video", "default", "default");
}

void GameAnalyticsManager::BannerLoaded(const std::string&) {
    GameAnalyticsService::AdEvent("show", "banner", "default", "default");
}

void GameAnalyticsManager::ApplicationInstalled() {
    if (!m_IsInitialized)
        return;
    // A missing key reads as 1, meaning not yet reported. The 0 is stored only after the event is
    // sent, so a call made before initialisation leaves the first launch to be reported by a later
    // one.
    if (Preferences::GetInt(FirstLaunchKey, 1) != 1)
        return;
    GameAnalyticsService::DesignEvent("FirstAppLaunch");
    Preferences::SetInt(FirstLaunchKey, 0);
}

void GameAnalyticsManager::ApplicationSession() {
    if (!m_IsInitialized)
        return;
    // With nothing stored this gives 0 + 1 = 1, and the next counted call sends 2. Calls made
    // while not initialised return above and leave the count unchanged.
    const int session = Preferences::GetInt(SessionCountKey, 0) + 1;
    GameAnalyticsService::DesignEvent("AppLaunch", static_cast<float>(session));
    Preferences::SetInt(SessionCountKey, session);
}

void GameAnalyticsManager::SendAttResult(const std::string& eventName) {
    // Only the exact text "true" sends 1; anything else, including "True" or an empty string,
    // sends 0.
    if (m_IsInitialized)
        GameAnalyticsService::DesignEvent("att_optin", eventName == "true" ? 1.0f : 0.0f);
}

void GameAnalyticsManager::LevelStarted(const std::string& levelName) {
    if (m_IsInitialized)
        GameAnalyticsService::ProgressionEvent("start", levelName);
}

void GameAnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    if (m_IsInitialized)
        GameAnalyticsService::ProgressionEvent("complete", levelName, score);
}

void GameAnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    if (m_IsInitialized)
        GameAnalyticsService::ProgressionEvent("fail", levelName, score);
}

void GameAnalyticsManager::CustomEvent(const std::string& eventName) {
    if (m_IsInitialized)
        GameAnalyticsService::DesignEvent(eventName);
}

void GameAnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (m_IsInitialized)
        GameAnalyticsService::DesignEvent(eventName, eventValue);
}

std::string GameAnalyticsManager::GetRemoteConfigValue(const std::string& key) {
    return GameAnalyticsService::GetRemoteConfigValue(key);
}

} // namespace pz
