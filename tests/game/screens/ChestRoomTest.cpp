/*
 * Plays the chest room over the real content, from the three-key route in, through opening chests,
 * restarting and refilling keys by video, to the way out. Enter sets the keys and walks in, Tap
 * presses chest buttons, and the results are read from the room, from the live PlayerData and,
 * through FromFile, from the save. These tests share the static player record, settings and remote
 * configuration, so the order of booting, changing settings and entering matters. Prize tables are
 * also checked directly, without a room, and a separate test covers the retry event for a missed
 * key.
 */
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/screens/ScreenContent.h"
#include "content/settings/DataContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/HouseAds.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/data/ContentChecker.h"
#include "game/hud/KeyPanel.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/PlaySession.h"
#include "game/player/SaveSystem.h"
#include "game/screens/ChestButton.h"
#include "game/screens/ChestRoom.h"
#include "game/screens/PrizeUI.h"
#include "game/screens/RetryKeyAnalytics.h"
#include "game/widgets/CoinRoller.h"
#include "tests/game/flow/FlowFixture.h"

using namespace pz;

namespace {

// The real content booted to the front end, and the chest room opened the way the result screen
// opens it: three keys in hand, then ProceedToChestRoom.
class ChestRoomTest : public test::FlowFixture {
protected:
    // Ad behaviour set through RemoteConfig would otherwise carry over into the next test. The key
    // video test also calls this by hand between its cases.
    void TearDown() override {
        RemoteConfig::Clear();
        FlowFixture::TearDown();
    }
    // Needs a record to exist, so call it after Boot or after an instance has been set. Fetch it
    // anew rather than keeping the reference, since loading the save and FromFile both replace the
    // record.
    static PlayerData& Player() { return *PlayerData::Instance(); }
    // Coins credited, whether or not their roll has landed them on the counter yet.
    static int Coins() { return Player().Currency; }
    static bool RoomLoaded() { return SceneManager::GetSceneByName(ChestRoom::SceneName).IsValid(); }
    // Returns null while the room's canvas does not exist. The flag lets the search find inactive
    // objects too.
    static ChestRoom* Room() {
        GameObject* canvas = UI::Find("ChestRoomCanvas", true);
        return canvas ? canvas->GetComponent<ChestRoom>() : nullptr;
    }
    // Boots, hands the player three keys and walks into the room.
    ChestRoom& Enter() {
        // A test that has booted already, to read or change settings, or that enters a second
        // time, keeps its player and settings.
        if (!PlayerData::Instance())
            Boot();
        Player().Keys = 3;
        EXPECT_TRUE(ChestRoom::ProceedToChestRoom());
        // Gives the scene time to load and the room time to build before it is looked up.
        Simulate(1.0);
        ChestRoom* room = Room();
        EXPECT_NE(room, nullptr);
        return *room;
    }
    // As after the process ended: the record read back from the file and the room built again.
    ChestRoom& Restart() {
        // The room object goes away with its scene, so a reference taken before Restart must not
        // be used afterwards; use the returned one.
        SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName(ChestRoom::SceneName));
        Step(2);
        // Replaces the live record with the file's, so whatever was not saved is lost, as it would
        // be when the process ends. It has to come before the scene loads, because the new room is
        // built from this record.
        SaveSystem::Load();
        SceneManager::LoadScene(ChestRoom::SceneName, LoadSceneMode::Additive);
        Simulate(0.5);
        ChestRoom* room = Room();
        EXPECT_NE(room, nullptr);
        return *room;
    }
    // Goes through the chest's button instead of calling RevealContent, so the button's own state
    // takes part as it does for a player.
    static void Tap(ChestRoom& room, int index) {
        room.m_ChestButtons[static_cast<size_t>(index)]->GetComponent<Button>()->Click();
    }
    static void TapButton(const Ref<GameObject>& go) { go->GetComponent<Button>()->Click(); }
    // Prizes and chest buttons are parallel lists: the same index names a chest in both.
    static int Prize(ChestRoom& room, int index) {
        return room.m_Prizes[static_cast<size_t>(index)]->GetCoinTotal();
    }
    static std::vector<int> Amounts(ChestRoom& room) {
        std::vector<int> out;
        for (size_t i = 0; i < room.m_Prizes.size(); ++i)
            out.push_back(Prize(room, static_cast<int>(i)));
        return out;
    }
    static std::vector<bool> Opened(ChestRoom& room) {
        std::vector<bool> out;
        for (size_t i = 0; i < room.m_ChestButtons.size(); ++i)
            out.push_back(room.IsOpen(static_cast<int>(i)));
        return out;
    }
    static bool Interactable(ChestRoom& room, int index) {
        return room.m_ChestButtons[static_cast<size_t>(index)]->GetComponent<Button>()->Interactable();
    }
    static std::string CallToAction(ChestRoom& room) { return room.m_CallToAction->GetText(); }
    static bool Shown(const Ref<GameObject>& go) { return go && go->ActiveSelf(); }
    // Ordinary chests in index order, the top chest left out.
    static std::vector<int> Ordinary(ChestRoom& room) {
        // With nine chests and the top prize at index 4 this gives 0, 1, 2, 3, 5, 6, 7, 8. Tests
        // take their chests from here because the top chest may give an item instead of coins.
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(room.m_ChestButtons.size()); ++i)
            if (i != room.TopPrizeIndex())
                out.push_back(i);
        return out;
    }
    // The tab-wide ids of the chest page of the catalogue.
    static std::vector<int> PrizePageIds() {
        const CustomizationDatabase* database = CustomizationDatabase::Instance();
        const int tab = static_cast<int>(Settings().Keys.CustomizationPage.x);
        const int page = static_cast<int>(Settings().Keys.CustomizationPage.y);
        // Ids run on across the pages of a tab, so a page's ids start at its first index: a first
        // index of 12 and a count of 3 give 12, 13 and 14. An unknown page has no first index, and
        // value() then throws.
        const int first = database->GetFirstIndex(tab, page).value();
        std::vector<int> ids;
        for (int i = 0; i < database->GetTab(tab, page)->count; ++i)
            ids.push_back(first + i);
        return ids;
    }
    // The configured tab number serves both as the catalogue's tab and as the player's
    // customization slot.
    static PlayerData::Customization PrizeTab() {
        return static_cast<PlayerData::Customization>(static_cast<int>(Settings().Keys.CustomizationPage.x));
    }
    // The record as the file holds it now.
    std::unique_ptr<PlayerData> FromFile() {
        // Loading overwrites the live record, so a copy is taken first and put back at the end.
        // The order matters: copy, load, copy the loaded record, restore. The caller owns the
        // returned snapshot, and the running room goes on with the values it had.
        std::unique_ptr<PlayerData> current = std::make_unique<PlayerData>(Player());
        SaveSystem::Load();
        auto saved = std::make_unique<PlayerData>(Player());
        PlayerData::SetInstance(std::move(current));
        return saved;
    }
};

} // namespace

