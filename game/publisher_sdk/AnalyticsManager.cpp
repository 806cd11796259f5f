#include "game/publisher_sdk/AnalyticsManager.h"

namespace pz {

// Placeholder until the analytics back ends exist: every call is dropped.
void InternalAnalyticsManager::Initialize() {}
void InternalAnalyticsManager::InterstitialShowed(const std::string&) {}
void InternalAnalyticsManager::RewardVideoValidated(const std::string&) {}
void InternalAnalyticsManager::BannerLoaded(const std::string&) {}
void InternalAnalyticsManager::ApplicationInstalled() {}
void InternalAnalyticsManager::ApplicationSession() {}
void InternalAnalyticsManager::SendAttResult(const std::string&) {}
void InternalAnalyticsManager::LevelStarted(const std::string&) {}
void InternalAnalyticsManager::LevelPassed(const std::string&, int) {}
void InternalAnalyticsManager::LevelFailed(const std::string&, int) {}
void InternalAnalyticsManager::CustomEvent(const std::string&) {}
void InternalAnalyticsManager::CustomEvent(const std::string&, float) {}

void AnalyticsManager::Initialize() {}
void AnalyticsManager::LevelStarted(const std::string&) {}
void AnalyticsManager::LevelPassed(const std::string&, int) {}
void AnalyticsManager::LevelFailed(const std::string&, int) {}
void AnalyticsManager::CustomEvent(const std::string&) {}
void AnalyticsManager::CustomEvent(const std::string&, float) {}

} // namespace pz
