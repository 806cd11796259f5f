#include "game/data/GameSettings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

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
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Cache negative: take the fallback, then the remote value when it parses.
template <typename V, typename Parse> V Resolve(V& cache, V fallback, const char* key, Parse parse) {
    if (cache >= 0)
        return cache;
    cache = fallback;
    V remote{};
    if (parse(RemoteConfig::GetRemoteConfigValue(key), remote))
        cache = remote;
    return cache;
}

// Fallbacks come from the registered settings; a record used before registration uses its own.
GameSettings::AdsSettings& AdsSource(GameSettings::AdsSettings& self) {
    return GameSettings::Instance() ? GameSettings::Instance()->Ads : self;
}

} // namespace

GameSettings::~GameSettings() {
    if (s_Instance == this)
        s_Instance = nullptr;
}

void GameSettings::Init() {
    s_Instance = this;
}

int GameSettings::RequestStoreReview::RateUsLevel() {
    const int fallback =
        Instance() ? Instance()->RateGameSettings.m_RateUsLevel_Fallback : m_RateUsLevel_Fallback;
    return Resolve(m_RateUsLevel, fallback, "rateus_level", TryParseInt);
}

float GameSettings::AdsSettings::CoinMultiplier() {
    return Resolve(m_CoinMultiplier, AdsSource(*this).m_CoinMultiplier_Fallback, "coin_mult", TryParseFloat);
}

int GameSettings::AdsSettings::InterstitialTime(bool newPlayer) {
    const AdsSettings& source = AdsSource(*this);
    if (m_UseFTUETime) {
        m_UseFTUETime = false;
        if (newPlayer) {
            int remote = 0;
            if (TryParseInt(RemoteConfig::GetRemoteConfigValue("ftue_timer"), remote))
                return remote;
            return static_cast<int>(source.m_FTUEInterstitialTimer_Fallback);
        }
    }
    return Resolve(m_InterstitialTime, static_cast<int>(source.m_InterstitialTimer_Fallback), "inter_timer",
                   TryParseInt);
}

int GameSettings::AdsSettings::ThumbnailLevelCount() {
    return Resolve(m_ThumbnailLevelCount, AdsSource(*this).ThumbnailLevelCountFallback, "thumb_levelcount",
                   TryParseInt);
}

const std::vector<int>& GameSettings::AdsRewardProgressSettings::RewardThreshold() {
    if (!m_RewardThreshold.empty())
        return m_RewardThreshold;
    m_RewardThreshold =
        Instance() ? Instance()->Ads.AdsRewardProgress.RewardThreshold_Fallback : RewardThreshold_Fallback;
    // Only existing entries are replaced: the array's length is the number of gifts.
    for (size_t i = 0; i < 3 && i < m_RewardThreshold.size(); ++i) {
        int remote = 0;
        if (TryParseInt(RemoteConfig::GetRemoteConfigValue("rvr_reward" + std::to_string(i)), remote))
            m_RewardThreshold[i] = remote;
    }
    return m_RewardThreshold;
}

int GameSettings::DailyRewardsSettings::DailyRewardLevel() {
    const int fallback =
        Instance() ? Instance()->DailyRewards.m_DailyRewardLevel_Fallback : m_DailyRewardLevel_Fallback;
    return Resolve(m_DailyRewardLevel, fallback, "daily_level", TryParseInt);
}

} // namespace pz
