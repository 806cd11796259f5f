#include "game/data/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "engine/services/RemoteConfig.h"

namespace pz {

GameSettings* GameSettings::s_Instance = nullptr;

namespace {

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whole-string integer, surrounding blanks and a leading '+' allowed.
bool TryParseInt(std::string_view text, int& out) {
    text = Trim(text);
    // from_chars takes no '+', so it is cut off here: "+5" becomes "5", while "+-5" keeps its plus
    // and fails instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12abc" yields 12 with end at the 'a'
    // and is refused here. A number too large for int comes back as an error code.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// Whole-string finite decimal number; a NaN or infinite multiplier would poison every payout.
bool TryParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" as numbers, so finiteness needs its own test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The remote integer `key` when it is a whole number from min to max; else no value, with one
// warning when the server sent something.
std::optional<int> RemoteInt(const char* key, int min, int max, int fallback) {
    const std::string text = RemoteConfig::GetRemoteConfigValue(key);
    int remote = 0;
    if (TryParseInt(text, remote) && remote >= min && remote <= max)
        return remote;
    if (!Trim(text).empty())
        Log::Warning(std::string("GameSettings: remote value ") + key + " \"" + EscapeForLog(text, 40) +
                     "\" is not a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     "; using " + std::to_string(fallback) + ".");
    return std::nullopt;
}

// Cache negative: take the fallback, then the remote value when it is in range. Resolved once
// for the run whatever the server sent: a value out of range was read again every frame.
int Resolve(int& cache, int fallback, const char* key, int min, int max) {
    if (cache >= 0)
        return cache;
    cache = std::max(fallback, 0);
    if (const auto remote = RemoteInt(key, min, max, cache))
        cache = *remote;
    return cache;
}

// Fallbacks come from the registered settings; a record used before registration uses its own.
GameSettings::AdsSettings& AdsSource(GameSettings::AdsSettings& self) {
    return GameSettings::Instance() ? GameSettings::Instance()->Ads : self;
}

} // namespace

GameSettings::~GameSettings() {
    // Destroying a record that is not the registered one must leave Instance() as it was.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void GameSettings::Init() {
    s_Instance = this;
}

int GameSettings::RequestStoreReview::RateUsLevel() {
    const int fallback =
        Instance() ? Instance()->RateGameSettings.m_RateUsLevel_Fallback : m_RateUsLevel_Fallback;
    return Resolve(m_RateUsLevel, fallback, "rateus_level", 0, MaxRemoteLevel);
}

float GameSettings::AdsSettings::CoinMultiplier() {
    if (m_CoinMultiplier >= 0)
        return m_CoinMultiplier;
    // Below 1 a watched video would take coins away; a huge one would flood the economy.
    const auto sound = [](float v) { return std::isfinite(v) && v >= 1.0f && v <= MaxCoinMultiplier; };
    float fallback = AdsSource(*this).m_CoinMultiplier_Fallback;
    if (!sound(fallback)) {
        Log::Error("GameSettings: the coin multiplier " + std::to_string(fallback) + " is not from 1 to " +
                   std::to_string(static_cast<int>(MaxCoinMultiplier)) + "; using 2.");
        fallback = 2.0f;
    }
    m_CoinMultiplier = fallback;
    const std::string text = RemoteConfig::GetRemoteConfigValue("coin_mult");
    float remote = 0.0f;
    // "3" is taken; "12" parses but lies above 10, so it is logged and the fallback stays. Blank
    // text counts as no remote value and is passed over silently.
    if (TryParseFloat(text, remote) && sound(remote))
        m_CoinMultiplier = remote;
    else if (!Trim(text).empty())
        Log::Warning("GameSettings: remote value coin_mult \"" + text + "\" is not a multiplier from 1 to " +
                     std::to_string(static_cast<int>(MaxCoinMultiplier)) + "; using " +
                     std::to_string(fallback) + ".");
    return m_CoinMultiplier;
}

int GameSettings::AdsSettings::InterstitialTime(bool newPlayer) {
    const AdsSettings& source = AdsSource(*this);
    if (m_UseFTUETime) {
        m_UseFTUETime = false;
        if (newPlayer) {
            const int fallback = static_cast<int>(source.m_FTUEInterstitialTimer_Fallback);
            return RemoteInt("ftue_timer", 0, MaxRemoteSeconds, fallback).value_or(fallback);
        }
    }
    return Resolve(m_InterstitialTime, static_cast<int>(source.m_InterstitialTimer_Fallback), "inter_timer",
                   0, MaxRemoteSeconds);
}

int GameSettings::AdsSettings::ThumbnailLevelCount() {
    return Resolve(m_ThumbnailLevelCount, AdsSource(*this).ThumbnailLevelCountFallback, "thumb_levelcount", 0,
                   MaxRemoteLevel);
}

const std::vector<int>& GameSettings::AdsRewardProgressSettings::RewardThreshold() {
    if (!m_RewardThreshold.empty())
        return m_RewardThreshold;
    // A threshold at or below the one before could never be reached once that gift is claimed, and
    // the meter would stay without gifts for good.
    const auto sound = [](const std::vector<int>& t) {
        // The first entry only has to lie within the limits; each later one must also exceed its
        // predecessor, so {2, 4, 4} fails.
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] < 1 || t[i] > MaxRewardThreshold || (i > 0 && t[i] <= t[i - 1]))
                return false;
        // Refusing an empty list keeps the result non-empty, which is how the next call knows the
        // list is resolved.
        return !t.empty();
    };
    m_RewardThreshold =
        Instance() ? Instance()->Ads.AdsRewardProgress.RewardThreshold_Fallback : RewardThreshold_Fallback;
    if (!sound(m_RewardThreshold)) {
        Log::Error("GameSettings: the reward-meter thresholds are not rising counts from 1 to " +
                   std::to_string(MaxRewardThreshold) + "; using 2, 4, 6.");
        m_RewardThreshold = {2, 4, 6};
    }
    // Only existing entries are replaced: the array's length is the number of gifts.
    for (size_t i = 0; i < 3 && i < m_RewardThreshold.size(); ++i) {
        const std::string key = "rvr_reward" + std::to_string(i);
        const std::string text = RemoteConfig::GetRemoteConfigValue(key);
        int remote = 0;
        if (!TryParseInt(text, remote))
            continue; // no value, or not an integer: the entry stays
        // Tried on a copy, so a refused value leaves the list alone. Each entry is judged with the
        // earlier replacements in place: from {2, 4, 6}, a 3 for entry 0 gives {3, 4, 6}, then a 3
        // for entry 1 would give {3, 3, 6} and is refused.
        std::vector<int> candidate = m_RewardThreshold;
        candidate[i] = remote;
        if (sound(candidate))
            m_RewardThreshold = std::move(candidate);
        else
            Log::Warning("GameSettings: remote value " + key + " \"" + text +
                         "\" would not leave the thresholds rising from 1 to " +
                         std::to_string(MaxRewardThreshold) + "; keeping " +
                         std::to_string(m_RewardThreshold[i]) + ".");
    }
    return m_RewardThreshold;
}

int GameSettings::DailyRewardsSettings::DailyRewardLevel() {
    const int fallback =
        Instance() ? Instance()->DailyRewards.m_DailyRewardLevel_Fallback : m_DailyRewardLevel_Fallback;
    return Resolve(m_DailyRewardLevel, fallback, "daily_level", 0, MaxRemoteLevel);
}

} // namespace pz
