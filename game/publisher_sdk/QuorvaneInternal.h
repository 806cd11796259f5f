#pragma once

namespace pz {
class InternalAnalyticsManager;
}

namespace pz::Quorvane {

class GameInfos;
class QuorvaneCustomConstants;
namespace Internal {
class AdvertisementManager;
class CrossPromoManager;
} // namespace Internal

// The registry the SDK's managers share, built on first use: the internal analytics manager,
// the internal advertisement manager with its mediation back end, and the configuration. Main
// thread.
class QuorvaneInternal {
public:
    static constexpr const char* SettingsPath = "QuorvaneSettings";
    static constexpr const char* ConstantsPath = "QuorvaneConstants";

    // The "QuorvaneSettings" resource of the running engine, or null (said once) when missing.
    static const GameInfos* ConfigurationObject();
    // The "QuorvaneConstants" resource, or the initial values when missing.
    static const QuorvaneCustomConstants& ConfigurationConstants();
    static Internal::AdvertisementManager& Advertisement();
    static InternalAnalyticsManager& Analytics();
    static Internal::CrossPromoManager* CrossPromo();
    static void SetCrossPromo(Internal::CrossPromoManager* manager);

    // Forgets the registry (tests, a new engine).
    static void Reset();
};

} // namespace pz::Quorvane
