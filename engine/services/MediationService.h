#pragma once

#include <string>

#include "engine/core/Event.h"

namespace pz {

// A local stand-in for an ad-mediation service, serving the house-ad inventory (HouseAds) through
// the operations a mediation library offers: start with an application id and a consent flag,
// request, availability and show for interstitial and rewarded placements, banner show and
// destroy, a test suite, and one listener per ad format that hears every notification with its
// impression data. Fill and the ads' behaviour come from the house-ad remote values; pacing (the
// least real time between the end of one full-screen ad and the next show) from
// "mediation_pacing_seconds" and the impression's net payout from "mediation_net_payout". Every
// request is written to the event log (type "ads", source "mediation"). Main thread only.
class MediationService {
public:
    struct ImpressionData {
        std::string placement;
        std::string netPayout; // as text, as the service reports it
        std::string network = "house";
    };
    class InterstitialListener {
    public:
        virtual ~InterstitialListener() = default;
        virtual void OnShow(const std::string& /*placement*/, const ImpressionData& /*impression*/) {}
        virtual void OnClick(const std::string& /*placement*/) {}
        virtual void OnHide(const std::string& /*placement*/) {}
        virtual void OnShowFailure(const std::string& /*placement*/, const ImpressionData& /*impression*/) {}
        virtual void OnAvailable(const std::string& /*placement*/) {}
        virtual void OnUnavailable(const std::string& /*placement*/) {}
        virtual void OnRequestStart(const std::string& /*placement*/) {}
    };
    class RewardedListener : public InterstitialListener {
    public:
        virtual void OnCompletion(const std::string& /*placement*/, bool /*userRewarded*/) {}
    };
    class BannerListener {
    public:
        virtual ~BannerListener() = default;
        virtual void OnError(const std::string& /*placement*/, const std::string& /*error*/) {}
        virtual void OnLoad(const std::string& /*placement*/) {}
        virtual void OnShow(const std::string& /*placement*/, const ImpressionData& /*impression*/) {}
        virtual void OnClick(const std::string& /*placement*/) {}
        virtual void OnRequestStart(const std::string& /*placement*/) {}
    };

    // Brings the house inventory up from the remote values (once per process; later calls do
    // nothing). Start does it too if nobody did.
    static void PrepareInventory();
    // Starts the service; a second start only logs.
    static void Start(const std::string& appId);
    static bool Started();
    static void SetConsent(bool consent);
    static bool Consent();

    // Listeners are not owned; null removes one.
    static void SetInterstitialListener(InterstitialListener* listener);
    static void SetRewardedListener(RewardedListener* listener);
    static void SetBannerListener(BannerListener* listener);

    static void RequestInterstitial(const std::string& placement);
    static void RequestRewarded(const std::string& placement);
    static bool IsInterstitialAvailable(const std::string& placement);
    static bool IsRewardedAvailable(const std::string& placement);
    // The outcome comes through the listener: OnShow then OnHide, or OnShowFailure (perhaps
    // before this returns).
    static void ShowInterstitial(const std::string& placement);
    // OnShow, OnCompletion, then OnHide; or OnShowFailure.
    static void ShowRewarded(const std::string& placement);
    static void ShowBanner(const std::string& placement);
    static void DestroyBanner(const std::string& placement);
    static void ShowTestSuite();

    // Raised when a full-screen ad goes on screen: whoever draws the inventory wakes up.
    static Event<> OnAdStarted;
    // Raised when the banner is shown or destroyed.
    static Event<bool> OnBannerVisibility;

    // Forgets everything (tests): not started, no listeners, inventory to be prepared again.
    static void Reset();
};

} // namespace pz