TEST_F(ChestRoomTest, ThreeKeysRouteToTheRoomAndFewerOrDisabledKeysDoNot) {
    Boot();
    // The case that routes stands last because it leaves the room loaded, and RoomLoaded would
    // then be true for a case that followed.
    struct Case {
        const char* name;
        int keys;
        bool enabled;
        bool routes;
    } cases[] = {
        {"two keys", 2, true, false},
        {"keys disabled", 3, false, false},
        {"three keys", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().Keys.Enabled = c.enabled;
        Player().Keys = c.keys;
        // The keys were written straight into the record, so the panel is told to redraw from it.
        KeyPanel::Refresh();
        EXPECT_EQ(ChestRoom::ProceedToChestRoom(), c.routes);
        // Time passes for the refused cases too, so a room that loaded late would be noticed.
        Simulate(1.0);
        EXPECT_EQ(RoomLoaded(), c.routes);
        EXPECT_EQ(Player().Keys, c.routes ? 0 : c.keys) << "the keys are spent only on the way in";
        if (c.routes) {
            ASSERT_NE(KeyPanel::Instance(), nullptr);
            for (const Ref<Image>& icon : KeyPanel::Instance()->Keys)
                EXPECT_FALSE(icon->Enabled()) << "the panel is emptied";
            ASSERT_NE(Room(), nullptr);
            EXPECT_EQ(Room()->KeysLeft(), 3);
        }
    }
}

// A player who left the game with three keys in the save: after the boot, the route opens the
// room, and the first chest spends the keys in the file too.
TEST_F(ChestRoomTest, ASaveWithThreeKeysOpensTheRoomAfterTheBoot) {
    // This runs ahead of Boot, so the settings are initialised by hand before a record is created.
    Settings().Init();
    std::unique_ptr<PlayerData> record = PlayerData::CreateNew();
    record->Initialized = true;
    record->Keys = 3;
    PlayerData::SetInstance(std::move(record));
    ASSERT_TRUE(SaveSystem::Save());
    // With the live record gone, the three keys found after the boot can only have come from the
    // file.
    PlayerData::SetInstance(nullptr);
    Boot();
    ASSERT_EQ(Player().Keys, 3);
    EXPECT_TRUE(ChestRoom::ProceedToChestRoom());
    Simulate(1.0);
    ChestRoom* room = Room();
    ASSERT_NE(room, nullptr);
    Tap(*room, Ordinary(*room)[0]);
    const std::unique_ptr<PlayerData> saved = FromFile();
    // The way in takes the record's keys to 0. Opening the first chest then saves what is left in
    // hand, 3 - 1 = 2.
    EXPECT_EQ(saved->Keys, 2);
    EXPECT_EQ(saved->Currency, Prize(*room, Ordinary(*room)[0]));
}

TEST_F(ChestRoomTest, EachChestOpensOncePaysOnceAndTheThirdKeyLocksTheRest) {
    ChestRoom& room = Enter();
    const std::vector<int> ordinary = Ordinary(room);
    const int start = Coins();
    EXPECT_EQ(CallToAction(room), "Tap Chests to Unlock");
    EXPECT_TRUE(Shown(room.m_KeysRoot));
    EXPECT_FALSE(Shown(room.m_EarnKeysButton));

    const int first = ordinary[0];
    Tap(room, first);
    Tap(room, first);
    room.RevealContent(first, true); // the room itself refuses it too
    EXPECT_EQ(room.KeysLeft(), 2) << "a second tap spends no key";
    // Checked before any time has passed: the coins are credited when the chest opens, not when
    // their roll lands.
    EXPECT_EQ(Coins(), start + Prize(room, first)) << "and pays nothing";
    Simulate(1.0); // the chest hides itself once opened; the coins land
    EXPECT_FALSE(room.m_ChestButtons[static_cast<size_t>(first)]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), start + Prize(room, first));

    Tap(room, ordinary[1]);
    Tap(room, ordinary[2]);
    EXPECT_EQ(room.KeysLeft(), 0);
    // Nine chests less the three opened. The top chest is among the six that remain.
    EXPECT_EQ(room.ChestsLeft(), 6);
    EXPECT_EQ(CallToAction(room), "Need More Keys!");
    for (int i : ordinary)
        if (!room.IsOpen(i))
            EXPECT_FALSE(Interactable(room, i)) << "chest " << i << " takes no tap without a key";
    // The fourth chest is tapped with no key in hand; it must stay shut, and the coin total below
    // must still be the sum of the first three prizes.
    Tap(room, ordinary[3]);
    EXPECT_FALSE(room.IsOpen(ordinary[3]));
    EXPECT_EQ(Coins(),
              start + Prize(room, ordinary[0]) + Prize(room, ordinary[1]) + Prize(room, ordinary[2]));
    EXPECT_TRUE(Shown(room.m_EarnKeysButton));
    EXPECT_FALSE(Shown(room.m_NoThanksButton)) << "no thanks waits its delay";
    // Running out of keys swaps the key display for the button that earns more.
    EXPECT_FALSE(Shown(room.m_KeysRoot));
    Simulate(2.0);
    EXPECT_TRUE(Shown(room.m_NoThanksButton));
    // The save lists the opened chests in the order in which they were opened.
    EXPECT_EQ(FromFile()->ChestProgress->unlocked, (std::vector<int>{ordinary[0], ordinary[1], ordinary[2]}));
}

