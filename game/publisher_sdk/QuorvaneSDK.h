#pragma once

#include "engine/core/Component.h"

namespace pz {
class AnalyticsManager;
}

namespace pz::Quorvane {

class AdvertisementManager;
class CrossPromoManager;

// The publisher SDK's facade: one component, kept across scene loads, with the three public
// managers. When created it adds them (cross-promotion, advertisement, analytics, in that
// order), then initialises cross-promotion and consent, and once that reports done the
// advertisement manager, then analytics (which start only with consent). Main thread.
class QuorvaneSDK final : public Component {
public:
    static constexpr const char* ObjectName = "QuorvaneSDK";

    static QuorvaneSDK* Instance();
    static AdvertisementManager* Advertisement();
    static AnalyticsManager* Analytics();
    static CrossPromoManager* CrossPromo();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

// The SDK's own start-up step, run once when the application starts: the objects "Appsflyer",
// "QuorvaneSDK" and "GameAnalytics", kept across scene loads (and, before them, the views the
// desktop library draws through, the template "QuorvaneViews" when content has one). Does
// nothing when an object named "QuorvaneSDK" exists.
class SDKSetup {
public:
    static constexpr const char* ViewsTemplate = "QuorvaneViews";
    static void SetupSDK();
};

} // namespace pz::Quorvane
