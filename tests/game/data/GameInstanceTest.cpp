/*
 * Checks how a raw level number becomes a playable level, and when interstitials and daily rewards
 * fall due, by driving the static GameInstance against JSON files in a scratch folder. The setup
 * writes 25 levels in three packs; tests then select levels, move the clock or rewrite a file and
 * read the result back. Loaded content stays until ResetForTests, so a test that rewrites a file
 * after a lookup must reset before the next one. Level records are shared and looping changes them
 * in place, so the order of checks inside a test matters.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "tests/game/data/DataContentFixture.h"

namespace pz::test {
namespace {

using json = nlohmann::json;

// Packs A, B, C of 5, 10 and 10 levels ("A0".."C9"), all in one location.
class GameInstanceTest : public DataContentFixture {
protected:
    void SetUp() override {
        // The base setup must come first: it creates the JSON folder that WriteJson needs, and a
        // stream opened in a folder that does not exist would drop the text without an error.
        DataContentFixture::SetUp();
        json levels = json::array(), packs = json::array();
        // With the progression A, B, C, a level's place in this array equals its raw level number:
        // A0 to A4 are 0 to 4, B0 to B9 are 5 to 14, C0 to C9 are 15 to 24. Timers restart at 10
        // in every pack, so A1, B1 and C1 share 11 s.
        for (const auto& [pack, count] : {std::pair{"A", 5}, {"B", 10}, {"C", 10}}) {
            json ids = json::array();
            for (int i = 0; i < count; ++i) {
                const std::string id = pack + std::to_string(i);
                ids.push_back(id);
                levels.push_back({{"LevelID", id},
                                  {"displayString", "Level " + id},
                                  {"timer", 10 + i},
                                  {"stars", {{{"location", {{"x", 2.0}, {"y", 0.5}}}}}}});
            }
            packs.push_back({{"LevelPackID", pack}, {"location", "Room"}, {"levels", ids}});
        }
        // A0 ends up with three copies of its single star; the other levels keep one.
        levels[0]["stars"] =
            json::array({levels[0]["stars"][0], levels[0]["stars"][0], levels[0]["stars"][0]});
        levels[7]["timer"] = 0;          // B2 has no owner clock
        levels.push_back(levels.back()); // the last record of an identifier wins
        levels.back()["displayString"] = "later C9";
        WriteJson("LevelSettings", json{{"Entries", levels}}.dump());
        WriteJson("LevelPackSettings", json{{"Entries", packs}}.dump());
        WriteJson("LocationSettings", R"({"Entries": [{"LocationID": "Room", "room": "Kitchen"}]})");
        WriteJson("ProgressionSettings", R"({"Entries": [{"levelPackIDs": ["A", "B", "C"]}]})");
    }
};

// The first pass has 5 + 10 + 10 = 25 levels. After that only B and C repeat, a loop of 20, so the
// place in the loop is (raw - 25) % 20: raw 44 gives 19, which is C9, and raw 45 gives 0, which is
// B0 again. The row with 2000000005 also lands on 0 and shows that large numbers resolve too.
TEST_F(GameInstanceTest, RawLevelsWalkThePacksThenLoopAllButTheFirst) {
    const struct {
        int raw;
        const char* pack;
        int index;
        bool looped;
    } cases[] = {{0, "A", 0, false},  {4, "A", 4, false},  {5, "B", 0, false}, {14, "B", 9, false},
                 {15, "C", 0, false}, {24, "C", 9, false}, {25, "B", 0, true}, {34, "B", 9, true},
                 {35, "C", 0, true},  {44, "C", 9, true},  {45, "B", 0, true}, {2000000005, "B", 0, true}};
    for (const auto& c : cases) {
        // Both outputs start with a wrong value, so a lookup that leaves one of them unwritten
        // fails the row.
        bool looped = !c.looped;
        int index = -1;
        const LevelPackSettings* pack = GameInstance::GetCurrentLevelPack(c.raw, looped, index);
        ASSERT_NE(pack, nullptr) << c.raw;
        EXPECT_EQ(pack->LevelPackID, c.pack) << c.raw;
        EXPECT_EQ(index, c.index) << c.raw;
        EXPECT_EQ(looped, c.looped) << c.raw;
    }
    EXPECT_EQ(GameInstance::GetLevelId(24, false), "C9");
    // Passing false limits the lookup to the first pass, which ends at 24; by default the same
    // number continues into the loop.
    EXPECT_EQ(GameInstance::GetLevelId(25, false), std::nullopt);
    EXPECT_EQ(GameInstance::GetLevelId(25), "B0");
}

TEST_F(GameInstanceTest, LoopedLevelsAreRelabelledAndOnlyThoseWithoutOwnerClockBorrowATimer) {
    // B0 has to be read in its first pass before anything selects 25, because that selection
    // rewrites the label on the same record.
    GameInstance::SetLevel(5);
    ASSERT_NE(GameInstance::CurrentLevel(), nullptr);
    EXPECT_EQ(GameInstance::CurrentLevel()->displayString, "Level B0");

    // Raw 26 is the second place in the loop, B1. The new label carries the raw number, not the
    // place in the pack.
    GameInstance::SetLevel(26);
    EXPECT_EQ(GameInstance::CurrentLevel()->LevelID, "B1");
    EXPECT_EQ(GameInstance::CurrentLevel()->displayString, "LEVEL 26");
    EXPECT_FLOAT_EQ(GameInstance::CurrentLevel()->timer, 11.0f); // its own timer stays

    // A level without owner clock (timer 0) keeps it in the first pass and borrows the second
    // record's timer (A1's 11 s) once looped, on the shared record.
    GameInstance::SetLevel(7);
    EXPECT_EQ(GameInstance::CurrentLevel()->timer, 0.0f);
    GameInstance::SetLevel(27);
    EXPECT_EQ(GameInstance::CurrentLevel()->LevelID, "B2");
    EXPECT_FLOAT_EQ(GameInstance::CurrentLevel()->timer, 11.0f);
    // Raw 7 and raw 27 share B2's record, so the borrowed 11 s now shows up in the first pass as
    // well. The check for 0 therefore has to run before 27 is selected.
    EXPECT_FLOAT_EQ(GameInstance::GetLevelSettings(7)->timer, 11.0f);

    GameInstance::SetLevel(25);
    EXPECT_EQ(GameInstance::CurrentLevel()->displayString, "LEVEL 25");
    EXPECT_FLOAT_EQ(GameInstance::CurrentLevel()->timer, 10.0f);
    // The rewrite stays on the shared record; the unmodified lookup sees it too.
    EXPECT_EQ(GameInstance::GetLevelSettings(5)->displayString, "LEVEL 25");

    // Raw 24 is still in the first pass, so it keeps its written label, here the one from the
    // duplicate record.
    GameInstance::SetLevel(24);
    EXPECT_EQ(GameInstance::CurrentLevel()->displayString, "later C9");
}

TEST_F(GameInstanceTest, LevelIndexCountsTheFirstPassOnly) {
    // Loading explicitly brings out the content errors now. The duplicate C9 is the only one
    // expected, and clearing the log afterwards lets the later checks count lookup errors alone.
    GameInstance::InitializeDatabases();
    ASSERT_TRUE(m_Log->Contains(LogLevel::Error,
                                "level \"C9\": LevelID: defined more than once; the last one is used"));
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 1);
    m_Log->Clear();
    EXPECT_EQ(GameInstance::GetLevelIndex("A0"), 0);
    // The five levels of A come first, so B3 is 5 + 3 = 8.
    EXPECT_EQ(GameInstance::GetLevelIndex("B3"), 8);
    EXPECT_EQ(GameInstance::GetLevelIndex("C9"), 24);
    // With false an unknown identifier gives -1 silently; the default call gives the same -1 but
    // logs an error.
    EXPECT_EQ(GameInstance::GetLevelIndex("Z", false), -1);
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);
    EXPECT_EQ(GameInstance::GetLevelIndex("Z"), -1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Level Z is not included in the progression."));
}

TEST_F(GameInstanceTest, LocationsAndMissingRecords) {
    GameInstance::SetLevel(3);
    ASSERT_NE(GameInstance::CurrentLocation(), nullptr);
    // The location is reached through the pack: raw 3 is in A, A names "Room", and that record
    // holds "Kitchen".
    EXPECT_EQ(GameInstance::CurrentLocation()->room, "Kitchen");
    EXPECT_EQ(GameInstance::AllLocations().size(), 1u);
    GameInstance::SetLevel(-1);
    EXPECT_EQ(GameInstance::CurrentLocation(), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Unable to find a location for Level -1!"));

    GameInstance::SetCurrentLevel(nullptr);
    EXPECT_EQ(GameInstance::CurrentLevel(), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning,
                                "No Current level - this should not happen. Application version = " +
                                    Application::Version()));
}

TEST_F(GameInstanceTest, ContentThatCannotPlaceALevelGivesNone) {
    bool looped = false;
    int index = 0;
    EXPECT_EQ(GameInstance::GetCurrentLevelPack(-1, looped, index), nullptr);

    // A single pack cannot loop; a missing pack is named. Neither hangs nor crashes.
    GameInstance::ResetForTests();
    WriteJson("ProgressionSettings", R"({"Entries": [{"levelPackIDs": ["A"]}]})");
    // Raw 4 is the last level of A. Raw 5 would need the loop, which leaves out the first pack and
    // so has nothing to offer here.
    EXPECT_NE(GameInstance::GetCurrentLevelPack(4, looped, index), nullptr);
    EXPECT_EQ(GameInstance::GetCurrentLevelPack(5, looped, index), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no looping levels"));

    GameInstance::ResetForTests();
    WriteJson("ProgressionSettings", R"({"Entries": [{"levelPackIDs": ["A", "Gone"]}]})");
    // Dropping "Gone" leaves A as the sole pack, so raw 5 has no level again.
    EXPECT_EQ(GameInstance::GetLevelId(5), std::nullopt);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error,
                                "JSON/ProgressionSettings.json: record 0: levelPackIDs: pack "
                                "\"Gone\" is not in JSON/LevelPackSettings.json; it is dropped"));

    GameInstance::ResetForTests();
    WriteJson("ProgressionSettings", R"({"Entries": []})");
    GameInstance::SetLevel(0);
    EXPECT_EQ(GameInstance::GetLevelSettings(0), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "JSON/ProgressionSettings.json: no progression record"));
}

// A level with a content fault is never played: the flow goes on to the next clean level of
// the progression, first pass or loop, and the player's record goes with it.
TEST_F(GameInstanceTest, TheProgressionSkipsLevelsWithAContentFault) {
    // The setup's file is edited and written back before this test's first lookup, so no reset is
    // needed.
    json levels = json::parse(std::ifstream(m_Dir / "JSON" / "LevelSettings.json"));
    for (json& level : levels["Entries"])
        if (level["LevelID"] == "B1" || level["LevelID"] == "B2")
            level["casketballHoops"] = json::array();
    for (json& level : levels["Entries"])
        for (int i = 0; i < 11 && (level["LevelID"] == "B1" || level["LevelID"] == "B2"); ++i)
            level["casketballHoops"].push_back({{"location", {{"x", 1.0}, {"y", 0.5}}}});
    WriteJson("LevelSettings", levels.dump());
    // B1 and B2 are faulty, so 6 and 7 both move on to 8 (B3). In the loop 26 moves past 27 to 28,
    // which is B3 once more.
    const struct {
        int set;
        int played;
        const char* id;
    } cases[] = {{5, 5, "B0"}, {6, 8, "B3"}, {7, 8, "B3"}, {26, 28, "B3"}, {28, 28, "B3"}};
    for (const auto& c : cases) {
        // The player starts on the selected level, the case in which the skip moves the player's
        // record too.
        PlayerData::Instance()->Level = c.set;
        GameInstance::SetLevel(c.set);
        EXPECT_EQ(GameInstance::Level(), c.played) << c.set;
        EXPECT_EQ(PlayerData::Instance()->Level, c.played) << c.set;
        ASSERT_NE(GameInstance::CurrentLevel(), nullptr) << c.set;
        EXPECT_EQ(GameInstance::CurrentLevel()->LevelID, c.id) << c.set;
        EXPECT_TRUE(GameInstance::CurrentLevel()->ContentFaults.empty()) << c.set;
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error,
                                "GameInstance: level \"B2\" (raw level 7) is not played: "
                                "JSON/LevelSettings.json: level \"B2\": casketballHoops: 11 hoops"));
    // A level selected below the player's own moves the flow on, not the player.
    PlayerData::Instance()->Level = 20;
    GameInstance::SetLevel(6);
    EXPECT_EQ(GameInstance::Level(), 8);
    EXPECT_EQ(PlayerData::Instance()->Level, 20);
}

TEST_F(GameInstanceTest, InterstitialIsDueAfterTheDelay) {
    GameSettings::AdsSettings& ads = m_Settings->Ads;
    ads.Timing = GameSettings::AdsSettings::InterstitialTiming::AfterRewards;
    // The exact comparison below relies on the clock standing still between this read and the
    // refresh.
    const int64_t now = WallClock::NowTicks();
    GameInstance::RefreshInterstitialDelay(); // boot of a level-0 player: the first-time delay
    EXPECT_EQ(GameInstance::NextInterstitial, now + 120 * WallClock::TicksPerSecond);
    // The due moment itself counts: one tick earlier nothing is shown.
    WallClock::Set(GameInstance::NextInterstitial - 1);
    EXPECT_FALSE(GameInstance::ShouldShowInterstitial());
    WallClock::Set(GameInstance::NextInterstitial);
    EXPECT_TRUE(GameInstance::ShouldShowInterstitial());

    // The clock stays at the due time from here, so only the timing mode and the Enabled switch
    // decide the next results.
    ads.Timing = GameSettings::AdsSettings::InterstitialTiming::Never;
    EXPECT_FALSE(GameInstance::ShouldShowInterstitial());
    ads.Timing = GameSettings::AdsSettings::InterstitialTiming::BeforeResultScreen;
    ads.Enabled = false;
    EXPECT_FALSE(GameInstance::ShouldShowInterstitial());
    ads.Enabled = true;
    EXPECT_TRUE(GameInstance::ShouldShowInterstitial());

    // The player is still at level 0, yet this refresh gives 30 s instead of 120 s, so the level
    // alone does not choose the delay.
    GameInstance::RefreshInterstitialDelay(); // after an ad: the regular delay
    EXPECT_EQ(GameInstance::NextInterstitial, WallClock::NowTicks() + 30 * WallClock::TicksPerSecond);
    EXPECT_FALSE(GameInstance::ShouldShowInterstitial());
}

TEST_F(GameInstanceTest, DailyRewardTiming) {
    GameSettings::DailyRewardsSettings& daily = m_Settings->DailyRewards;
    daily.Enabled = true;
    // Level 2 is the lowest that gets rewards here; the last row of the table, at level 1, is
    // refused.
    daily.m_DailyRewardLevel_Fallback = 2;
    PlayerData& player = *PlayerData::Instance();
    // At 18:00 the next midnight is 6 hours away, the figure expected after a collection today.
    WallClock::Set(WallClock::FromDateTime(2026, 3, 10, 18, 0, 0));
    GameInstance::SetLevel(2);

    // Never collected: due at once.
    EXPECT_EQ(GameInstance::TimeUntilNextDailyReward(), 0);
    EXPECT_TRUE(GameInstance::IsDailyRewardAvailable());

    // Collected today: due at the next local midnight, and exactly then.
    player.LastDayStamp = WallClock::StartOfDay(WallClock::NowTicks());
    EXPECT_EQ(GameInstance::TimeUntilNextDailyReward(), 6 * 3600 * WallClock::TicksPerSecond);
    EXPECT_FALSE(GameInstance::IsDailyRewardAvailable());
    WallClock::Set(WallClock::FromDateTime(2026, 3, 11));
    EXPECT_EQ(GameInstance::TimeUntilNextDailyReward(), 0);
    EXPECT_TRUE(GameInstance::IsDailyRewardAvailable());

    // The test mode's day lasts two minutes from the stamp.
    daily.TestWith2Minutes = true;
    // A stamp 60 s old leaves 60 of the 120 s.
    player.LastDayStamp = WallClock::NowTicks() - 60 * WallClock::TicksPerSecond;
    EXPECT_EQ(GameInstance::TimeUntilNextDailyReward(), 60 * WallClock::TicksPerSecond);
    // A zero stamp means never collected, so time never blocks the rows below and each result
    // depends on the count, the switches and the level.
    player.LastDayStamp = 0;

    // Seven collected rewards still leave one to take; at eight they are used up unless Repopulate
    // is on.
    const struct {
        int collected;
        bool repopulate, enabled;
        int level;
        bool available;
    } cases[] = {{7, false, true, 2, true},
                 {8, false, true, 2, false},
                 {8, true, true, 2, true},
                 {0, false, false, 2, false},
                 {0, false, true, 1, false}};
    for (const auto& c : cases) {
        player.DailyRewardsCollected = c.collected;
        daily.Repopulate = c.repopulate;
        daily.Enabled = c.enabled;
        GameInstance::SetLevel(c.level);
        EXPECT_EQ(GameInstance::IsDailyRewardAvailable(), c.available)
            << c.collected << " collected, repopulate " << c.repopulate << ", level " << c.level;
    }
}

} // namespace
} // namespace pz::test
