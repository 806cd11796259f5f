#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace pz::Quorvane {

enum class ConfigType { Ios = 0, Android = 1 };

// One platform's identifiers; all configured per game.
struct GameConfiguration {
    struct ConfigurationRelated {
        int ManifestType = 0;
        std::string Name;
        std::string Value;
    };
    // Package lists for the build tooling; the running game does not read them.
    struct SDKVersion {
        enum class SDKType { Main = 1, Mediation = 2, Analytics = 3, Misc = 4 };
        std::string Version, Name, Extension, Changelog;
        short ToolVersionId = 0;
        SDKType Type = SDKType::Misc;
        std::vector<std::string> PluginPaths, FilesToDelete;
    };
    struct MediationAdapter {
        std::string PodInfo, AndroidPackagesInfos;
    };

    std::string FacebookAppId;
    std::string GameAnalyticsGameKey, GameAnalyticsSecretKey;
    std::string MediationAppId, MediationName, AdMobAppId;
    std::string RewardedVideoId, InterstitialId, BannerId;
    std::string AppsflyerApiKey, AppsFlyerAppid;
    std::string CrossPromotionBundle;
    std::vector<ConfigurationRelated> AndroidManifestValues, GradleValues;
    std::vector<SDKVersion> SdkList;
    std::vector<MediationAdapter> MediationAdapters;
};

// The game's SDK configuration (the resource "QuorvaneSettings").
class GameInfos final : public Asset {
public:
    struct VersionRange {
        std::string Min, Max;
    };

    std::string StudioName, GameName;
    GameConfiguration IosConfiguration, AndroidConfiguration;
    std::vector<std::string> SKAdNetworksId;
    std::vector<VersionRange> UnRecommendedEngineVersions;
    float BannerHeight = 180.0f;
    int GameState = 0;

    // The configuration of the platform the game runs as: the desktop build stands in for the
    // Android one.
    const GameConfiguration& GetConfigurationForCurrentPlatform() const { return AndroidConfiguration; }

    // Reads a configuration from JSON text (`source` names it in messages). A key that is
    // missing or of the wrong type keeps its initial value with one warning naming it; text that
    // is not a JSON object gives one error and a configuration of initial values.
    static std::unique_ptr<GameInfos> FromJson(std::string_view text, const std::string& source);
};

} // namespace pz::Quorvane
