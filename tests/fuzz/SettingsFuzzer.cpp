// libFuzzer target: the preferences file and the remote configuration together, the two outside
// JSON files a run reads before anything boots. The input up to its first zero byte is
// preferences.json, the rest the remote values. Besides crashes, sanitizer reports and memory
// blow-ups (a nesting bound is what keeps a file of "[" from costing gigabytes) it checks that
// every remote value the game takes stays in its range and resolves once.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/services/HouseAds.h"
#include "engine/services/RemoteConfig.h"
#include "game/data/GameSettings.h"

namespace {
void Require(bool holds) {
    if (!holds)
        std::abort();
}

const std::string& DataDir() {
    static const std::string dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        const auto path = base / ("pz-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        pz::Log::SetConsoleEnabled(false);
        pz::Application::SetPersistentDataPath(path.string());
        return path.string();
    }();
    return dir;
}

template <typename Read> void ResolvesOnce(Read read, int min, int max) {
    const int first = read();
    Require(first >= min && first <= max);
    Require(read() == first);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view prefs = input.substr(0, split);
    const std::string_view remote =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    std::ofstream(std::filesystem::path(DataDir()) / pz::Preferences::FileName,
                  std::ios::trunc | std::ios::binary)
        << prefs;
    pz::Preferences::Load();
    for (const auto& [key, value] : pz::Preferences::All())
        Require(pz::Preferences::GetInt(key, value ^ 1) == value);

    std::string error;
    if (!pz::RemoteConfig::LoadFromString(remote, "remote", &error))
        Require(!error.empty());

    pz::GameSettings settings; // not registered: its own fallbacks
    constexpr int level = pz::GameSettings::MaxRemoteLevel;
    constexpr int seconds = pz::GameSettings::MaxRemoteSeconds;
    ResolvesOnce([&] { return settings.RateGameSettings.RateUsLevel(); }, 0, level);
    ResolvesOnce([&] { return settings.DailyRewards.DailyRewardLevel(); }, 0, level);
    ResolvesOnce([&] { return settings.Ads.ThumbnailLevelCount(); }, 0, level);
    const int ftue = settings.Ads.InterstitialTime(true);
    Require(ftue >= 0 && ftue <= seconds);
    ResolvesOnce([&] { return settings.Ads.InterstitialTime(false); }, 0, seconds);
    const float coins = settings.Ads.CoinMultiplier();
    Require(coins >= 1.0f && coins <= pz::GameSettings::AdsSettings::MaxCoinMultiplier);
    const std::vector<int> thresholds = settings.Ads.AdsRewardProgress.RewardThreshold();
    Require(!thresholds.empty());
    for (size_t i = 0; i < thresholds.size(); ++i)
        Require(thresholds[i] >= 1 && (i == 0 || thresholds[i] > thresholds[i - 1]));

    const pz::HouseAds::Config ads = pz::HouseAds::ReadRemoteConfig();
    Require(ads.interstitialSeconds >= 0.5f && ads.interstitialSeconds <= 120.0f);
    Require(ads.rewardedSeconds >= 0.5f && ads.rewardedSeconds <= 120.0f);
    Require(ads.closeDelay >= 0.0f && ads.closeDelay <= 120.0f);
    Require(ads.loadSeconds >= 0.0f && ads.loadSeconds <= 600.0f);
    pz::RemoteConfig::Clear();
    return 0;
}
