/*
 * Builds a GameInfos from JSON text with a single ConfigReader. The common keys are read first,
 * then ReadPlatform fills the Android and iOS configurations from two nested objects that use the
 * same key names. The manifest, Gradle, package and adapter lists are not read here and stay
 * empty.
 */
#include "game/publisher_sdk/GameInfos.h"

#include "game/publisher_sdk/ConfigReader.h"

namespace pz::Quorvane {
namespace {

void ReadPlatform(ConfigReader& r, const nlohmann::json& node, const std::string& prefix,
                  GameConfiguration& c) {
    // As a named local the scope lasts until the function returns and so covers every read below;
    // a temporary would end on this line.
    const ConfigReader::Scope scope(r, node, prefix);
    r.String("FacebookAppId", c.FacebookAppId);
    r.String("GameAnalyticsGameKey", c.GameAnalyticsGameKey);
    r.String("GameAnalyticsSecretKey", c.GameAnalyticsSecretKey);
    r.String("MediationAppId", c.MediationAppId);
    r.String("MediationName", c.MediationName);
    r.String("AdMobAppId", c.AdMobAppId);
    r.String("RewardedVideoId", c.RewardedVideoId);
    r.String("InterstitialId", c.InterstitialId);
    r.String("BannerId", c.BannerId);
    r.String("AppsflyerApiKey", c.AppsflyerApiKey);
    r.String("AppsFlyerAppid", c.AppsFlyerAppid);
    r.String("CrossPromotionBundle", c.CrossPromotionBundle);
}

} // namespace

std::unique_ptr<GameInfos> GameInfos::FromJson(std::string_view text, const std::string& source) {
    auto infos = std::make_unique<GameInfos>();
    ConfigReader r(text, source);
    // The result is never null: unusable text gives an object with its initial values, such as a
    // BannerHeight of 180.
    if (!r.Valid())
        return infos;
    r.String("StudioName", infos->StudioName);
    r.String("GameName", infos->GameName);
    r.Float("BannerHeight", infos->BannerHeight);
    r.Int("GameState", infos->GameState, /*required=*/false);
    r.StringList("SKAdNetworksId", infos->SKAdNetworksId, /*required=*/false);
    ReadPlatform(r, r.Object("AndroidConfiguration"), "AndroidConfiguration.", infos->AndroidConfiguration);
    ReadPlatform(r, r.Object("IosConfiguration"), "IosConfiguration.", infos->IosConfiguration);
    return infos;
}

} // namespace pz::Quorvane
