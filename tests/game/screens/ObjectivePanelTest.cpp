/*
 * Plays the objectives screen through taps, direct panel calls and moves of the wall clock, and
 * checks that each finished objective pays once and that its slot passes to the next one. A test
 * reports progress on the player record, has the card redraw itself, then claims, skips or renews,
 * and D takes the freed slot. A claim puts D on a 24-hour cooldown, while a skip lets it count at
 * once. Coins are read from the save file to prove that a payout was stored, and from the player
 * record after the counter's roll has ended.
 */
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/screens/ScreenContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ads/GA.h"
#include "game/ads/RVReward.h"
#include "game/flow/GameInstance.h"
#include "game/player/SaveDump.h"
#include "game/player/SaveSystem.h"
#include "game/screens/ObjectiveAlert.h"
#include "game/screens/ObjectiveAlertAnalytics.h"
#include "game/screens/ObjectivePanel.h"
#include "tests/game/meta/ObjectiveFixture.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {
namespace {

// The objectives screen as the game builds it, over a player whose three slots hold A, B and C
// (rewards 100, 200, 300; three of each to complete) and whose next objective is D.
class ObjectivePanelTest : public ObjectiveFixture {
protected:
    void SetUp() override {
        ObjectiveFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        ObjectivePanel::ResetForTests();
        // Set before Boot. Three slots take A, B and C in this order, which leaves D for whichever
        // slot is freed first.
        m_Picker->OnboardingObjectives = {"A", "B", "C", "D"};
        Boot({Def("A", Cat::Progression, true, {{3, 3, 0}}, 100, "Beat [int] levels"),
              Def("B", Cat::Skill, true, {{3, 3, 0}}, 200),
              Def("C", Cat::Deliberation, true, {{3, 3, 0}}, 300),
              Def("D", Cat::Skill, true, {{3, 3, 0}}, 400, "Flip [int] props")});
        Player().Currency = 1000;
        content::RegisterScreenScenes();
        SceneManager::LoadScene("Objectives", LoadSceneMode::Additive);
        Step(2);
    }
    void TearDown() override {
        ObjectivePanel::ResetForTests();
        UI::Reset();
        ObjectiveFixture::TearDown();
    }