TEST_F(ChestRoomTest, TheTopChestGivesAnItemUntilThePageIsOwnedThenItsCoins) {
    Boot();
    // Reads the catalogue and the settings, so it needs the boot above. Enter then finds a player
    // and does not boot again.
    const std::vector<int> page = PrizePageIds();
    ASSERT_FALSE(page.empty());
    ChestRoom& room = Enter();
    const int top = room.TopPrizeIndex();
    const int item = room.CustomizationPrizeId();
    ASSERT_NE(std::find(page.begin(), page.end(), item), page.end()) << "an item of the prize page";
    EXPECT_TRUE(room.m_TopPrize->GetGameObject().ActiveSelf());
    const int coins = Coins();
    Tap(room, top);
    EXPECT_TRUE(Player().IsCustomizationUnlocked(PrizeTab(), item));
    // The item won is put on at once as well as unlocked.
    EXPECT_EQ(Player().EquippedCustomization[static_cast<size_t>(PrizeTab())], item);
    EXPECT_EQ(Coins(), coins) << "an item pays no coins";
    EXPECT_TRUE(FromFile()->IsCustomizationUnlocked(PrizeTab(), item)) << "saved at once";

    // Every item of the page owned: the next room's top chest pays its coins instead.
    Simulate(1.0);
    // Two ordinary chests use up the remaining keys, since the no-thanks button is offered once
    // the keys have run out and its delay has passed.
    Tap(room, Ordinary(room)[0]);
    Tap(room, Ordinary(room)[1]);
    Simulate(2.0);
    TapButton(room.m_NoThanksButton);
    Simulate(2.0);
    // Done before the next Enter because the room settles its top prize as it is built. The list
    // includes the item already won.
    for (int id : page)
        Player().UnlockCustomization(PrizeTab(), id);
    ChestRoom& next = Enter();
    // An id of -1 means that the top chest holds no item and pays coins.
    EXPECT_EQ(next.CustomizationPrizeId(), -1);
    EXPECT_FALSE(next.m_TopPrize->GetGameObject().ActiveSelf()) << "no top-prize image";
    EXPECT_EQ(Prize(next, next.TopPrizeIndex()), Settings().Keys.NoCustomizationCoinsPrize);
    const int before = Coins();
    Tap(next, next.TopPrizeIndex());
    EXPECT_EQ(Coins(), before + Settings().Keys.NoCustomizationCoinsPrize);
}

