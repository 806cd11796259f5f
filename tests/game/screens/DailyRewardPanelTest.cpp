#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/customization/CustomizationContent.h"
#include "content/screens/ScreenContent.h"
#include "content/settings/DataContent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/meta/PushNotification.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/runtime/MainThreadRunner.h"
#include "game/screens/DailyRewardAlert.h"
#include "game/screens/DailyRewardPanel.h"
#include "game/screens/RevealScreen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;
namespace fs = std::filesystem;
using State = DailyRewardPanel::State;

namespace {

// Ticks for a day and time in March 2026, the month in which nearly all of these tests take place.
int64_t At(int day, int hour, int minute = 0) {
    return WallClock::FromDateTime(2026, 3, day, hour, minute);
}
constexpr int64_t kHour = 3600 * WallClock::TicksPerSecond;

// The daily-reward menu built by the content over the shipped ladder (Day0 50 coins, Day1 100
// up to 300 by 25, Day3 a dance, ..., Day7 a dance per cycle), the shipped settings, a level-3
// player and the wall clock at 2 March 10:00.
class DailyRewardPanelTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = test::TempRoot() /
                ("pz-daily-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder name is the same on each run, so leftovers of a run that was cut short are
        // cleared before use.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        LocalNotifications::Unload();
        GameInstance::ResetForTests();
        MainThreadRunner::ResetForTests();
        GameObject::Create("Runner")->AddComponent<MainThreadRunner>();
        m_Settings = content::CreateGameSettings();
        m_Settings->Init();
        // Registered under the same id that Pending looks up.
        PushNotification::Initialize({DailyRewardDatabase::NotificationId});
        content::RegisterCustomizationContent();
        Resources::Load<CustomizationDatabase>(CustomizationDatabase::ResourcePath)->Init();
        content::RegisterScreenScenes();
        WallClock::Set(At(2, 10));
        PlayerData::SetInstance(PlayerData::CreateNew());
        GameInstance::SetLevel(3);
        m_Database = Resources::Load<DailyRewardDatabase>(DailyRewardDatabase::ResourcePath);
        m_Database->Init();
        // These two flags are static and outlive a test, so each test starts them as a new run of
        // the game would.
        DailyRewardPanel::HasPendingPushNotification = false;
        DailyRewardAlert::s_AutoDisplay = true;
        m_Level.displayString = "LEVEL 4";
        GameInstance::SetCurrentLevel(&m_Level);
        m_Refreshes = 0;
        // Counts refresh events; the handler captures this and is released first in TearDown.
        m_Subs += DailyRewardPanel::OnRefresh.Subscribe([this] { ++m_Refreshes; });
    }
    void TearDown() override {
        m_Subs.Clear();
        // The scene is torn down while the player record and the settings still exist, so
        // components that read them on their way out still find them. In the other order they
        // would meet a null record.
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        GameInstance::ResetForTests();
        MainThreadRunner::ResetForTests();
        LocalNotifications::Unload();
        UI::Reset();
        m_Settings.reset();
        WallClock::Set(At(2, 10));
        fs::remove_all(m_Dir);
    }

    PlayerData& Player() { return *PlayerData::Instance(); }
    // Opens the menu afresh, closing one that is still open, so a test can change record or
    // settings and call this again. Each opening costs a frame on the clock.
    void Open() {
        if (m_Menu.IsValid())
            Close();
        m_Menu = SceneManager::LoadScene("DailyRewards", LoadSceneMode::Additive);
        Step();
    }
    void Close() {
        // The unload is asynchronous, so two frames are run before the test goes on. The handle is
        // cleared at once so that Open does not try to close the scene again.
        SceneManager::UnloadSceneAsync(m_Menu);
        m_Menu = Scene{};
        Step(2);
    }
    // Also finds cards that are hidden, which lets a test ask whether a card was switched off.
    // Null if the menu is not open.
    static DailyRewardPanel* Card(int day) {
        GameObject* go = UI::Find("Day" + std::to_string(day), true);
        return go ? go->GetComponent<DailyRewardPanel>() : nullptr;
    }
    static State StateOf(int day) { return Card(day)->CurrentState(); }
    // A card has a coin view and an item view, and the countdown is read from whichever is
    // showing. "<hidden>" means that neither shows one.
    static std::string CountdownOf(int day) {
        for (const char* state : {"Coins", "Item"})
            if (GameObject* go =
                    UI::Find("Day" + std::to_string(day) + "/" + state + "/CountdownPanel/Countdown"))
                return go->GetComponent<Text>()->GetText();
        return "<hidden>";
    }
    // Taps the ready card's button and lets the coins roll in (two seconds, on the clock too);
    // the index of the day collected, or -1.
    int Collect() {
        // The day is worked out from the count before the click. With 7 collected before and 8
        // after, the result is 7, whereas the new count would already name day 1 of the next
        // cycle.
        const int before = Player().DailyRewardsCollected;
        if (!UI::Click("CollectButton"))
            return -1;
        Simulate(2.0);
        return Player().DailyRewardsCollected > before ? DailyRewardDatabase::NextDay(before) : -1;
    }
    // Sets the clock and lets the open menu see it.
    void Clock(int64_t ticks) {
        WallClock::Set(ticks);
        Step();
    }
    static std::optional<LocalNotifications::Notification> Pending() {
        return LocalNotifications::Find(PushNotification::StringToHash(DailyRewardDatabase::NotificationId));
    }

