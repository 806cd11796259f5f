/*
 * Turns interstitial, rewarded and banner requests into calls on HouseAds and passes the outcomes
 * to one listener per format, all from the shared g_State. Start has to come first: until then
 * availability is false and full-screen shows are refused. A full-screen show goes through
 * Refusal, then HouseAds, whose completion callback stamps the end time that the next Refusal
 * measures pacing from. Requests and shows are logged whether or not a listener is set.
 */
#include "engine/services/MediationService.h"

#include <charconv>
#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/HouseAds.h"
#include "engine/services/RemoteConfig.h"

namespace pz {

Event<> MediationService::OnAdStarted;
Event<bool> MediationService::OnBannerVisibility;

namespace {

// The defaults are the state before Start; Reset returns to them by assigning a fresh State.
struct State {
    bool prepared = false;
    bool started = false;
    bool consent = false;
    std::string appId;
    float pacingSeconds = 0.0f;
    std::string netPayout = "0";
    // Starts far in the past so that the first show is not paced: even at real time 0 the gap is
    // 1.0e9 seconds, well above the largest pacing of 3600.
    double lastFullScreenEnd = -1.0e9; // real time
    MediationService::InterstitialListener* interstitial = nullptr;
    MediationService::RewardedListener* rewarded = nullptr;
    MediationService::BannerListener* banner = nullptr;
};
State g_State;

// The ordered object keeps "source" and "request" at the front of the line, with the caller's
// fields after them in the order given. A field that reused one of those two keys would overwrite
// it.
void Write(std::string_view request, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json line = {{"source", "mediation"}, {"request", request}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    EventLog::Write("ads", std::move(line));
}

// Leaves the current pacing in place when the value is absent or rejected, so a bad value never
// stops Start.
void ReadPacing() {
    const std::string text = RemoteConfig::GetRemoteConfigValue("mediation_pacing_seconds");
    if (text.empty())
        return;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "45" is taken, while "45s" stops before its last character
    // and is rejected. from_chars also parses "inf" and "nan", which the finite and range checks
    // turn away. Both 0 and 3600 are accepted.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0.0f &&
        value <= 3600.0f)
        g_State.pacingSeconds = value;
    else
        Log::Warning("Mediation: remote value mediation_pacing_seconds \"" + text +
                     "\" is not a number of seconds from 0 to 3600; using " +
                     std::to_string(g_State.pacingSeconds) + ".");
}

// Built at the moment of each notification, so it carries the payout read by Start, or "0" when
// the remote value was empty.
MediationService::ImpressionData Impression(const std::string& placement) {
    return {placement, g_State.netPayout, "house"};
}

// Refuses a show the service cannot serve now; the reason goes to the log line.
const char* Refusal(bool rewarded) {
    if (!g_State.started)
        return "not_started";
    // Interstitial and rewarded ads share this one clock. With a pacing of 30 and an ad that ended
    // at 100, a show at 129 is refused and one at 130 passes.
    if (Time::RealTime() - g_State.lastFullScreenEnd < g_State.pacingSeconds)
        return "paced";
    (void)rewarded;
    // Null means the show may go ahead; callers test the pointer and log the text as the result.
    return nullptr;
}

} // namespace

// Remote values have to be loaded before the first call, because later calls return without
// reading them until Reset clears the flag.
void MediationService::PrepareInventory() {
    if (g_State.prepared)
        return;
    g_State.prepared = true;
    HouseAds::Initialize(HouseAds::ReadRemoteConfig());
}

void MediationService::Start(const std::string& appId) {
    // Returning here keeps the first application id, pacing and payout.
    if (g_State.started) {
        Log::Warning("Mediation: started twice; the first start stands.");
        return;
    }
    PrepareInventory();
    ReadPacing();
    // Kept as text and not checked as a number; an empty value leaves the default "0".
    const std::string payout = RemoteConfig::GetRemoteConfigValue("mediation_net_payout");
    if (!payout.empty())
        g_State.netPayout = payout;
    g_State.started = true;
    g_State.appId = appId;
    if (appId.empty())
        Log::Warning("Mediation: started with no application id; the house inventory serves anyway.");
    Write("start", {{"appId", appId}, {"pacingSeconds", g_State.pacingSeconds}});
}

bool MediationService::Started() {
    return g_State.started;
}

void MediationService::SetConsent(bool consent) {
    g_State.consent = consent;
    Write("consent", {{"consent", consent}});
}

bool MediationService::Consent() {
    return g_State.consent;
}

void MediationService::SetInterstitialListener(InterstitialListener* listener) {
    g_State.interstitial = listener;
}

void MediationService::SetRewardedListener(RewardedListener* listener) {
    g_State.rewarded = listener;
}

void MediationService::SetBannerListener(BannerListener* listener) {
    g_State.banner = listener;
}

// Answers before returning: the listener hears OnRequestStart, then available or unavailable from
// the state at that moment. Nothing is loaded here.
void MediationService::RequestInterstitial(const std::string& placement) {
    Write("request", {{"placement", placement}, {"rewarded", false}});
    if (auto* l = g_State.interstitial) {
        l->OnRequestStart(placement);
        if (IsInterstitialAvailable(placement))
            l->OnAvailable(placement);
        else
            l->OnUnavailable(placement);
    }
}

void MediationService::RequestRewarded(const std::string& placement) {
    Write("request", {{"placement", placement}, {"rewarded", true}});
    // The load is asked for before availability is read below, so an ad that is ready at once is
    // reported within this request.
    if (g_State.started)
        HouseAds::LoadRewarded();
    if (auto* l = g_State.rewarded) {
        l->OnRequestStart(placement);
        // Unavailable is reported just for the NoFill behaviour. An ad that is neither available
        // nor NoFill brings no further notification from this call.
        if (IsRewardedAvailable(placement))
            l->OnAvailable(placement);
        else if (HouseAds::GetConfig().rewarded == HouseAds::Behaviour::NoFill)
            l->OnUnavailable(placement);
    }
}

// The placement plays no part, as one inventory serves them all. An ad already in progress makes
// this false even when there is fill.
bool MediationService::IsInterstitialAvailable(const std::string&) {
    return g_State.started && HouseAds::GetConfig().interstitial != HouseAds::Behaviour::NoFill &&
           !HouseAds::Busy();
}

bool MediationService::IsRewardedAvailable(const std::string&) {
    return g_State.started && HouseAds::IsRewardedAvailable();
}

void MediationService::ShowInterstitial(const std::string& placement) {
    // A refused show never reaches HouseAds, so it leaves the pacing clock untouched.
    if (const char* why = Refusal(false)) {
        Write("show", {{"placement", placement}, {"rewarded", false}, {"result", why}});
        if (auto* l = g_State.interstitial)
            l->OnShowFailure(placement, Impression(placement));
        return;
    }
    // The placement is captured by value because the callback can run after this method has
    // returned. The listener is looked up when it runs, so one removed in the meantime is not
    // called.
    const bool accepted = HouseAds::ShowInterstitial(placement, [placement](bool watched) {
        // Stamped before the listener is told, so a show started from inside OnHide is already
        // subject to pacing. An ad that was not watched counts as well.
        g_State.lastFullScreenEnd = Time::RealTime();
        auto* l = g_State.interstitial;
        if (!l)
            return;
        if (watched)
            l->OnHide(placement);
        else
            l->OnShowFailure(placement, Impression(placement));
    });
    Write("show",
          {{"placement", placement}, {"rewarded", false}, {"result", accepted ? "accepted" : "refused"}});
    if (!accepted) {
        if (auto* l = g_State.interstitial)
            l->OnShowFailure(placement, Impression(placement));
        return;
    }
    // With no current ad the listener gets no OnShow, and hears of the failure through the
    // callback above. OnAdStarted is raised in both cases, since the inventory still has to be
    // advanced to reach that failure.
    if (HouseAds::Current()) {
        if (auto* l = g_State.interstitial)
            l->OnShow(placement, Impression(placement));
        OnAdStarted.Raise();
    } else {
        OnAdStarted.Raise(); // accepted, reporting its failure at the next advance
    }
}

void MediationService::ShowRewarded(const std::string& placement) {
    if (const char* why = Refusal(true)) {
        Write("show", {{"placement", placement}, {"rewarded", true}, {"result", why}});
        if (auto* l = g_State.rewarded)
            l->OnShowFailure(placement, Impression(placement));
        return;
    }
    // Unlike an interstitial, an unwatched ad is not a show failure here: OnCompletion carries
    // false and OnHide still follows.
    const bool accepted = HouseAds::ShowRewarded(placement, [placement](bool watched) {
        g_State.lastFullScreenEnd = Time::RealTime();
        if (auto* l = g_State.rewarded) {
            l->OnCompletion(placement, watched);
            l->OnHide(placement);
        }
    });
    Write("show",
          {{"placement", placement}, {"rewarded", true}, {"result", accepted ? "accepted" : "refused"}});
    if (!accepted) {
        if (auto* l = g_State.rewarded)
            l->OnShowFailure(placement, Impression(placement));
        return;
    }
    if (auto* l = g_State.rewarded)
        l->OnShow(placement, Impression(placement));
    OnAdStarted.Raise();
}

void MediationService::ShowBanner(const std::string& placement) {
    // Read once and used for the whole call, so a listener replaced from inside one of these
    // callbacks still receives the rest of the sequence.
    auto* l = g_State.banner;
    if (l)
        l->OnRequestStart(placement);
    if (!g_State.started) {
        Write("banner", {{"placement", placement}, {"visible", true}, {"result", "not_started"}});
        if (l)
            l->OnError(placement, "not started");
        return;
    }
    Write("banner", {{"placement", placement}, {"visible", true}, {"result", "shown"}});
    // The inventory changes before the event is raised, so subscribers already find the banner
    // visible.
    HouseAds::SetBannerVisible(true);
    OnBannerVisibility.Raise(true);
    if (l) {
        l->OnLoad(placement);
        l->OnShow(placement, Impression(placement));
    }
}

// Needs no earlier Start or ShowBanner, and tells just the event's subscribers, not the banner
// listener.
void MediationService::DestroyBanner(const std::string& placement) {
    Write("banner", {{"placement", placement}, {"visible", false}});
    HouseAds::SetBannerVisible(false);
    OnBannerVisibility.Raise(false);
}

void MediationService::ShowTestSuite() {
    Write("test_suite");
    Log::Info("Mediation: the test suite lists one network, the house inventory.");
}

// Subscribers of the two static events stay, because the events live outside State.
void MediationService::Reset() {
    g_State = State{};
}

} // namespace pz