TEST_F(ChestRoomTest, ARestartMidRoomFindsTheRoomAsItWasAndPaysNothingTwice) {
    ChestRoom& room = Enter();
    const std::vector<int> amounts = Amounts(room);
    const int top = room.TopPrizeIndex();
    const std::vector<int> ordinary = Ordinary(room);
    // Two chests in quick succession: the second saves while the first one's coins still roll.
    Tap(room, ordinary[0]);
    // A single frame, far shorter than a roll, so the first chest's coins are still on their way
    // when the second one opens.
    Step();
    Tap(room, ordinary[1]);
    const int paid = Coins();
    const std::unique_ptr<PlayerData> saved = FromFile();
    EXPECT_EQ(saved->Currency, paid) << "the file holds every coin credited, rolling or not";
    EXPECT_EQ(saved->Keys, 1) << "the unspent key is kept";
    EXPECT_EQ(saved->ChestProgress->unlocked, (std::vector<int>{ordinary[0], ordinary[1]}));

    ChestRoom& again = Restart();
    EXPECT_EQ(Coins(), paid);
    EXPECT_EQ(again.TopPrizeIndex(), top);
    EXPECT_EQ(Amounts(again), amounts) << "the same prizes in the same chests";
    std::vector<bool> expected(amounts.size(), false);
    expected[static_cast<size_t>(ordinary[0])] = expected[static_cast<size_t>(ordinary[1])] = true;
    EXPECT_EQ(Opened(again), expected);
    // Two of the nine chests are open, so 7 are left, counted from the restored record and not
    // from taps in this room.
    EXPECT_EQ(again.ChestsLeft(), static_cast<int>(amounts.size()) - 2);
    EXPECT_FALSE(again.m_ChestButtons[static_cast<size_t>(ordinary[0])]->GetGameObject().ActiveSelf());
    Tap(again, ordinary[0]);
    EXPECT_EQ(Coins(), paid) << "an opened chest stays paid";

    // The top chest opened, then a restart: its layout still stands, with the item shown won.
    Tap(again, top);
    // Opening the top chest spent the one key that the save had kept. The item is now owned, yet
    // after a restart the room must still show this id and not choose another prize.
    const int item = again.CustomizationPrizeId();
    ChestRoom& third = Restart();
    EXPECT_EQ(Amounts(third), amounts);
    EXPECT_TRUE(third.IsOpen(top));
    EXPECT_EQ(third.CustomizationPrizeId(), item);
    // The number of owned items is compared around a tap on the opened top chest, so a second item
    // given there would show.
    const int owned =
        static_cast<int>(Player().UnlockedCustomization[static_cast<size_t>(PrizeTab())].size());
    Tap(third, top);
    EXPECT_EQ(static_cast<int>(Player().UnlockedCustomization[static_cast<size_t>(PrizeTab())].size()),
              owned);

    // Leaving a room whose top chest is open ends its layout; the leftover keys are gone.
    third.OnContinue();
    const std::unique_ptr<PlayerData> left = FromFile();
    // A seed of 0 with no opened chests is the state of having no layout in progress, so the next
    // visit does not resume this one.
    EXPECT_EQ(left->ChestProgress->seed, 0);
    EXPECT_TRUE(left->ChestProgress->unlocked.empty());
    EXPECT_EQ(left->Keys, 0);
}