    fs::path m_Dir;
    LevelSettings m_Level;
    std::unique_ptr<GameSettings> m_Settings;
    DailyRewardDatabase* m_Database = nullptr;
    Scene m_Menu;
    // Refresh events seen since SetUp or since a test last set it to zero.
    int m_Refreshes = 0;
    Subscriptions m_Subs;
};

TEST_F(DailyRewardPanelTest, ANewPlayerSeesDayZeroReadyAndTheWeekAhead) {
    Open();
    EXPECT_EQ(StateOf(0), State::ReadyCoins);
    EXPECT_EQ(Card(0)->Coins(), 50);
    const State expected[] = {State::NormalCoins,        State::NormalCoins, State::NormalCustomization,
                              State::NormalCoins,        State::NormalCoins, State::NormalCoins,
                              State::NormalCustomization};
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(StateOf(day), expected[day - 1]) << "day " << day;
    EXPECT_EQ(Card(3)->Coins(), 0);
    EXPECT_EQ(Card(3)->Sprite(), "Icon_Dance_G"); // the first dance of the gift page
    // Days are counted from 1 for the player: the card of the saved index 2 is the third day.
    EXPECT_EQ(UI::Find("Day1/Coins/DayLabel")->GetComponent<Text>()->GetText(), "DAY 2");
    EXPECT_EQ(UI::Find("Day2/Coins/DayLabel")->GetComponent<Text>()->GetText(), "DAY 3");
    EXPECT_EQ(UI::Find("Day2/Coins/RewardLabel")->GetComponent<Text>()->GetText(), "150");

    // Below the level threshold the first card waits for the level, with nothing to count down.
    Close();
    GameInstance::SetLevel(2);
    Open();
    EXPECT_EQ(StateOf(0), State::NormalCoins);
    EXPECT_FALSE(Card(0)->ShowsCountdown());
}

TEST_F(DailyRewardPanelTest, TheLadderTurnsAtLocalMidnight) {
    Open();
    EXPECT_EQ(Collect(), 0);
    EXPECT_EQ(Player().Currency, 50);
    // The stamp is the midnight that began the day, not the moment of collecting, and that is why
    // the next card turns at midnight and not 24 hours later.
    EXPECT_EQ(Player().LastDayStamp, At(2, 0));
    EXPECT_EQ(StateOf(0), State::Empty);
    EXPECT_EQ(StateOf(1), State::NormalCoins);
    // Collecting took two seconds, and the hours left are rounded down.
    EXPECT_EQ(CountdownOf(1), "13H"); // 13 h 59 min 58 s
    EXPECT_EQ(Collect(), -1) << "one reward a day";

    // The open menu counts down and turns the card ready at midnight by itself.
    const struct {
        int64_t clock;
        const char* countdown;
        State day1;
    } steps[] = {{At(2, 21, 30), "2H", State::NormalCoins},
                 {At(2, 23, 14) + 30 * WallClock::TicksPerSecond, "45M", State::NormalCoins},
                 {At(2, 23, 59) + 39 * WallClock::TicksPerSecond, "20S", State::NormalCoins},
                 {At(3, 0), "", State::ReadyCoins}};
    for (const auto& s : steps) {
        Clock(s.clock);
        Step();
        EXPECT_EQ(StateOf(1), s.day1) << s.countdown;
        // A ready card has no countdown, so the text of the last row is not compared.
        if (s.day1 != State::ReadyCoins)
            EXPECT_EQ(CountdownOf(1), s.countdown);
    }
    EXPECT_EQ(Collect(), 1);
    // 50 from day 0 and 100 from day 1.
    EXPECT_EQ(Player().Currency, 150);
    EXPECT_EQ(Player().LastDayStamp, At(3, 0));
}

