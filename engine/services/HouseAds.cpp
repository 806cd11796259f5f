/*
 * Simulates an ad service in one process-wide state: at most one ad on screen, one completion
 * callback and one rewarded ad loading or ready. A show request either is refused at once or
 * stores its callback, which is later run by Advance, when the countdown ends or a simulated
 * failure falls due, or by Close. No thread or timer is involved, so the caller has to keep
 * calling Advance for an ad to end by itself. Initialize replaces the whole state and should come
 * before any show, as it also makes the first rewarded request.
 */
#include "engine/services/HouseAds.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "engine/core/Time.h"
#include "engine/services/RemoteConfig.h"

namespace pz {
namespace {

// `current` and `failPending` are never set together, and `done` belongs to whichever of them is
// active. That is why both must be clear before a new request may store its callback.
struct State {
    HouseAds::Config config;
    std::optional<HouseAds::Showing> current;
    HouseAds::Behaviour behaviour = HouseAds::Behaviour::Fill; // of the ad on screen
    HouseAds::Done done;
    bool failPending = false; // an accepted interstitial that reports its failure next Advance
    double readyAt = -1.0;    // real time from which a rewarded ad is ready; negative: none asked
    bool banner = false;
    uint64_t nextId = 1;
};
State g_State;

void Write(std::string_view request, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = {{"source", "houseads"}, {"request", request}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    EventLog::Write("ads", std::move(line));
}

// The match is exact and case-sensitive. `out` is left alone when nothing matches, and
// ReadBehaviour relies on that to keep the default and name it in its warning.
bool ParseBehaviour(std::string_view text, HouseAds::Behaviour& out) {
    using B = HouseAds::Behaviour;
    static constexpr std::pair<std::string_view, B> names[] = {{"fill", B::Fill},
                                                               {"nofill", B::NoFill},
                                                               {"fail", B::Fail},
                                                               {"silent", B::Silent},
                                                               {"twice", B::Twice}};
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

void ReadBehaviour(const char* key, HouseAds::Behaviour& out) {
    const std::string text = RemoteConfig::GetRemoteConfigValue(key);
    if (!text.empty() && !ParseBehaviour(text, out))
        Log::Warning(std::string("House ads: remote value ") + key + " \"" + text +
                     "\" is not fill, nofill, fail, silent or twice; using " + HouseAds::BehaviourName(out) +
                     ".");
}

void ReadSeconds(const char* key, float low, float high, float& out) {
    const std::string text = RemoteConfig::GetRemoteConfigValue(key);
    if (text.empty())
        return;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "5s" is refused because parsing stops at the s. The
    // finite test is needed because from_chars also accepts "inf" and "nan". Both bounds are
    // inclusive, and on refusal `out` still holds the default.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= low &&
        value <= high) {
        out = value;
        return;
    }
    // The bounds as they are: "0.5", not a whole number that would call 0.49 in range.
    const auto shown = [](float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        return std::string(buffer);
    };
    Log::Warning(std::string("House ads: remote value ") + key + " \"" + EscapeForLog(text, 40) +
                 "\" is not a number of seconds from " + shown(low) + " to " + shown(high) + "; using " +
                 shown(out) + ".");
}

// Ends the ad on screen and reports as its behaviour says.
void Finish(bool watched, const char* by) {
    if (!g_State.current)
        return;
    // The ad and its callback are taken out of the state before the callback runs, so the callback
    // may itself show the next ad without being told the service is busy or having its own
    // callback overwritten.
    const HouseAds::Showing ad = *std::exchange(g_State.current, std::nullopt);
    const HouseAds::Behaviour behaviour = g_State.behaviour;
    HouseAds::Done done = std::exchange(g_State.done, nullptr);
    Write("close", {{"id", ad.id},
                    {"label", ad.label},
                    {"rewarded", ad.rewarded},
                    {"by", by},
                    {"watched", watched},
                    {"behaviour", HouseAds::BehaviourName(behaviour)}});
    // Asked for before the callback runs: with a load time of 0, the next rewarded ad is already
    // available inside it.
    if (ad.rewarded)
        HouseAds::LoadRewarded();
    if (!done || behaviour == HouseAds::Behaviour::Silent)
        return;
    // An ad watched to the end reports true, and under Twice then reports false as well. Silent
    // has returned above, with its callback dropped.
    done(watched);
    if (behaviour == HouseAds::Behaviour::Twice)
        done(!watched);
}

// The shared path of both ad kinds once their own refusals are over; callers have already dealt
// with NoFill and Fail. When it returns false, `done` has not been stored and will not be called.
bool Start(bool rewarded, const std::string& label, HouseAds::Behaviour behaviour, HouseAds::Done done) {
    if (g_State.current || g_State.failPending) {
        Write("show", {{"label", label}, {"rewarded", rewarded}, {"result", "busy"}});
        return false;
    }
    HouseAds::Showing ad;
    ad.id = g_State.nextId++;
    ad.rewarded = rewarded;
    ad.label = label;
    ad.duration = rewarded ? g_State.config.rewardedSeconds : g_State.config.interstitialSeconds;
    ad.closeDelay = rewarded ? 0.0f : g_State.config.closeDelay;
    g_State.current = ad;
    g_State.behaviour = behaviour;
    g_State.done = std::move(done);
    if (rewarded)
        g_State.readyAt = -1.0; // this one is used up; the close asks for the next
    Write("show", {{"id", ad.id},
                   {"label", label},
                   {"rewarded", rewarded},
                   {"result", "shown"},
                   {"seconds", ad.duration},
                   {"behaviour", HouseAds::BehaviourName(behaviour)}});
    return true;
}

} // namespace

HouseAds::Config HouseAds::ReadRemoteConfig() {
    Config c;
    ReadBehaviour("houseads_interstitial", c.interstitial);
    ReadBehaviour("houseads_rewarded", c.rewarded);
    ReadSeconds("houseads_interstitial_seconds", 0.5f, 120.0f, c.interstitialSeconds);
    ReadSeconds("houseads_rewarded_seconds", 0.5f, 120.0f, c.rewardedSeconds);
    // A close delay longer than the countdown means the button never shows, since Advance ends the
    // ad first.
    ReadSeconds("houseads_close_delay", 0.0f, 120.0f, c.closeDelay);
    ReadSeconds("houseads_load_seconds", 0.0f, 600.0f, c.loadSeconds);
    return c;
}

void HouseAds::Initialize(const Config& config) {
    // Ids go on counting over a second Initialize, so two ads in one log do not share an id.
    // Everything else starts afresh: a pending failure is forgotten and the banner is off.
    const uint64_t nextId = g_State.nextId;
    g_State = State{};
    g_State.nextId = nextId;
    g_State.config = config;
    Write("initialize", {{"interstitial", BehaviourName(config.interstitial)},
                         {"rewarded", BehaviourName(config.rewarded)},
                         {"interstitialSeconds", config.interstitialSeconds},
                         {"rewardedSeconds", config.rewardedSeconds},
                         {"closeDelay", config.closeDelay},
                         {"loadSeconds", config.loadSeconds}});
    LoadRewarded();
}

const HouseAds::Config& HouseAds::GetConfig() {
    return g_State.config;
}

void HouseAds::LoadRewarded() {
    if (g_State.readyAt >= 0.0)
        return; // one is loading or ready already
    // Nothing fires when loading ends; IsRewardedAvailable compares the clock with this time. A
    // request at 10 s with a load time of 3 s is ready from 13 s on.
    g_State.readyAt = Time::RealTime() + g_State.config.loadSeconds;
    Write("load", {{"rewarded", true}, {"seconds", g_State.config.loadSeconds}});
}

bool HouseAds::IsRewardedAvailable() {
    // Under NoFill a load is still accepted and logged, but this test keeps the ad from ever being
    // offered.
    return g_State.config.rewarded != Behaviour::NoFill && g_State.readyAt >= 0.0 &&
           Time::RealTime() >= g_State.readyAt && !g_State.current;
}

bool HouseAds::ShowInterstitial(const std::string& label, Done done) {
    const Behaviour behaviour = g_State.config.interstitial;
    if (behaviour == Behaviour::NoFill) {
        Write("show", {{"label", label}, {"rewarded", false}, {"result", "nofill"}});
        return false;
    }
    if (behaviour == Behaviour::Fail) {
        if (g_State.current || g_State.failPending) {
            Write("show", {{"label", label}, {"rewarded", false}, {"result", "busy"}});
            return false;
        }
        Write("show", {{"label", label}, {"rewarded", false}, {"result", "failed"}});
        // The failure is reported from the next Advance and not from here, so the caller has its
        // true result before `done` runs. No ad goes on screen and no id is used.
        g_State.failPending = true;
        g_State.done = std::move(done);
        return true;
    }
    return Start(false, label, behaviour, std::move(done));
}

bool HouseAds::ShowRewarded(const std::string& label, Done done) {
    const Behaviour behaviour = g_State.config.rewarded;
    // Under Fail the show is refused even when an ad is ready. That ad is not used up, so
    // IsRewardedAvailable can go on returning true.
    if (!IsRewardedAvailable() || behaviour == Behaviour::Fail) {
        Write("show", {{"label", label},
                       {"rewarded", true},
                       {"result", behaviour == Behaviour::Fail ? "failed" : "notready"}});
        return false;
    }
    return Start(true, label, behaviour, std::move(done));
}

void HouseAds::SetBannerVisible(bool visible) {
    g_State.banner = visible;
    Write("banner", {{"visible", visible}});
}

bool HouseAds::BannerVisible() {
    return g_State.banner;
}

// The pointer leads into the shared state and holds only until the ad ends or Initialize runs, so
// fetch it anew instead of keeping it.
const HouseAds::Showing* HouseAds::Current() {
    return g_State.current ? &*g_State.current : nullptr;
}

bool HouseAds::Busy() {
    return g_State.current.has_value() || g_State.failPending;
}

void HouseAds::Advance(float realSeconds) {
    if (g_State.failPending) {
        // The flag and the callback are cleared first, so `done` may request another ad. The
        // return afterwards keeps this frame's time from being charged to an ad the callback has
        // just started.
        g_State.failPending = false;
        if (Done done = std::exchange(g_State.done, nullptr))
            done(false);
        return;
    }
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // time.
    if (!g_State.current || !(realSeconds > 0.0f))
        return;
    Showing& ad = *g_State.current;
    ad.elapsed += realSeconds;
    // A 5 s interstitial at 4.9 s that gets 0.2 s more reaches 5.1 and ends here. Finish empties
    // `current`, so `ad` must not be used after it.
    if (ad.elapsed >= ad.duration)
        Finish(true, "countdown");
}

bool HouseAds::Close() {
    const Showing* ad = Current();
    if (!ad || !ad->Closable())
        return false;
    // An interstitial closed by its button still counts as watched. A rewarded ad closed at 6 of
    // 10 s reports false.
    Finish(!ad->rewarded || ad->elapsed >= ad->duration, "button");
    return true;
}

std::string HouseAds::BehaviourName(Behaviour behaviour) {
    switch (behaviour) {
    case Behaviour::Fill:
        return "fill";
    case Behaviour::NoFill:
        return "nofill";
    case Behaviour::Fail:
        return "fail";
    case Behaviour::Silent:
        return "silent";
    case Behaviour::Twice:
        return "twice";
    }
    // Reached only by a value outside the enumeration.
    return "fill";
}

} // namespace pz