    static ObjectivePanel& Card(int slot) {
        GameObject* go = UI::Find("Card_" + std::to_string(slot), true);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<ObjectivePanel>();
    }
    // The animator's state tells what the card displays, which can lag behind the player record
    // until the card is redrawn or a frame passes.
    static std::string State(int slot) { return Card(slot).m_PanelAnimator->CurrentStateName(); }
    static std::string Timer(int slot) { return Card(slot).m_RenewTimer->GetText(); }
    // The path includes the view, as in "Card_0/Card/CompleteView/ClaimButton". Tests use a false
    // result to show that a view does not offer its button.
    static bool Tap(int slot, const char* button) {
        return UI::Click("Card_" + std::to_string(slot) + "/Card/" + button);
    }
    // The objective must be in a slot, because its ActiveSlot picks the card to redraw. One report
    // of 3 reaches the goal of 3, and the frame afterwards lets the animator follow.
    void Complete(const std::string& id) {
        Player().NotifyObjectiveProgress(id, true, {3});
        Card(Player().Objectives.Find(id)->ActiveSlot).DisplayInfo(true);
        Step();
    }
    // The coins the save file holds (the record in memory stays current).
    static int SavedCurrency() {
        // Reads the file through its JSON dump. A missing field gives -1, so it cannot pass for a
        // balance of zero.
        std::ostringstream out;
        DumpSave(SaveSystem::SavePath(), out);
        return nlohmann::json::parse(out.str()).value("Currency", -1);
    }
    // The player's coins once the claim's roll into the counter is over.
    int CurrencyAfterRoll() {
        // Two seconds are enough for the roll to finish. They also move the wall clock, so tests
        // that need the exact time of a claim read it before this call.
        Simulate(2.0);
        return Player().Currency;
    }
};

TEST_F(ObjectivePanelTest, EachCardShowsItsSlot) {
    EXPECT_EQ(Card(0).m_Caption[0]->GetText(), "Beat 3 levels");
    EXPECT_EQ(Card(0).m_MeterCaption[0]->GetText(), "0 / 3");
    EXPECT_EQ(Card(1).m_Reward[0]->GetText(), "200");
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(State(slot), "Running") << slot;
    // Progress changes the record only; the card shows 2 of 3 after the explicit redraw.
    Player().NotifyObjectiveProgress("A", true, {2});
    Card(0).DisplayInfo(true);
    EXPECT_EQ(Card(0).m_MeterCaption[0]->GetText(), "2 / 3");
}

TEST_F(ObjectivePanelTest, AClaimPaysOnceAndTheNextObjectiveWaitsOutItsCooldown) {
    EXPECT_FALSE(Tap(0, "RunningView/ClaimButton")) << "no claim button while it counts";
    // Calls the panel directly, past the missing button, so the refusal has to come from the panel
    // itself.
    Card(0).OnClaim();
    EXPECT_EQ(Player().Currency, 1000) << "an objective still counting pays nothing";

    Complete("A");
    EXPECT_EQ(State(0), "Completed");
    // No frame runs between this reading and the tap, so D's expiry can be compared exactly with
    // this time plus 24 hours.
    const int64_t claimedAt = WallClock::NowTicks();
    ASSERT_TRUE(Tap(0, "CompleteView/ClaimButton"));
    Card(0).OnClaim(); // a second tap before the card has changed
    Tap(0, "CompleteView/ClaimButton");

    // Read before any frame has passed: the file must hold 1000 + 100 as soon as the claim is
    // made, and the repeated taps must add nothing.
    EXPECT_EQ(SavedCurrency(), 1100) << "the claim is saved";
    EXPECT_EQ(Obj("A").CompletionCount, 1);
    EXPECT_EQ(InSlot(0), "D");
    EXPECT_EQ(Obj("D").CooldownExpiry, claimedAt + 24 * kHour);
    Step();
    EXPECT_EQ(State(0), "Cooldown");
    // One frame has gone by since the claim, and the started second is cut off rather than rounded
    // up to 24:00:00.
    EXPECT_EQ(Timer(0), "23:59:59");
    EXPECT_EQ(Card(0).m_RenewCaption->GetText(), "Flip 3 props");
    // Progress waits for the cooldown.
    Player().NotifyObjectiveProgress("D", true, {3});
    EXPECT_EQ(Obj("D").Values[0], 0.0f);

    // The coins roll into the counter; the total ends where the claim put it.
    EXPECT_EQ(CurrencyAfterRoll(), 1100);
}

TEST_F(ObjectivePanelTest, TheCooldownFollowsTheWallClockWhereverItIsMoved) {
    Complete("A");
    Card(0).OnClaim();
    const int64_t claimedAt = WallClock::NowTicks();
    EXPECT_EQ(CurrencyAfterRoll(), 1100);
    struct Case {
        const char* name;
        int64_t clock;     // relative to the claim
        const char* timer; // empty: the cooldown is over and the card counts again
    };
    // The rows run in order on the same card and build on each other. Set back 24 hours, the clock
    // would leave 48 hours to wait; this is cut to 24, which moves the expiry to the moment of the
    // claim. Twelve hours after the claim is therefore already past it, and going back 48 hours
    // must not revive a cooldown that has ended.
    const Case cases[] = {
        {"an hour later", 1 * kHour, "22:59:59"},    // a frame has passed since
        {"set back a day", -24 * kHour, "24:00:00"}, // never more than one full cooldown
        {"forward again", 12 * kHour, ""},
        {"back after it ended", -48 * kHour, ""},
    };
    for (const Case& c : cases) {
        WallClock::Set(claimedAt + c.clock);
        Step();
        EXPECT_EQ(Timer(0), c.timer) << c.name;
        EXPECT_EQ(State(0), *c.timer ? "Cooldown" : "Running") << c.name;
        EXPECT_EQ(Player().Currency, 1100) << c.name << ": the clock pays nothing";
    }
    // Counting again: D completes and pays once.
    Complete("D");
    // D's 400 on top of 1100 makes 1500; the second claim finds nothing left to pay.
    Card(0).OnClaim();
    Card(0).OnClaim();
    EXPECT_EQ(CurrencyAfterRoll(), 1500);
}

TEST_F(ObjectivePanelTest, TheClockFarAheadEndsTheCooldownWithoutPayingAgain) {
    Complete("A");
    Card(0).OnClaim();
    WallClock::Set(WallClock::NowTicks() + 24 * 365 * 10 * kHour);
    Step();
    EXPECT_EQ(State(0), "Running");
    // The expiry is cleared to zero, not just left in the past, so setting the clock back later
    // cannot start the wait again.
    EXPECT_EQ(Obj("D").CooldownExpiry, 0);
    // D is counting and has no progress, so neither the direct claim nor the tap may pay its 400.
    Card(0).OnClaim();
    Tap(0, "CompleteView/ClaimButton");
    EXPECT_EQ(CurrencyAfterRoll(), 1100);
    EXPECT_EQ(Obj("A").CompletionCount, 1);
}

TEST_F(ObjectivePanelTest, SkippingByVideoPaysOnceAndTheReplacementCountsAtOnce) {
    ASSERT_TRUE(Tap(1, "RunningView/SkipButton"));
    // The skip runs across frames; a tap meanwhile changes nothing.
    Card(1).OnClaim();
    Card(1).OnSkip();
    // The skip pays B's full 200 and counts as a completion, although no progress was made on it.
    EXPECT_EQ(CurrencyAfterRoll(), 1200);
    EXPECT_EQ(Obj("B").CompletionCount, 1);
    EXPECT_EQ(InSlot(1), "D");
    // Unlike after a claim, the replacement has no cooldown, which is why the single step of
    // progress below is counted.
    EXPECT_EQ(Obj("D").CooldownExpiry, 0);
    EXPECT_EQ(State(1), "Running");
    EXPECT_TRUE(Card(1).m_CanvasGroup->Interactable());
    EXPECT_EQ(SavedCurrency(), 1200);
    Player().NotifyObjectiveProgress("D", true, {1});
    EXPECT_EQ(Obj("D").Values[0], 1.0f);

    // Another screen's showing of the meter, even under the skip's id, finds no card to act.
    RVReward::OnStart.Raise("SkipObjective", false);
    RVReward::OnCancel.Raise("RenewObjective");
    // Gives a delayed reaction time to show up before the balance is checked.
    Simulate(1.5);
    EXPECT_EQ(Player().Currency, 1200);
    EXPECT_EQ(Obj("D").CompletionCount, 0);
}

TEST_F(ObjectivePanelTest, AVideoCutsTheCooldownShortAndTheRenewIsSaved) {
    Complete("C");
    Card(2).OnClaim();
    Step();
    ASSERT_EQ(State(2), "Cooldown");
    // A card in cooldown offers the renewal only, not the skip.
    EXPECT_FALSE(Tap(2, "RunningView/SkipButton"));
    ASSERT_TRUE(Tap(2, "CooldownView/RenewButton"));
    Step();
    EXPECT_EQ(Obj("D").CooldownExpiry, 0);
    EXPECT_EQ(State(2), "Running");
    // 1000 plus C's 300: the renewal itself pays nothing.
    EXPECT_EQ(CurrencyAfterRoll(), 1300);
    // Reading the save back shows that the ended cooldown was written to the file and not just
    // changed in memory.
    SaveSystem::Load();
    EXPECT_EQ(PlayerData::Instance()->Objectives.Find("D")->CooldownExpiry, 0);
}

TEST_F(ObjectivePanelTest, TheBadgeShowsWhileSomethingCanBeClaimed) {
    // The alert sits on the parent and switches the button below it, so hiding the button leaves
    // the alert's own object active.
    GameObject* holder = GameObject::Create("Widget");
    GameObject* button = GameObject::Create("Button", &holder->GetTransform());
    GameObject* badge = GameObject::Create("Badge", &button->GetTransform());
    auto* alert = holder->AddComponent<ObjectiveAlert>();
    alert->m_WidgetRoot = button;
    alert->m_AlertCanvas = badge->AddComponent<CanvasGroup>();
    alert->HideUntilFirstAvailable = true;
    // The button's press, as the front end reports it, with the level appended.
    auto* analytics = button->AddComponent<ObjectiveAlertAnalytics>();
    analytics->Event = "ObjectivesButton";
    analytics->EventWithAlert = "ObjectivesButtonAlert";
    analytics->Parameter = GameAnalyticsEventTrigger::Param::CurrentLevel;
    GameInstance::SetLevel(7);
    LogCapture log;
    // This flag is static, so the test puts it back at its end.
    GA::Initialized = true;
    // Triggers the analytics once and returns the event name found in the log, or "nothing". The
    // log is cleared first so that an earlier press cannot match. Level 7 is appended as four
    // digits, giving ":0007".
    const auto pressed = [&] {
        log.Clear();
        analytics->Trigger();
        for (const char* name : {"ObjectivesButton:0007", "ObjectivesButtonAlert:0007"})
            if (log.Contains(LogLevel::Info,
                             std::string("GA: QuorvaneSDK.Analytics.CustomEvent(") + name + ");"))
                return std::string(name);
        return std::string("nothing");
    };
    Step();
    EXPECT_FALSE(button->ActiveSelf()) << "hidden until the first objective can be claimed";
    EXPECT_FALSE(alert->IsDisplayingAlert());
    // The trigger is called directly, so it reports even while the button is hidden; without a
    // badge it uses the plain event name.
    EXPECT_EQ(pressed(), "ObjectivesButton:0007");

    Complete("C");
    Step();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(alert->IsDisplayingAlert());
    EXPECT_TRUE(Player().UnlockedObjectiveFeature);
    EXPECT_EQ(pressed(), "ObjectivesButtonAlert:0007");

    // Claiming C takes away the only finished objective: the badge goes and the event name falls
    // back, but the unlock stored on the player keeps the button visible.
    Card(2).OnClaim();
    Step();
    EXPECT_TRUE(button->ActiveSelf()) << "the feature stays unlocked";
    EXPECT_FALSE(alert->IsDisplayingAlert());
    EXPECT_EQ(pressed(), "ObjectivesButton:0007");
    GA::Initialized = false;
}

} // namespace
} // namespace pz::test