TEST_F(DailyRewardPanelTest, ACollectionIsSavedWholeSoARestartCannotPayItTwice) {
    Open();
    ASSERT_EQ(Collect(), 0);
    // Stands for a restart: the record in memory is dropped and read back from the file. Count,
    // stamp and coins must all have been saved, since a missing stamp or count would make the
    // reward due again.
    PlayerData::SetInstance(nullptr);
    SaveSystem::Load();
    EXPECT_EQ(Player().DailyRewardsCollected, 1);
    EXPECT_EQ(Player().LastDayStamp, At(2, 0));
    EXPECT_EQ(Player().Currency, 50);
    Open();
    EXPECT_EQ(Collect(), -1);
}

TEST_F(DailyRewardPanelTest, AMissedDayPaysTheNextCardOnce) {
    Open();
    ASSERT_EQ(Collect(), 0);
    Clock(At(6, 18)); // three days away
    EXPECT_EQ(StateOf(1), State::ReadyCoins);
    EXPECT_EQ(Collect(), 1);
    // The stamp jumps to the day of collecting, so the days missed in between are not paid one
    // after another.
    EXPECT_EQ(Collect(), -1);
    EXPECT_EQ(Player().DailyRewardsCollected, 2);
    EXPECT_EQ(StateOf(2), State::NormalCoins);
    // Five hours, 59 minutes and 58 seconds remain, rounded down.
    EXPECT_EQ(CountdownOf(2), "5H"); // 18:00 and two seconds
}

