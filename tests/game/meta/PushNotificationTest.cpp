/*
 * Checks how notifications are scheduled, replaced, cancelled and listed, with a store kept in a
 * temporary directory and a clock set by hand. Send turns a string id into a hash, which is the
 * notification's number in LocalNotifications, so sending the same id again replaces the earlier
 * one. The short form of Send takes its texts and icons from the registered settings, while the
 * long form gets them from the caller. ListNotifications is given the directory and prints what is
 * pending there.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"
#include "game/data/GameSettings.h"
#include "game/meta/NotificationsCommand.h"
#include "game/meta/PushNotification.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;
using namespace std::chrono_literals;
using LN = LocalNotifications;

namespace {

// The expected times count from here: 30 minutes later is 22:00 the same day, and 5 hours later is
// 02:30 on the next.
const int64_t kStart = WallClock::FromDateTime(2026, 5, 4, 21, 30, 0);

class PushNotificationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Naming the directory after the running test keeps the stores of different tests apart.
        m_Dir = pz::test::TempRoot() /
                ("pz-push-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        // Comes after the data path is set, so that the notifications used from here on belong to
        // this test's directory.
        LN::Unload();
        WallClock::Set(kStart);
        m_Settings->PushNotifications.Enabled = true;
        m_Settings->PushNotifications.Entries = {
            {"DailyRewards", "Reward ready", "Collect it", "icon_small", "icon_large"},
            {"Comeback", "We miss you", "The cat is bored", "", ""}};
        // The settings must be registered before a Send by id, which looks up its entry there.
        m_Settings->Init();
        PushNotification::Initialize({"DailyRewards", "Comeback"});
    }
    void TearDown() override {
        LN::Unload();
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    static int Hash(const char* id) { return PushNotification::StringToHash(id); }

    std::filesystem::path m_Dir;
    // Held by pointer so that a test can drop the settings halfway through.
    std::unique_ptr<GameSettings> m_Settings = std::make_unique<GameSettings>();
};

} // namespace

TEST_F(PushNotificationTest, InitializeRegistersOneHighImportanceChannelPerId) {
    const auto channels = LN::Channels();
    ASSERT_EQ(channels.size(), 2u);
    for (const auto& c : channels) {
        EXPECT_EQ(c.name, "Default Channel");
        EXPECT_EQ(c.description, "Generic notifications");
        EXPECT_EQ(c.importance, LN::Importance::High);
    }
    EXPECT_EQ(channels[1].id, "Comeback");
}

TEST_F(PushNotificationTest, SchedulingAnIdTwiceLeavesOneNotificationAtTheLaterTime) {
    PushNotification::Send("DailyRewards", 2h);
    // 26 hours, 3 minutes and 4 seconds roll over into one day and 02:03:04, hence the 1.02:03:04
    // in the log.
    PushNotification::Send("DailyRewards", 26h + 3min + 4s);
    EXPECT_TRUE(m_Log->Contains(
        LogLevel::Info, "Scheduling push notification DailyRewards (Reward ready/Collect it) in 1.02:03:04"));

    const auto all = LN::All();
    ASSERT_EQ(all.size(), 1u);
    // The fire time is the start plus the second delay: 93,784 seconds, or 937,840,000,000 ticks
    // of 100 ns.
    const LN::Notification expected{Hash("DailyRewards"),
                                    "DailyRewards",
                                    "Reward ready",
                                    "Collect it",
                                    "icon_small",
                                    "icon_large",
                                    kStart + PushNotification::TimeSpan(26h + 3min + 4s).count()};
    EXPECT_EQ(all[0], expected);
}

TEST_F(PushNotificationTest, OnlySettingsEntriesAreSentByIdAndRemovalCancelsDeliveredOnes) {
    PushNotification::Send("Unknown", 1h);
    EXPECT_TRUE(LN::All().empty());
    PushNotification::Send("Comeback", 1h);
    PushNotification::Send("DailyRewards", "Custom", "Text", 3h);
    // Two hours on, Comeback (due after one) has been delivered while DailyRewards (due after
    // three) is still pending.
    WallClock::Set(kStart + PushNotification::TimeSpan(2h).count());
    EXPECT_EQ(LN::GetStatus(Hash("Comeback")), LN::Status::Delivered);

    PushNotification::RemoveNotification("Comeback");
    // Removing an id that was never scheduled changes nothing.
    PushNotification::RemoveNotification("Never sent");
    const auto all = LN::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, "Custom");
    EXPECT_EQ(all[0].smallIcon, "") << "a direct send has no icons unless given";

    m_Settings.reset(); // no settings registered: nothing to send by id
    PushNotification::Send("Comeback", 1h);
    EXPECT_EQ(LN::All().size(), 1u);
}

TEST(PushNotificationFormatTest, HashesAreStableAndDelaysPrintAsTimeSpans) {
    // FNV-1a: the numbers must never change, or a scheduled notification could not be replaced.
    EXPECT_EQ(PushNotification::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(PushNotification::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(PushNotification::StringToHash("DailyRewards"), PushNotification::StringToHash("DailyReward"));

    using TS = PushNotification::TimeSpan;
    // A tick is 100 ns. Days appear only when there are some, the seven-digit fraction only when
    // it is not zero, and a minus sign goes before the whole text. So 1500 ms is 15,000,000 ticks
    // and prints one second and .5000000.
    const std::vector<std::pair<TS, std::string>> table = {
        {TS(0), "00:00:00"},
        {TS(2h), "02:00:00"},
        {TS(24h * 3 + 4h + 5min + 6s), "3.04:05:06"},
        {TS(-90s), "-00:01:30"},
        {TS(1500ms), "00:00:01.5000000"},
        {TS(1), "00:00:00.0000001"},
    };
    for (const auto& [delay, text] : table)
        EXPECT_EQ(PushNotification::FormatDelay(delay), text);
}

TEST_F(PushNotificationTest, ListNotificationsPrintsThePendingOnesSoonestFirst) {
    std::ostringstream empty;
    EXPECT_EQ(ListNotifications(m_Dir.string(), empty), 0);
    EXPECT_EQ(empty.str(), "No pending notifications.\n");

    // Sent in the reverse of firing order, so the listing has to sort. The tab and the line break
    // must come out as spaces, since they separate columns and rows.
    PushNotification::Send("DailyRewards", "Tab\there", "Two\nlines", 5h, "s", "l");
    PushNotification::Send("Comeback", 30min);
    std::ostringstream out;
    EXPECT_EQ(ListNotifications(m_Dir.string(), out), 0);
    EXPECT_EQ(out.str(), "channel\tid\tfire time\ttitle\ttext\ticon\tlarge icon\n"
                         "Comeback\t" +
                             std::to_string(Hash("Comeback")) +
                             "\t2026-05-04T22:00:00\tWe miss you\tThe cat is bored\t\t\n"
                             "DailyRewards\t" +
                             std::to_string(Hash("DailyRewards")) +
                             "\t2026-05-05T02:30:00\tTab here\tTwo lines\ts\tl\n");

    // Overwrites the store with text that does not parse. The listing then returns 1 and reports
    // through the log.
    std::ofstream(m_Dir / LN::FileName) << "{ damaged";
    std::ostringstream bad;
    EXPECT_EQ(ListNotifications(m_Dir.string(), bad), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "is damaged"));
    EXPECT_EQ(ListNotifications((m_Dir / "missing").string(), bad), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "does not exist"));
    // Neither failure wrote anything to the stream, not even the header row.
    EXPECT_TRUE(bad.str().empty());
}
