/*
 * Exercises the notification store: scheduling, status, cancelling, logging and recovery from
 * damaged files. Each fixture test has its own data folder and starts with the wall clock set to
 * noon on 10 March 2026. Unload drops what is held in memory, so the next call reads the file
 * again, and the tests use this to act as a new process. A notification needs a registered
 * channel, so the fixture registers "Daily" before any test schedules one.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using LN = LocalNotifications;

namespace {

const int64_t kNoon = WallClock::FromDateTime(2026, 3, 10, 12, 0, 0);
// Counted in clock ticks like the fire times, so kNoon + kHour is 13:00.
constexpr int64_t kHour = 3600 * WallClock::TicksPerSecond;

class LocalNotificationsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = pz::test::TempRoot() /
                ("pz-local-notifications-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        // Comes after the new data path and before the channel is registered, so that the channel
        // goes into this test's store and not into state left by an earlier one.
        LN::Unload();
        WallClock::Set(kNoon);
        LN::RegisterChannel({"Daily", "Default Channel", "Generic notifications", LN::Importance::High});
    }
    void TearDown() override {
        // Closed first because a test may have its log file inside the folder removed below.
        EventLog::Close();
        LN::Unload();
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    // Only the id, fire time and title vary, so two calls with the same arguments give equal
    // notifications and a whole record can be compared at once.
    static LN::Notification Note(int id, int64_t fire, std::string title = "Ready") {
        return {id, "Daily", std::move(title), "Come back", "small", "large", fire};
    }
    std::filesystem::path m_Dir;
};

} // namespace

TEST_F(LocalNotificationsTest, SchedulingAnIdAgainReplacesItAndSurvivesANewProcess) {
    ASSERT_TRUE(LN::Schedule(Note(7, kNoon + kHour, "first")));
    ASSERT_TRUE(LN::Schedule(Note(8, kNoon + 2 * kHour)));
    ASSERT_TRUE(LN::Schedule(Note(7, kNoon + 5 * kHour, "second")));

    LN::Unload(); // what another process would find in the data folder
    const auto all = LN::All();
    // Two and not three, since the second request for id 7 took the place of the first. Id 8 now
    // comes before it.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, 8);
    EXPECT_EQ(all[1], Note(7, kNoon + 5 * kHour, "second"));
    ASSERT_TRUE(LN::FindChannel("Daily"));
    EXPECT_EQ(LN::FindChannel("Daily")->importance, LN::Importance::High);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / (std::string(LN::FileName) + ".tmp")));
}

TEST_F(LocalNotificationsTest, StatusFollowsTheWallClockAndCancelRemovesEither) {
    ASSERT_TRUE(LN::Schedule(Note(1, kNoon + kHour)));
    ASSERT_TRUE(LN::Schedule(Note(2, kNoon + 3 * kHour)));
    EXPECT_EQ(LN::GetStatus(1), LN::Status::Scheduled);

    // The time is now 14:00, past the 13:00 of id 1 and before the 15:00 of id 2. Nothing but the
    // clock has changed, so the status must come from comparing it with the fire time.
    WallClock::Set(kNoon + 2 * kHour);
    EXPECT_EQ(LN::GetStatus(1), LN::Status::Delivered);
    EXPECT_EQ(LN::GetStatus(2), LN::Status::Scheduled);

    LN::Cancel(1);
    LN::Cancel(2);
    LN::Cancel(3); // unknown ids are ignored
    for (int id : {1, 2, 3})
        EXPECT_EQ(LN::GetStatus(id), LN::Status::Unknown) << id;
    // Reading the store again shows that the cancellations reached the file.
    LN::Unload();
    EXPECT_TRUE(LN::All().empty());
}

TEST_F(LocalNotificationsTest, EveryRequestIsLoggedAndAnUnknownChannelIsRefused) {
    const auto path = m_Dir / "events.jsonl";
    ASSERT_TRUE(EventLog::Open(path.string()));
    // A refused request stores nothing but still leaves a log record, which the action list below
    // expects first.
    EXPECT_FALSE(LN::Schedule({5, "Nope", "t", "x", "", "", kNoon}));
    EXPECT_EQ(LN::GetStatus(5), LN::Status::Unknown);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "channel 'Nope' is not registered"));
    ASSERT_TRUE(LN::Schedule(Note(6, kNoon + kHour)));
    LN::Cancel(6);
    EventLog::Close();

    std::vector<std::string> actions;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto j = nlohmann::json::parse(line); j["type"] == "notifications") {
            // A refusal is recognised by the presence of the field, whatever its value.
            actions.push_back(j["action"].get<std::string>() + (j.contains("refused") ? "(refused)" : ""));
            // The id check leaves out the refused request, whose fire time was noon.
            if (j["action"] == "schedule" && j["id"] == 6)
                EXPECT_EQ(j["fireTime"], "2026-03-10T13:00:00");
            // The record holds the status from before the cancel; the clock still reads noon, so a
            // 13:00 notification was only scheduled.
            if (j["action"] == "cancel")
                EXPECT_EQ(j["status"], "scheduled");
        }
    EXPECT_EQ(actions, (std::vector<std::string>{"schedule(refused)", "schedule", "cancel"}));
}

TEST_F(LocalNotificationsTest, ADamagedFileIsReportedAndStartsEmpty) {
    // The first text is not JSON at all. The other two parse, but one has a string as a
    // notification id and the other an importance of 9.
    for (const char* bad : {"{ not json", R"({"notifications":[{"id":"x","channel":"Daily","fireTicks":1}]})",
                            R"({"channels":[{"id":"c","importance":9}]})"}) {
        std::ofstream(m_Dir / LN::FileName) << bad;
        std::vector<LN::Channel> channels;
        std::vector<LN::Notification> notes;
        std::string error;
        // ReadStore reports damage through its result and the error text, while the ordinary path
        // below logs a warning and carries on with an empty list.
        EXPECT_FALSE(LN::ReadStore(m_Dir.string(), channels, notes, &error)) << bad;
        EXPECT_NE(error.find(LN::FileName), std::string::npos) << error;

        LN::Unload();
        m_Log->Clear();
        EXPECT_TRUE(LN::All().empty()) << bad;
        EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "starting with no notifications")) << bad;
    }
    // The next change writes a sound file again.
    LN::RegisterChannel({"Daily", "Default Channel", "", LN::Importance::High});
    // The channel is registered again first, because scheduling on an unknown one is refused. A
    // fire time equal to the current time is accepted.
    ASSERT_TRUE(LN::Schedule(Note(1, kNoon)));
    std::vector<LN::Channel> channels;
    std::vector<LN::Notification> notes;
    EXPECT_TRUE(LN::ReadStore(m_Dir.string(), channels, notes));
    EXPECT_EQ(notes.size(), 1u);
}

// Tick zero is the first moment of year 1. The rows include a leap day and the day after February
// in 2100, which is not a leap year. The last row adds 9,999,999 ticks and still prints second 01,
// so fractions are cut off and not rounded.
TEST(LocalNotificationsFormatTest, TicksPrintAsLocalIsoTime) {
    const std::vector<std::pair<int64_t, std::string>> table = {
        {0, "0001-01-01T00:00:00"},
        {WallClock::FromDateTime(1970, 1, 1), "1970-01-01T00:00:00"},
        {WallClock::FromDateTime(2024, 2, 29, 13, 5, 9), "2024-02-29T13:05:09"},
        {WallClock::FromDateTime(2100, 3, 1, 23, 59, 59), "2100-03-01T23:59:59"},
        {WallClock::FromDateTime(2026, 12, 31, 0, 0, 1) + 9'999'999, "2026-12-31T00:00:01"},
    };
    for (const auto& [ticks, text] : table)
        EXPECT_EQ(LN::FormatTicks(ticks), text);
}