TEST_F(ChestRoomTest, TheKeyVideoRefillsOnlyWhenWatched) {
    struct Case {
        const char* name;
        const char* behaviour;
        bool closeEarly;
        bool refilled;
    } cases[] = {
        {"watched", "fill", false, true},
        {"skipped", "fill", true, false},
        {"failed", "fail", false, false},
        {"no fill", "nofill", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case a fresh player and room. The pairs stay balanced because the test
        // framework's own SetUp ran before the body and its TearDown runs after it. Remote values
        // must be set after this, since TearDown clears them.
        TearDown();
        SetUp();
        RemoteConfig::SetValue("houseads_rewarded", c.behaviour);
        // A two-second ad: closing it after 0.5 s counts as skipped, while the 0.5 s and 5 s
        // simulated below run well past its end.
        RemoteConfig::SetValue("houseads_rewarded_seconds", "2");
        ChestRoom& room = Enter();
        const std::vector<int> ordinary = Ordinary(room);
        // The video is offered once the keys are gone, so all three are spent first.
        for (int i = 0; i < 3; ++i)
            Tap(room, ordinary[static_cast<size_t>(i)]);
        Simulate(2.0);
        ASSERT_TRUE(Shown(room.m_NoThanksButton));
        TapButton(room.m_EarnKeysButton);
        if (c.closeEarly) {
            Simulate(0.5);
            GameObject* close = UI::Find("CloseAdButton", true);
            ASSERT_NE(close, nullptr);
            close->GetComponent<Button>()->OnClick.Invoke();
        }
        Simulate(0.5);
        // Long enough for the ad to finish and for the no-thanks delay to run again in the cases
        // without a refill.
        Simulate(5.0);
        EXPECT_EQ(room.KeysLeft(), c.refilled ? 3 : 0);
        EXPECT_EQ(Player().Keys, c.refilled ? 3 : 0) << "keys from the video are kept in the save";
        if (c.refilled) {
            EXPECT_EQ(CallToAction(room), "Tap Chests to Unlock");
            EXPECT_TRUE(Interactable(room, ordinary[3])) << "the reward meter has answered";
            // Opens a fourth chest to show that the refilled keys can be spent and are not just
            // displayed.
            Tap(room, ordinary[3]);
            EXPECT_TRUE(room.IsOpen(ordinary[3]));
        } else {
            EXPECT_EQ(CallToAction(room), "Need More Keys!");
            EXPECT_TRUE(Shown(room.m_NoThanksButton)) << "no thanks is back after its delay";
            EXPECT_FALSE(Interactable(room, ordinary[3]));
        }
    }
}

TEST_F(ChestRoomTest, BadPrizeTablesAreReportedAndPayNothingUnsafe) {
    // The first two values are the configured table, the next two what must remain of it, and the
    // last the exact messages in order. Amounts outside 1 to 100000 are dropped while the rest
    // keep their order. An unpayable top prize becomes the largest kept amount, 80 in one case and
    // 0 when nothing is left.
    struct Case {
        const char* name;
        std::vector<int> prizes;
        int top;
        std::vector<int> kept;
        int keptTop;
        std::vector<std::string> faults;
    } cases[] = {
        {"sound", {10, 20, 30, 40, 50, 60, 70, 80}, 500, {10, 20, 30, 40, 50, 60, 70, 80}, 500, {}},
        {"negative, zero and huge amounts",
         {10, -5, 0, 2000000000, 20, 30, 40, 50, 60, 70, 80},
         500,
         {10, 20, 30, 40, 50, 60, 70, 80},
         500,
         {"GameSettings: Keys.CoinPrizes[1] is -5, not from 1 to 100000 coins; left out of the chests",
          "GameSettings: Keys.CoinPrizes[2] is 0, not from 1 to 100000 coins; left out of the chests",
          "GameSettings: Keys.CoinPrizes[3] is 2000000000, not from 1 to 100000 coins; left out of the "
          "chests"}},
        {"too few for the room",
         {100, 200},
         500,
         {100, 200},
         500,
         {"GameSettings: Keys.CoinPrizes holds 2 payable amounts for 8 ordinary chests; the amounts are "
          "dealt again "
          "once each is used"}},
        {"bad top prize",
         {10, 20, 30, 40, 50, 60, 70, 80},
         -1,
         {10, 20, 30, 40, 50, 60, 70, 80},
         80,
         {"GameSettings: Keys.NoCustomizationCoinsPrize is -1, not from 1 to 100000 coins; the top chest "
          "pays the "
          "largest coin prize (80) instead"}},
        {"empty",
         {},
         0,
         {},
         0,
         {"GameSettings: Keys.NoCustomizationCoinsPrize is 0, not from 1 to 100000 coins; the top chest pays "
          "the "
          "largest coin prize (0) instead",
          "GameSettings: Keys.CoinPrizes holds no payable amount for the 8 ordinary chests; they open "
          "empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::KeysSettings keys;
        keys.CoinPrizes = c.prizes;
        keys.NoCustomizationCoinsPrize = c.top;
        std::vector<std::string> faults;
        // Nine chests include the top one, which is why the messages speak of 8 ordinary chests.
        const ChestPrizes table = ChestPrizes::Check(keys, 9, faults);
        EXPECT_EQ(table.CoinPrizes, c.kept);
        EXPECT_EQ(table.NoCustomizationCoinsPrize, c.keptTop);
        EXPECT_EQ(faults, c.faults);
    }

    // The room deals from the cleaned table: a negative or huge amount never reaches a chest,
    // and a short table repeats its amounts rather than leaving chests unpaid.
    Boot();
    // Changed after the boot has set up the settings and before Enter, which deals the prizes. Of
    // these four amounts, 100 and 40 are within range.
    Settings().Keys.CoinPrizes = {-50, 2000000000, 100, 40};
    ChestRoom& room = Enter();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "GameSettings: Keys.CoinPrizes[0] is -50"));
    for (int i : Ordinary(room))
        EXPECT_TRUE(Prize(room, i) == 100 || Prize(room, i) == 40) << "chest " << i << ": " << Prize(room, i);

    // The content check reads the registered settings and the room's size.
    ContentCheckOptions options;
    options.TemplatesRegistered = true;
    // The check loads no room, so it is told the chest count. One of them is the top chest, which
    // leaves the 8 ordinary ones named in the message.
    options.ChestRoomChests = content::kChestRoomChests;
    std::ostringstream out;
    RunContentCheck(PAWZOLLA_SOURCE_DIR "/content", out, options);
    EXPECT_NE(out.str().find("GameSettings: Keys.CoinPrizes[1] is 2000000000"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("2 payable amounts for 8 ordinary chests"), std::string::npos) << out.str();
    // Takes the prizes from newly created settings, undoing the bad table above, so the second run
    // judges the real content.
    Settings().Keys.CoinPrizes = content::CreateGameSettings()->Keys.CoinPrizes;
    // A separate stream, since the first one already holds GameSettings messages and would fail
    // the search below.
    std::ostringstream shipped;
    RunContentCheck(PAWZOLLA_SOURCE_DIR "/content", shipped, options);
    EXPECT_EQ(shipped.str().find("GameSettings"), std::string::npos) << "the shipped table is sound";
}

TEST_F(ChestRoomTest, LeavingPlaysTheChestRoomInterstitialWhenOneIsDue) {
    ChestRoom& room = Enter();
    for (int i = 0; i < 3; ++i)
        Tap(room, Ordinary(room)[static_cast<size_t>(i)]);
    Simulate(2.0);
    // Set after the simulated time and just before leaving, so the interstitial is due at the
    // moment the button is pressed.
    GameInstance::NextInterstitial = 0; // due now
    TapButton(room.m_NoThanksButton);
    // One frame is enough for the ad to come up but not to end, so the room can be seen still
    // waiting behind it.
    Step();
    ASSERT_NE(HouseAds::Current(), nullptr) << "an interstitial plays";
    EXPECT_TRUE(RoomLoaded()) << "the room waits for the interstitial";
    // Lets the interstitial run out, after which the room is unloaded.
    Simulate(10.0);
    EXPECT_FALSE(RoomLoaded()) << "then the next level starts";
    EXPECT_EQ(Player().Keys, 0);
}

// Uses no fixture, so the global state it sets up (the analytics flag, the game instance and the
// player record) is put back by hand at the end.
TEST(RetryKeyAnalytics, AMissedKeySendsItsOwnEvent) {
    test::LogCapture log;
    GA::Initialized = true;
    GameInstance::ResetForTests();
    GameSettings settings;
    // Puts the first key on level 3, and must be set before Init. A retry on level 2 has no key to
    // miss and sends the plain event; on level 3 the event depends on whether the key was
    // collected.
    settings.Keys.InitialCountdown = 3;
    settings.Init();
    PlayerData::SetInstance(std::make_unique<PlayerData>());
    RetryKeyAnalytics trigger;
    trigger.Event = "Retry";
    trigger.RetryEventMissedKey = "RetryMissedKey";
    trigger.Parameter = GameAnalyticsEventTrigger::Param::CurrentLevel;
    struct Case {
        int level;
        bool collected;
        const char* sent;
    } cases[] = {
        {2, false, "GA: QuorvaneSDK.Analytics.CustomEvent(Retry:0002);"},
        {3, true, "GA: QuorvaneSDK.Analytics.CustomEvent(Retry:0003);"},
        {3, false, "GA: QuorvaneSDK.Analytics.CustomEvent(RetryMissedKey:0003);"},
    };
    for (const Case& c : cases) {
        // The plain and the missed-key events are both looked up by text, so lines from the
        // previous case must not remain. The level is sent padded to four digits: 3 becomes 0003.
        log.Clear();
        GameInstance::SetLevel(c.level);
        PlaySession::Current().CollectedKey = c.collected;
        trigger.Trigger();
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.sent)) << c.level << " " << c.collected;
    }
    PlayerData::SetInstance(nullptr);
    GameInstance::ResetForTests();
    GA::Initialized = false;
}
