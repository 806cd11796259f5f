#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/FillBox.h"
#include "game/screens/ResultFail.h"
#include "game/screens/ResultScreen.h"
#include "game/screens/ResultScreenFeedbackList.h"
#include "tests/game/screens/ResultScreenFixture.h"

using namespace pz;

namespace {

class ResultScreenTest : public test::ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        Record(Gameflow::OnActionPhaseStart, "Start");
    }
    // The success screen, its intro played and its buttons up.
    ResultScreen& ShowResult() {
        Gameflow::ChangeScreen("ResultScreen");
        Simulate(2.0);
        ResultScreen* screen = GameObject::FindObjectOfType<ResultScreen>();
        EXPECT_EQ(screen, ResultScreen::Instance());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static std::string TextOf(const char* name) {
        GameObject* go = UI::Find(name);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->GetText() : "<none>";
    }
};

// Coins are paid once per won level, with or without the multiplier (from the content, or a
// remote value that is refused); the record on disk has them before the roll ends.
TEST_F(ResultScreenTest, TheRewardIsPaidOnceAndSavedBeforeTheRoll) {
    struct Case {
        const char* name;
        const char* remote; // coin_mult; null: the content's multiplier is replaced directly
        float multiplier;
        bool video;
        int paid;
    } cases[] = {
        {"continue", nullptr, 2.0f, false, 75},
        {"video, 2x", nullptr, 2.0f, true, 150},
        {"video, 1.5x truncated", nullptr, 1.5f, true, 112},
        {"remote 3", "3", 0.0f, true, 225},
        {"remote negative: content's 2", "-3", 0.0f, true, 150},
        {"remote NaN: content's 2", "nan", 0.0f, true, 150},
        {"remote huge: content's 2", "1e9", 0.0f, true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::Clear();
        PlayerData::SetInstance(PlayerData::CreateNew());
        Settings().Ads.m_CoinMultiplier = c.multiplier;
        if (c.remote) {
            RemoteConfig::SetValue("coin_mult", c.remote);
            Settings().Ads.m_CoinMultiplier = -1.0f;
        }
        Player().Currency = 10;
        Player().Level = 3;
        GameInstance::SetLevel(3);
        GameInstance::SetCurrentLevel(&m_Level);
        ResultScreen& screen = ShowResult();
        EXPECT_EQ(TextOf("RewardLabel"), "75");
        if (c.video) {
            ASSERT_TRUE(UI::Click("MultiplierButton"));
            Simulate(0.7); // the video plays to its end
        } else {
            ASSERT_TRUE(UI::Click("NextButton"));
        }
        ASSERT_TRUE(screen.CashedIn());
        Step(3);
        const PlayerData saved = Saved();
        EXPECT_EQ(saved.Currency, 10 + c.paid) << "on disk while the coins still roll";
        EXPECT_EQ(saved.Level, 4);
        EXPECT_EQ(Player().Currency, 10 + c.paid) << "credited whole before the roll";
        EXPECT_LT(PlayerCoins::Shown(), 10 + c.paid) << "the counter is still rolling up";
        // Whatever is pressed again pays nothing more.
        screen.OnContinue();
        screen.OnWatchMovie();
        screen.CashInCurrency(false);
        Simulate(6.0);
        EXPECT_EQ(Player().Currency, 10 + c.paid);
        EXPECT_EQ(Saved().Currency, 10 + c.paid);
        EXPECT_FALSE(Open("ResultScreen")) << "the next level has started";
        BackToFrontEnd();
    }
}

// A finger on an empty part of the card: pressed and lifted in one frame, when asked.
class TapSource final : public PointerSource {
public:
    void Tap() { m_Pending = true; }
    void Poll(double, std::vector<PointerEvent>& out) override {
        if (!m_Pending)
            return;
        m_Pending = false;
        out.push_back({PointerEvent::Type::Press, {40.0f, 40.0f}});
        out.push_back({PointerEvent::Type::Release, {40.0f, 40.0f}});
    }

private:
    bool m_Pending = false;
};

// The trick rows counted in one by one for up to 14 s while taps were ignored. A tap anywhere, or
// either button, finishes the count at once, and the level pays what the full count pays.
TEST_F(ResultScreenTest, ATapDuringTheCountPaysWhatTheFullCountPays) {
    InputSystem input;
    auto source = std::make_unique<TapSource>();
    TapSource& finger = *source;
    input.SetSource(std::move(source));
    m_Engine->AddSystem(&input, InputSystem::kOrder);
    m_Level.enableCoinFeed = true;
    struct Case {
        const char* name;
        const char* action; // "tap", "NextButton", "MultiplierButton", or null for the full count
        int paid;
    };
    // 75 base; the tricks: 3 ceiling hits (10), an overhang (10), a boomerang (25), 4 flips (20).
    const int full = 75 + 3 * 10 + 10 + 25 + 4 * 20;
    const Case cases[] = {
        {"the full count", nullptr, full},
        {"a tap during the count", "tap", full},
        {"continue during the count", "NextButton", full},
        {"the video during the count", "MultiplierButton", 2 * full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::SetInstance(PlayerData::CreateNew());
        Player().Currency = 10;
        Player().Level = 3;
        GameInstance::SetLevel(3);
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().BeginAttempt(); // the level's tricks start from none
        Gameflow::OnActionPhaseStart.Raise();
        for (int i = 0; i < 3; ++i)
            ScoreFeedback::HitCeiling();
        ScoreFeedback::Overhang();
        ScoreFeedback::BackOnTheTable();
        for (int i = 0; i < 4; ++i)
            ScoreFeedback::FlipShot(400);
        PlaySession::Current().Active = false;
        ASSERT_EQ(PlaySession::Current().Score.Lines().size(), 9u);

        ResultScreen& screen = ShowResult();
        ResultScreenFeedbackList* list = GameObject::FindObjectOfType<ResultScreenFeedbackList>();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->Done()) << "still counting";
        EXPECT_TRUE(UI::Find("NextButton")) << "the buttons show with the count";
        if (!c.action) {
            Simulate(12.0);
            ASSERT_TRUE(list->Done());
            EXPECT_EQ(TextOf("RewardLabel"), std::to_string(full));
            ASSERT_TRUE(UI::Click("NextButton"));
        } else if (std::string(c.action) == "tap") {
            finger.Tap();
            Step();
            ASSERT_TRUE(list->Done()) << "at once";
            EXPECT_EQ(TextOf("RewardLabel"), std::to_string(full));
            EXPECT_FALSE(screen.CashedIn()) << "a tap on the card pays nothing by itself";
            ASSERT_TRUE(UI::Click("NextButton"));
        } else {
            ASSERT_TRUE(UI::Click(c.action));
            Simulate(0.7); // a video plays to its end
        }
        ASSERT_TRUE(screen.CashedIn());
        Step(3);
        EXPECT_EQ(Player().Currency, 10 + c.paid);
        EXPECT_EQ(Saved().Currency, 10 + c.paid);
        Simulate(6.0);
        EXPECT_EQ(Player().Currency, 10 + c.paid) << "paid once";
        BackToFrontEnd();
    }
    m_Engine->RemoveSystem(&input);
}

// The payout is the model's, not the trick list's: a result screen with no list to count the
// tricks up used to pay only the base reward, leaving out a coin rush's coins and every trick.
TEST_F(ResultScreenTest, AScreenWithoutATrickListPaysTheWholePayout) {
    m_Level.enableCoinFeed = true;
    PlayerData::SetInstance(PlayerData::CreateNew());
    Player().Currency = 10;
    Player().Level = 3;
    GameInstance::SetLevel(3);
    GameInstance::SetCurrentLevel(&m_Level);
    PlaySession& session = PlaySession::Current();
    session.BeginAttempt();
    Gameflow::OnActionPhaseStart.Raise();
    ScoreFeedback::BackOnTheTable(); // a boomerang: 25 coins
    session.Active = false;
    session.CollectedCoins = 37; // a coin rush pays its coins instead of the base reward
    const int payout = 37 + 25;
    ASSERT_EQ(session.Payout().total, payout);

    GameObject* card = GameObject::Create("BareResultCard");
    ResultScreen* screen = card->AddComponent<ResultScreen>();
    Step();
    EXPECT_EQ(screen->GetReward(), 37) << "the base the model gives";
    screen->OnContinue();
    ASSERT_TRUE(screen->CashedIn());
    EXPECT_EQ(screen->GetReward(), payout);
    EXPECT_EQ(Player().Currency, 10 + payout);
    EXPECT_EQ(Saved().Currency, 10 + payout);
    session.CollectedCoins = 0;
    Destroy(card);
    Simulate(2.0);
    BackToFrontEnd();
}

// Attempts are not rated today, so the star row stays away rather than showing three dark stars
// over a won level; a rated attempt shows it, lit up to its rating, with the stars' bonus.
TEST_F(ResultScreenTest, TheStarRowShowsOnlyForARatedAttempt) {
    m_Level.starBonus = {5, 10, 20};
    for (const int stars : {0, 2}) {
        SCOPED_TRACE(stars);
        GameInstance::SetLevel(3);
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().Stars = stars;
        ResultScreen& screen = ShowResult();
        ASSERT_EQ(screen.m_Stars.size(), 3u);
        for (const Ref<CanvasGroup>& slot : screen.m_Stars)
            EXPECT_EQ(slot->GetGameObject().ActiveInHierarchy(), stars > 0);
        EXPECT_EQ(TextOf("RewardLabel"), stars > 0 ? "90" : "75");
        ASSERT_TRUE(UI::Click("NextButton"));
        ASSERT_TRUE(screen.CashedIn());
        Simulate(6.0);
        BackToFrontEnd();
    }
    PlaySession::Current().Stars = 0;
}

// A game ended during the roll restarts from the save: the coins are there once, and the level
// is the next one, so no result screen pays them again.
TEST_F(ResultScreenTest, ARestartDuringTheRollNeitherPaysAgainNorLosesTheCoins) {
    Player().Currency = 100;
    ShowResult();
    ASSERT_TRUE(UI::Click("NextButton"));
    Step(5);
    ASSERT_LT(PlayerCoins::Shown(), 175) << "mid-roll";
    PlayerData::SetInstance(nullptr); // the process ends here
    SaveSystem::Load();
    EXPECT_EQ(Player().Currency, 175);
    EXPECT_EQ(Player().Level, 4);
}

// What the multiplier's video answers: only a video watched to its end pays more; otherwise the
// buttons come back and the plain continue pays the reward once.
TEST_F(ResultScreenTest, TheMultiplierPaysOnlyForAVideoWatchedToItsEnd) {
    struct Case {
        const char* name;
        HouseAds::Behaviour behaviour;
        bool closeEarly;
        double wait;
        int paid;
    } cases[] = {
        {"shown", HouseAds::Behaviour::Fill, false, 0.7, 150},
        {"skipped", HouseAds::Behaviour::Fill, true, 0.3, 75},
        {"failed", HouseAds::Behaviour::Fail, false, 0.5, 75},
        {"no fill", HouseAds::Behaviour::NoFill, false, 3.5, 75},
        {"answered twice", HouseAds::Behaviour::Twice, false, 0.7, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().Ads.m_CoinMultiplier = 2.0f;
        Ads(c.behaviour, 0.5f);
        PlayerData::SetInstance(PlayerData::CreateNew());
        Player().Currency = 0;
        Player().Level = 3;
        GameInstance::SetLevel(3);
        GameInstance::SetCurrentLevel(&m_Level);
        ResultScreen& screen = ShowResult();
        ASSERT_TRUE(UI::Click("MultiplierButton"));
        Step();
        if (c.closeEarly)
            EXPECT_TRUE(HouseAds::Close());
        Simulate(c.wait);
        if (c.paid == 75) {
            EXPECT_FALSE(screen.CashedIn());
            EXPECT_EQ(Player().Currency, 0);
            ASSERT_TRUE(UI::Click("NextButton")) << "the buttons are back";
        }
        Simulate(6.0);
        EXPECT_EQ(Player().Currency, c.paid);
        EXPECT_EQ(Player().Level, 4);
        BackToFrontEnd();
    }
}

// A screen closed while its video plays hears nothing when the video ends: nothing is paid and
// nothing breaks.
TEST_F(ResultScreenTest, AScreenClosedBeforeItsVideoEndsGetsNothing) {
    Ads(HouseAds::Behaviour::Fill, 4.0f);
    ShowResult();
    ASSERT_TRUE(UI::Click("MultiplierButton"));
    Step();
    Gameflow::PopAllScreens();
    for (int frame = 0; frame < 120 && ResultScreen::Instance(); ++frame)
        Step();
    ASSERT_EQ(ResultScreen::Instance(), nullptr);
    ASSERT_TRUE(HouseAds::Current()) << "the video still plays";
    Simulate(5.0);
    EXPECT_EQ(Player().Currency, 0);
    EXPECT_EQ(Player().Level, 3);
}

// The key of a key level: collected moves the next key level by the pickup countdown and the
// chest page's unlocks, missed by the miss countdown; before the key levels nothing changes.
TEST_F(ResultScreenTest, TheKeyScheduleFollowsACollectedOrMissedKey) {
    GameSettings::KeysSettings& keys = Settings().Keys;
    keys.InitialCountdown = 3;
    keys.PickupCountdown = 4;
    keys.CustomizationUnlockCountdown = 1;
    keys.MissCountdown = 2;
    const int tab = static_cast<int>(keys.CustomizationPage.x),
              page = static_cast<int>(keys.CustomizationPage.y);
    const int first = CustomizationDatabase::Instance()->GetFirstIndex(tab, page).value_or(0);
    struct Case {
        const char* name;
        int level, nextKeyLevel;
        bool collected;
        int unlocked; // items of the chest page owned
        int keys, expectedNext;
    } cases[] = {
        {"collected", 3, 3, true, 0, 1, 7},
        {"collected, two chest items owned", 5, 3, true, 2, 1, 11},
        {"missed", 3, 3, false, 0, 0, 5},
        {"not a key level yet", 2, 3, true, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::SetInstance(PlayerData::CreateNew());
        for (int i = 0; i < c.unlocked; ++i)
            Player().UnlockCustomization(static_cast<PlayerData::Customization>(tab), first + i);
        Player().Level = c.level;
        Player().NextKeyLevel = c.nextKeyLevel;
        GameInstance::SetLevel(c.level);
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().CollectedKey = c.collected;
        ResultScreen& screen = ShowResult();
        screen.OnContinue();
        EXPECT_EQ(Player().Keys, c.keys);
        EXPECT_EQ(Player().NextKeyLevel, c.expectedNext);
        EXPECT_EQ(Saved().NextKeyLevel, c.expectedNext) << "settled before the save";
        Simulate(4.0);
        BackToFrontEnd();
    }
}

// Routing after the roll, first match wins: a full meter opens the reveal screen even on a
// level without a progression reward; with the gift page all unlocked it falls through to the
// next level.
TEST_F(ResultScreenTest, AFullMeterRoutesToTheRevealScreenWhileTheGiftPageHasLockedItems) {
    struct Case {
        const char* name;
        float fill;
        bool allUnlocked;
        bool reveal;
    } cases[] = {
        {"full meter", 1.0f, false, true},
        {"full meter, page unlocked", 1.0f, true, false},
        {"meter not full", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::SetInstance(PlayerData::CreateNew());
        if (c.allUnlocked)
            for (int id : GiftItems())
                Player().UnlockCustomization(PlayerData::Customization::Hat, id);
        Player().ProgressFill = c.fill;
        Player().Level = 3;
        GameInstance::SetLevel(3);
        m_Level.progressionReward = false;
        GameInstance::SetCurrentLevel(&m_Level);
        ClearEvents();
        ShowResult();
        ASSERT_TRUE(UI::Click("NextButton"));
        Simulate(5.0);
        EXPECT_EQ(Open(RevealScreen::SceneName), c.reveal);
        EXPECT_EQ(!m_Events.empty(), !c.reveal) << "otherwise the next level starts";
        BackToFrontEnd();
    }
}

// The failure screen names the reason, pays nothing and replays the same level.
TEST_F(ResultScreenTest, TheFailureScreenNamesTheReasonAndReplaysTheLevel) {
    for (int result : {0, -1}) {
        SCOPED_TRACE(result);
        Player().Currency = 5;
        PlaySession::Current().Result = result;
        Gameflow::ChangeScreen("ResultFail");
        Simulate(0.5);
        EXPECT_EQ(TextOf("LevelLabel"), "LEVEL 4");
        EXPECT_EQ(TextOf("FailLabel"), result == 0 ? "The owner came home!" : "Out of props!");
        ClearEvents();
        ASSERT_TRUE(UI::Click("NextButton"));
        Simulate(1.0);
        EXPECT_EQ(m_Events, std::vector<std::string>{"Start"});
        EXPECT_EQ(GameInstance::Level(), 3) << "the same level again";
        EXPECT_EQ(Player().Currency, 5);
        BackToFrontEnd();
        GameInstance::SetCurrentLevel(&m_Level);
    }
}

// The meter's gain: the row of the star count (row 1 for 0 or 1 star), less per unlocked item
// of the gift page, more for the first one, never below the row's minimum. Rows or multipliers
// that cannot be meant are logged and replaced.
TEST_F(ResultScreenTest, TheFillGainFollowsTheStarRowAndTheUnlockedItems) {
    GameSettings::ProgressGiftSettings& gift = Settings().ProgressGift;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 row;
        float multiplier;
        int unlocked;
        float gain;
        bool logged;
    } cases[] = {
        {"first unlock, doubled", {0.05f, 0.3f, 0.02f}, 2.0f, 0, 0.6f, false},
        {"four unlocked", {0.05f, 0.3f, 0.02f}, 2.0f, 4, 0.22f, false},
        {"thirteen unlocked: the minimum", {0.05f, 0.3f, 0.02f}, 2.0f, 13, 0.05f, false},
        {"negative row", {-1.0f, 0.3f, 0.02f}, 2.0f, 4, 0.17f, true},
        {"NaN row", {0.05f, nan, 0.02f}, 2.0f, 4, 0.17f, true},
        {"huge row", {0.05f, 1e9f, 0.02f}, 2.0f, 4, 0.17f, true},
        {"NaN multiplier", {0.05f, 0.3f, 0.02f}, nan, 0, 0.3f, true},
        {"huge multiplier", {0.05f, 0.3f, 0.02f}, 1e9f, 0, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log->Clear();
        gift.StarsRewards = {{0.0f, 0.0f, 0.0f}, c.row};
        gift.FirstUnlockMultiplier = c.multiplier;
        EXPECT_FLOAT_EQ(FillBox::Gain(0, c.unlocked), c.gain);
        EXPECT_FLOAT_EQ(FillBox::Gain(1, c.unlocked), c.gain) << "one star reads row 1 too";
        EXPECT_EQ(m_Log->Count(LogLevel::Error) > 0, c.logged);
    }
}

// A meter at 0.9 gaining 0.22 stops at 1 and reports full.
TEST_F(ResultScreenTest, TheMeterStopsFullAndSaysSo) {
    Settings().ProgressGift.StarsRewards = {{0.0f, 0.0f, 0.0f}, {0.05f, 0.3f, 0.02f}};
    Settings().ProgressGift.FirstUnlockMultiplier = 2.0f;
    const std::vector<int> items = GiftItems();
    for (size_t i = 0; i < 4; ++i)
        Player().UnlockCustomization(PlayerData::Customization::Hat, items[i]);
    Player().ProgressFill = 0.9f;
    GameObject* go = GameObject::Create("FillBox");
    go->SetActive(false);
    auto* box = go->AddComponent<FillBox>();
    box->m_FillOnStart = false;
    go->SetActive(true);
    int full = -1;
    box->ProgressionScreenFill([&](bool f) { full = f; });
    Simulate(3.0);
    EXPECT_EQ(full, 1);
    EXPECT_FLOAT_EQ(Player().ProgressFill, 1.0f);
}

TEST(ResultScreenCaption, WholeMultipliersHaveNoDecimals) {
    EXPECT_EQ(ResultScreen::MultiplierCaption(2.0f), "2x COINS");
    EXPECT_EQ(ResultScreen::MultiplierCaption(1.5f), "1.5x COINS");
}

} // namespace