// The clock can be set back, or a reward collected while it ran ahead and then put right.
TEST_F(DailyRewardPanelTest, AClockSetBackOrFarAheadPaysNothingTwiceAndLocksNothingForLong) {
    // In each row the reward is collected at the first time and the clock then goes back to the
    // second, which leaves the stamp in the future. In the last row midnight is only two minutes
    // away again, yet the wait must still be a full day.
    const struct {
        const char* name;
        int64_t collectAt;
        int64_t thenAt;
    } cases[] = {{"set back two days", At(5, 10), At(3, 12)},
                 {"collected a month ahead, then put right", At(30, 8), At(2, 11)},
                 {"set back a few minutes past midnight", At(5, 0, 2), At(4, 23, 58)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each row; Open then replaces the menu left over from the row before.
        PlayerData::SetInstance(PlayerData::CreateNew());
        WallClock::Set(c.collectAt);
        Open();
        ASSERT_EQ(Collect(), 0);
        Clock(c.thenAt);
        EXPECT_EQ(StateOf(1), State::NormalCoins) << "nothing is paid for moving the clock back";
        EXPECT_EQ(CountdownOf(1), "24H"); // a day from the moment the clock was seen
        // One minute short of the full day the card still waits.
        Clock(c.thenAt + 23 * kHour + 59 * 60 * WallClock::TicksPerSecond);
        EXPECT_EQ(StateOf(1), State::NormalCoins);
        // The extra second keeps the check clear of the exact limit.
        Clock(c.thenAt + 24 * kHour + WallClock::TicksPerSecond);
        EXPECT_EQ(StateOf(1), State::ReadyCoins) << "a day later the ladder goes on";
        EXPECT_EQ(Collect(), 1);
        EXPECT_EQ(Collect(), -1);
    }
    // Far ahead the clock pays one card, not one per day skipped.
    PlayerData::SetInstance(PlayerData::CreateNew());
    WallClock::Set(At(2, 10));
    Open();
    ASSERT_EQ(Collect(), 0);
    // A whole year ahead still makes only the next card due.
    Clock(WallClock::FromDateTime(2027, 3, 2, 10));
    EXPECT_EQ(Collect(), 1);
    EXPECT_EQ(Collect(), -1);
}

TEST_F(DailyRewardPanelTest, DaySevenEndsTheWeekAndTheRepeatCyclePaysMore) {
    // Seven collected means days 0 to 6 are done and day 7 is next, still in cycle 0.
    Player().DailyRewardsCollected = 7;
    Open();
    EXPECT_EQ(StateOf(7), State::ReadyCustomization);
    // Set to zero after opening, so only refreshes caused by the collection are counted.
    m_Refreshes = 0;
    EXPECT_EQ(Collect(), 7);
    EXPECT_EQ(m_Refreshes, 0) << "collecting day 7 leaves the other cards as they are";
    // The dance is shown on the reveal screen and is the player's once claimed there. This test
    // has no game flow, so the screen the flow would open is opened here.
    SceneManager::LoadScene(RevealScreen::SceneName, LoadSceneMode::Additive);
    Simulate(1.0);
    RevealScreen* reveal = RevealScreen::Instance();
    ASSERT_NE(reveal, nullptr) << "a customization day opens the reveal screen";
    // Collecting only leads to the reveal; the dance is not yet the player's until it is claimed
    // there.
    EXPECT_FALSE(Player().IsCustomizationUnlocked(PlayerData::Customization::Dance, 7));
    reveal->OnFreeClaim();
    Simulate(1.0);
    EXPECT_TRUE(Player().IsCustomizationUnlocked(PlayerData::Customization::Dance, 7));
    // Claiming also equips it; index 2 of the equipped set is the dance.
    EXPECT_EQ(Player().EquippedCustomization[2], 7);

    // The next week: day 0 counts as collected, day 1 pays a cycle more, day 7 the next dance.
    Clock(At(3, 9));
    Open();
    EXPECT_EQ(StateOf(0), State::Empty);
    EXPECT_EQ(StateOf(1), State::ReadyCoins);
    // Base 100 plus one step of 25 for cycle 1.
    EXPECT_EQ(Card(1)->Coins(), 125);
    EXPECT_EQ(Card(7)->Sprite(), "Icon_Dance_I");

    // Without the repeat the ladder ends after day 7: nothing more is due and day 0 is gone.
    m_Settings->DailyRewards.Repopulate = false;
    Open();
    EXPECT_EQ(StateOf(1), State::NormalCoins);
    EXPECT_EQ(Collect(), -1);
    EXPECT_FALSE(Card(0)->GetGameObject().ActiveSelf());
}

// Covers both ways an item day turns into coins: the player has the dance already, or the cycle is
// past the end of the item list.
TEST_F(DailyRewardPanelTest, AnItemAlreadyOwnedOrPastTheListPaysCoins) {
    Player().UnlockCustomization(PlayerData::Customization::Dance, 6); // day 3's dance, from a chest
    Player().DailyRewardsCollected = 3;
    Open();
    EXPECT_EQ(StateOf(3), State::ReadyCoins);
    EXPECT_EQ(Card(3)->Coins(), 200);
    Close();
    // 17 collected gives (17 - 1) / 7 = 2 for the cycle and a remainder of 2, which is day 3.
    Player().DailyRewardsCollected = 14 + 3; // cycle 2: the list names no item for it
    Open();
    EXPECT_EQ(StateOf(3), State::ReadyCoins);
    EXPECT_EQ(Card(3)->Coins(), 300);
    EXPECT_EQ(Collect(), 3);
    EXPECT_EQ(Player().Currency, 300);
}

TEST_F(DailyRewardPanelTest, TheNotificationIsDueWhenTheNextRewardIs) {
    Open();
    ASSERT_EQ(Collect(), 0);
    EXPECT_FALSE(Pending()) << "the first collection only arms the notification";
    EXPECT_TRUE(DailyRewardPanel::HasPendingPushNotification);

    Clock(At(3, 9, 30));
    ASSERT_EQ(Collect(), 1);
    ASSERT_TRUE(Pending());
    // The next local midnight, the same moment at which the next card turns ready.
    EXPECT_EQ(Pending()->fireTime, At(4, 0));
    EXPECT_FALSE(DailyRewardPanel::HasPendingPushNotification);

    // In the two-minute test mode the next one is two minutes off.
    m_Settings->DailyRewards.TestWith2Minutes = true;
    Clock(At(4, 0, 1));
    ASSERT_EQ(Collect(), 2);
    // In test mode the stamp is the time of the click and not midnight. One frame of a sixtieth of
    // a second passed in Clock before the click, and the two seconds of coin animation come after
    // it.
    EXPECT_EQ(Player().LastDayStamp, At(4, 0, 1) + WallClock::TicksPerSecond / 60); // the moment itself
    EXPECT_EQ(Pending()->fireTime, Player().LastDayStamp + DailyRewardDatabase::TestInterval);
}

// The front end's button: lit while a reward waits, asking for the menu once a run, hidden when
// the ladder is over or the menu opens by itself instead.
TEST_F(DailyRewardPanelTest, TheFrontEndButtonCarriesTheBadgeWhileARewardWaits) {
    // The front end is loaded with the level and record from SetUp, where a first reward is
    // waiting, so the badge is lit at once.
    const Scene frontEnd = SceneManager::LoadScene("FrontEnd", LoadSceneMode::Additive);
    Step();
    auto* alert = UI::Find("DailyRewardAlert")->GetComponent<DailyRewardAlert>();
    EXPECT_TRUE(alert->IsDisplayingAlert());
    EXPECT_FALSE(DailyRewardAlert::s_AutoDisplay) << "the menu was asked for once this run";
    EXPECT_GT(alert->m_RefreshTimer, 0.0f);

    const struct {
        const char* name;
        int collected;
        bool repopulate, autoTrigger;
        int64_t stamp, clock;
        // A stamp of 0 stands for no earlier collection, so only the count and the settings can
        // hold the reward back. A stamp of today's midnight means it was already collected today.
        bool button, badge;
    } cases[] = {{"a reward waits", 3, true, false, 0, At(2, 10), true, true},
                 {"collected today", 3, true, false, At(2, 0), At(2, 10), true, false},
                 {"the week is over without the repeat", 8, false, false, 0, At(9, 10), false, false},
                 {"the week is over with the repeat", 8, true, false, 0, At(9, 10), true, true},
                 {"the menu opens by itself instead", 3, true, true, 0, At(9, 10), false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player().DailyRewardsCollected = c.collected;
        Player().LastDayStamp = c.stamp;
        m_Settings->DailyRewards.Repopulate = c.repopulate;
        m_Settings->DailyRewards.AutoTriggerInGame = c.autoTrigger;
        Clock(c.clock);
        // Looked up without hidden objects, so a null result means that the button is not showing.
        EXPECT_EQ(UI::Find("DailyRewardButton") != nullptr, c.button);
        EXPECT_EQ(alert->IsDisplayingAlert(), c.badge);
    }
    SceneManager::UnloadSceneAsync(frontEnd);
    Step(2);
}

// The single form takes the largest unit that is not zero and drops the rest, so 2 h 30 min
// becomes "2H"; zero gives "0S". A full day stays in hours in both forms, as there is no unit for
// days.
TEST(DailyRewardCountdown, SingleUnitOrClock) {
    const struct {
        int64_t seconds;
        const char* single;
        const char* clock;
    } cases[] = {{2 * 3600 + 30 * 60, "2H", "02:30:00"},
                 {45 * 60, "45M", "00:45:00"},
                 {20, "20S", "00:00:20"},
                 {0, "0S", "00:00:00"},
                 {86400, "24H", "24:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyRewardPanel::FormatCountdown(c.seconds * WallClock::TicksPerSecond, true), c.single);
        EXPECT_EQ(DailyRewardPanel::FormatCountdown(c.seconds * WallClock::TicksPerSecond, false), c.clock);
    }
}

TEST(DailyRewardLadder, CyclesDaysAndCoins) {
    const struct {
        int collected, cycle, day;
    } days[] = {
        {0, 0, 0}, {1, 0, 1}, {7, 0, 7}, {8, 1, 1}, {14, 1, 7}, {15, 2, 1}, {2147483647, 306783378, 1}};
    for (const auto& d : days) {
        EXPECT_EQ(DailyRewardDatabase::Cycle(d.collected), d.cycle) << d.collected;
        EXPECT_EQ(DailyRewardDatabase::NextDay(d.collected), d.day) << d.collected;
    }
    DailyRewardData data;
    // Start, upper limit and step per cycle. Cycle 3 gives 100 + 3 * 50 = 250, and cycle 9 would
    // give 550 but is held at 300. In the last pair the uncapped amount is above 15 billion,
    // beyond an int, so the limit has to apply before the conversion.
    data.coins = {100.0f, 300.0f, 50.0f};
    const int coins[][2] = {{0, 100}, {1, 150}, {3, 250}, {4, 300}, {9, 300}, {306783378, 300}};
    for (const auto& c : coins)
        EXPECT_EQ(DailyRewardDatabase::Coins(data, c[0]), c[1]) << "cycle " << c[0];
}

} // namespace
