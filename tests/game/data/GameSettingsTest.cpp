/*
 * Checks how the game settings turn a remote text, a fallback from content and a built-in default
 * into the number a getter returns. A getter looks its value up on the first read and keeps the
 * result, so remote values have to be set before that read, and a later change does not reach the
 * same object. Fallbacks are taken from the record registered as the instance, even when another
 * object is asked. Table-driven tests therefore build a fresh GameSettings for each row, while the
 * registered record still supplies the fallbacks.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/settings/DataContent.h"
#include "engine/core/Resources.h"
#include "tests/game/data/DataContentFixture.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {
namespace {

class GameSettingsTest : public DataContentFixture {
protected:
    // Dereferences the record the fixture registered, so it cannot be used once a test has reset
    // m_Settings.
    GameSettings& S() { return *m_Settings; }
};

TEST_F(GameSettingsTest, WithoutRemoteValuesTheFallbacksApply) {
    EXPECT_EQ(S().RateGameSettings.RateUsLevel(), 10);
    EXPECT_FLOAT_EQ(S().Ads.CoinMultiplier(), 2.0f);
    EXPECT_EQ(S().Ads.ThumbnailLevelCount(), 5);
    EXPECT_EQ(S().Ads.AdsRewardProgress.RewardThreshold(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(S().DailyRewards.DailyRewardLevel(), 0);
    // Boot read of a level-0 player gives the first-time delay, every later read the regular one.
    EXPECT_EQ(S().Ads.InterstitialTime(true), 120);
    EXPECT_EQ(S().Ads.InterstitialTime(true), 30);
    EXPECT_EQ(S().Ads.InterstitialTime(true), 30);
}

TEST_F(GameSettingsTest, RemoteValuesOverrideOncePerRun) {
    RemoteConfig::SetValue("rateus_level", "7");
    RemoteConfig::SetValue("coin_mult", "2.5");
    // Surrounding spaces are dropped before parsing, so this reads as 3.
    RemoteConfig::SetValue("thumb_levelcount", " 3 ");
    RemoteConfig::SetValue("daily_level", "4");
    RemoteConfig::SetValue("ftue_timer", "90");
    RemoteConfig::SetValue("inter_timer", "45");
    // Each threshold has its own key, so this replaces index 1 alone and {2, 4, 6} becomes {2, 5,
    // 6}.
    RemoteConfig::SetValue("rvr_reward1", "5");
    EXPECT_EQ(S().RateGameSettings.RateUsLevel(), 7);
    EXPECT_FLOAT_EQ(S().Ads.CoinMultiplier(), 2.5f);
    EXPECT_EQ(S().Ads.ThumbnailLevelCount(), 3);
    EXPECT_EQ(S().DailyRewards.DailyRewardLevel(), 4);
    // The two calls look alike but use different keys: the first spends ftue_timer, the next falls
    // through to inter_timer.
    EXPECT_EQ(S().Ads.InterstitialTime(true), 90);
    EXPECT_EQ(S().Ads.InterstitialTime(true), 45);
    EXPECT_EQ(S().Ads.AdsRewardProgress.RewardThreshold(), (std::vector<int>{2, 5, 6}));

    // Cached: later remote changes do not reach this run.
    RemoteConfig::SetValue("rateus_level", "99");
    RemoteConfig::SetValue("inter_timer", "99");
    RemoteConfig::SetValue("rvr_reward0", "99");
    EXPECT_EQ(S().RateGameSettings.RateUsLevel(), 7);
    EXPECT_EQ(S().Ads.InterstitialTime(true), 45);
    EXPECT_EQ(S().Ads.AdsRewardProgress.RewardThreshold()[0], 2);
}

TEST_F(GameSettingsTest, APlayerPastLevelZeroSpendsTheFirstTimeDelay) {
    RemoteConfig::SetValue("ftue_timer", "90");
    // A read with false returns the regular delay and also spends the first-time one, although the
    // 90 was never handed out.
    EXPECT_EQ(S().Ads.InterstitialTime(false), 30);
    EXPECT_EQ(S().Ads.InterstitialTime(true), 30); // the first-time read is gone for the run
}

TEST_F(GameSettingsTest, UnparseableRemoteValuesLeaveTheFallback) {
    // The columns are independent: integer goes to three whole-number keys, decimal to coin_mult.
    // The whole text has to parse, so 12x does not become 12 and 3.5 is not cut to 3. 99999999999
    // does not fit a 32-bit int, and nan and inf are refused although standard float parsers
    // accept them.
    const struct {
        const char* integer;
        const char* decimal;
    } cases[] = {{"", ""},   {"abc", "abc"},         {"3.5", "2,5"}, {"12x", "1.5x"},
                 {"+", "-"}, {"99999999999", "nan"}, {"0x10", "inf"}};
    for (const auto& c : cases) {
        GameSettings s; // not registered: its fallbacks come from the registered record
        RemoteConfig::SetValue("rateus_level", c.integer);
        RemoteConfig::SetValue("ftue_timer", c.integer);
        RemoteConfig::SetValue("rvr_reward2", c.integer);
        RemoteConfig::SetValue("coin_mult", c.decimal);
        EXPECT_EQ(s.RateGameSettings.RateUsLevel(), 10) << c.integer;
        // This has to be the object's first delay read: 120 is the first-time fallback, and a
        // second read would give 30.
        EXPECT_EQ(s.Ads.InterstitialTime(true), 120) << c.integer;
        EXPECT_EQ(s.Ads.AdsRewardProgress.RewardThreshold(), (std::vector<int>{2, 4, 6})) << c.integer;
        EXPECT_FLOAT_EQ(s.Ads.CoinMultiplier(), 2.0f) << c.decimal;
    }
}

// A negative remote value was taken silently and, as the cache reads negative as unresolved,
// looked up again every frame. Each is refused with one warning and resolved once.
TEST_F(GameSettingsTest, RemoteIntegersOutOfRangeAreWarnedOnceAndTheFallbackUsed) {
    struct Case {
        const char* key;
        const char* remote;
        std::function<int(GameSettings&)> read;
        int expected;
        bool warned;
    };
    const auto rate = [](GameSettings& s) { return s.RateGameSettings.RateUsLevel(); };
    const auto daily = [](GameSettings& s) { return s.DailyRewards.DailyRewardLevel(); };
    const auto inter = [](GameSettings& s) { return s.Ads.InterstitialTime(false); };
    // Only the first call on an object gives the first-time delay. The repeated reads in the loop
    // get the regular one, which has no remote value in that row and so adds no warning.
    const auto ftue = [](GameSettings& s) { return s.Ads.InterstitialTime(true); };
    const auto thumbs = [](GameSettings& s) { return s.Ads.ThumbnailLevelCount(); };
    // Rows sit on both sides of a limit: 100000 passes for rateus_level and 100001 does not, 0
    // passes for inter_timer and 3601 does not. Text that is no number, such as "lots", is warned
    // about just like a number out of range.
    const std::vector<Case> cases = {
        {"daily_level", "-1", daily, 0, true},           {"daily_level", "7", daily, 7, false},
        {"rateus_level", "-5", rate, 10, true},          {"rateus_level", "100001", rate, 10, true},
        {"rateus_level", "100000", rate, 100000, false}, {"inter_timer", "-30", inter, 30, true},
        {"inter_timer", "3601", inter, 30, true},        {"inter_timer", "0", inter, 0, false},
        {"ftue_timer", "-1", ftue, 120, true},           {"thumb_levelcount", "-2", thumbs, 5, true},
        {"thumb_levelcount", "3", thumbs, 3, false},     {"daily_level", "lots", daily, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.remote);
        // Rows use different keys, so a value left from an earlier row would otherwise still be in
        // force.
        RemoteConfig::Clear();
        RemoteConfig::SetValue(c.key, c.remote);
        LogCapture log;
        GameSettings s; // not registered: its fallbacks come from the registered record
        EXPECT_EQ(c.read(s), c.expected);
        for (int frame = 0; frame < 100; ++frame)
            c.read(s);
        // Counted after 101 reads of one object, so a refused value that was looked up again would
        // push the count above 1.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
    }
}

TEST_F(GameSettingsTest, ACoinMultiplierOutsideOneToTenIsLoggedAndReplaced) {
    // The remote value wins if it lies in 1 to 10, both ends included; next comes the content
    // value under the same limits, and last 2. Remote 1e9 with content 3 gives 3, which tells the
    // content value apart from the built-in 2. Remote 4 with content NAN gives 4 and still logs,
    // so the content value is checked even when it is not used. NAN fails every ordered
    // comparison, so a range test must be written to refuse it.
    const struct {
        const char* remote;
        float content;
        float expected;
        bool logged;
    } cases[] = {{"1", 2.0f, 1.0f, false},   {"10", 2.0f, 10.0f, false}, {"0", 2.0f, 2.0f, true},
                 {"-3", 2.0f, 2.0f, true},   {"0.5", 2.0f, 2.0f, true},  {"1e9", 3.0f, 3.0f, true},
                 {"10.5", 3.0f, 3.0f, true}, {"", -1.0f, 2.0f, true},    {"", 1e30f, 2.0f, true},
                 {"", NAN, 2.0f, true},      {"4", NAN, 4.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.remote << " / " << c.content);
        LogCapture log;
        S().Ads.m_CoinMultiplier_Fallback = c.content;
        GameSettings s; // not registered: its fallback comes from the registered record
        RemoteConfig::SetValue("coin_mult", c.remote);
        EXPECT_FLOAT_EQ(s.Ads.CoinMultiplier(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) > 0, c.logged);
        // 5 is within the limits, so it would be returned here if the first result had not been
        // kept.
        RemoteConfig::SetValue("coin_mult", "5");
        EXPECT_FLOAT_EQ(s.Ads.CoinMultiplier(), c.expected) << "resolved once for the run";
    }
}

TEST_F(GameSettingsTest, ThresholdsStayPositiveRisingAndBounded) {
    // Remote numbers are laid over the content list, and the result must be above zero and
    // strictly rising. A remote 5 at index 0 would give {5, 4, 6}, so {2, 4, 6} is expected; a
    // remote 2 at index 1 fails as well, because equal neighbours do not rise. Faulty or empty
    // content ends at the built-in {2, 4, 6}.
    const struct {
        const char* name;
        std::vector<int> content;
        std::vector<const char*> remote; // rvr_reward0..2
        std::vector<int> expected;
        bool logged;
    } cases[] = {
        {"a lower first threshold", {2, 4, 6}, {"3", "", ""}, {3, 4, 6}, false},
        {"all three remote", {2, 4, 6}, {"1", "5", "9"}, {1, 5, 9}, false},
        {"zero", {2, 4, 6}, {"0", "", ""}, {2, 4, 6}, true},
        {"negative", {2, 4, 6}, {"", "-4", ""}, {2, 4, 6}, true},
        {"huge", {2, 4, 6}, {"", "", "2000000000"}, {2, 4, 6}, true},
        {"past the next one", {2, 4, 6}, {"5", "", ""}, {2, 4, 6}, true},
        {"equal to the one before", {2, 4, 6}, {"", "2", ""}, {2, 4, 6}, true},
        {"content out of order", {4, 2, 6}, {"", "", ""}, {2, 4, 6}, true},
        {"content negative", {-1, 4, 6}, {"", "", ""}, {2, 4, 6}, true},
        {"content empty", {}, {"", "", ""}, {2, 4, 6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        S().Ads.AdsRewardProgress.RewardThreshold_Fallback = c.content;
        // Writes all three keys for each row, so no threshold carries over from the row before.
        for (int i = 0; i < 3; ++i)
            RemoteConfig::SetValue("rvr_reward" + std::to_string(i), c.remote[static_cast<size_t>(i)]);
        GameSettings s;
        EXPECT_EQ(s.Ads.AdsRewardProgress.RewardThreshold(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) > 0, c.logged);
    }
}

TEST_F(GameSettingsTest, FallbacksComeFromTheRegisteredSettings) {
    // The value is set on the registered record and read through another object below; 12 can only
    // arrive by way of the instance.
    S().RateGameSettings.m_RateUsLevel_Fallback = 12;
    S().Ads.AdsRewardProgress.RewardThreshold_Fallback = {1, 2}; // fewer than three gifts
    // Index 2 does not exist in a two-entry list, so the 9 is ignored and not appended.
    RemoteConfig::SetValue("rvr_reward2", "9");
    GameSettings other;
    EXPECT_EQ(other.RateGameSettings.RateUsLevel(), 12);
    EXPECT_EQ(other.Ads.AdsRewardProgress.RewardThreshold(), (std::vector<int>{1, 2}));
}

TEST_F(GameSettingsTest, InitRegistersAndDestructionReleasesOnlyItsOwnSlot) {
    EXPECT_EQ(GameSettings::Instance(), m_Settings.get());
    {
        // Construction alone does not take the slot; that needs Init, so this object's destructor
        // has nothing to release.
        GameSettings other;
        EXPECT_EQ(GameSettings::Instance(), m_Settings.get());
    }
    EXPECT_EQ(GameSettings::Instance(), m_Settings.get());
    m_Settings.reset();
    EXPECT_EQ(GameSettings::Instance(), nullptr);
}

TEST_F(GameSettingsTest, TheShippedAssetIsRegisteredWithEditorValues) {
    content::RegisterDataContent();
    GameSettings* shipped = Resources::Load<GameSettings>("GameSettings");
    ASSERT_NE(shipped, nullptr);
    // Takes the slot over from the fixture's record, which is still alive at this point.
    shipped->Init();
    EXPECT_EQ(GameSettings::Instance(), shipped);
    EXPECT_GT(shipped->WinDelay, 0.0f);
    EXPECT_GT(shipped->LoseDelay, 0.0f);
    EXPECT_EQ(shipped->Keys.UnlockedAllMessage, "Unlocked All");
    EXPECT_EQ(shipped->ProgressGift.StarsRewards.size(), 3u);
    // Remote thresholds only replace entries the content already has, so a shorter list would
    // leave rvr_reward2 without effect.
    EXPECT_GE(shipped->Ads.AdsRewardProgress.RewardThreshold_Fallback.size(), 3u);
    EXPECT_EQ(shipped->PushNotifications.Entries.at(0).id, "DailyRewards");
    EXPECT_NE(shipped->LevelIntros.TableclothTerrorText.find("[X]"), std::string::npos);
}

} // namespace
} // namespace pz::test
