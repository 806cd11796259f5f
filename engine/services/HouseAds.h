#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pz {

// A local stand-in for an ad-mediation service, serving house ads for our own games. It offers
// what a mediation library offers (load, availability, show with a completion callback, banner
// visibility) and plays each ad for a countdown of real time; whoever draws the ad reads
// Current() and calls Close() for its close button, and someone calls Advance() every frame
// while an ad shows. Fill, failures and misbehaviour (an answer that never comes, or comes
// twice) are configured, so that every path of a caller can be reached on the desktop. Every
// request is written to the event log (type "ads", source "houseads"). Main thread only.
class HouseAds {
public:
    // What the service does with a request of one kind.
    enum class Behaviour {
        Fill,   // the ad shows for its countdown and reports once
        NoFill, // nothing to show: an interstitial is refused, a rewarded ad is never ready
        Fail,   // accepted, then fails to display: an interstitial reports false at the next
                // Advance; a rewarded ad is ready but its show is refused
        Silent, // the ad shows and closes but never reports
        Twice,  // the ad shows and reports twice, the second time with the opposite flag
    };
    struct Config {
        Behaviour interstitial = Behaviour::Fill;
        Behaviour rewarded = Behaviour::Fill;
        float interstitialSeconds = 5.0f; // countdown of an interstitial
        float rewardedSeconds = 10.0f;    // countdown of a rewarded ad; closing earlier pays nothing
        float closeDelay = 2.0f;          // seconds before an interstitial's close button shows
        float loadSeconds = 0.0f;         // seconds from a load request until a rewarded ad is ready
    };
    // The ad on screen.
    struct Showing {
        uint64_t id = 0; // 1 for the first ad shown in the process, then counting up
        bool rewarded = false;
        std::string label;
        float elapsed = 0.0f;  // real seconds on screen
        float duration = 0.0f; // the countdown
        float closeDelay = 0.0f;

        float Remaining() const { return elapsed < duration ? duration - elapsed : 0.0f; }
        bool Closable() const { return rewarded || elapsed >= closeDelay; }
    };
    using Done = std::function<void(bool watched)>;

    // The configuration from the remote values "houseads_interstitial", "houseads_rewarded"
    // (fill, nofill, fail, silent, twice), "houseads_interstitial_seconds",
    // "houseads_rewarded_seconds", "houseads_close_delay" and "houseads_load_seconds"; a value
    // that does not parse or is out of range is logged once and the default kept.
    static Config ReadRemoteConfig();
    // Starts the service with `config`, dropping any ad on screen without an answer, and asks
    // for the first rewarded ad.
    static void Initialize(const Config& config);
    static const Config& GetConfig();

    // Asks for a rewarded ad; it becomes ready loadSeconds of real time later.
    static void LoadRewarded();
    static bool IsRewardedAvailable();
    // Shows an interstitial: false when refused at once (done is then never called); otherwise
    // done reports the end. The label only names the placement in the log.
    static bool ShowInterstitial(const std::string& label, Done done);
    // Shows a ready rewarded ad: false when refused at once (done never called); otherwise done
    // reports whether it was watched to the end.
    static bool ShowRewarded(const std::string& label, Done done);
    static void SetBannerVisible(bool visible);
    static bool BannerVisible();

    // The ad on screen, or null.
    static const Showing* Current();
    // An ad shows, or an accepted request still has to report: keep calling Advance.
    static bool Busy();
    // Moves the ad on screen on by real seconds; the end of its countdown closes it.
    static void Advance(float realSeconds);
    // The close button: ends the ad on screen (a rewarded ad pays only once its countdown is
    // over). False when no ad shows or its button is not shown yet.
    static bool Close();

    static std::string BehaviourName(Behaviour behaviour);
};

} // namespace pz
