/*
 * Drives the HUD's counters from outside: a test edits the level record, the play session or the
 * player, raises a Gameflow event, steps the engine and reads the labels and active flags that
 * result. The order matters, since the counters take a level's setup from the reset event and
 * follow the session frame by frame. The star, clock, tally and debug text tests use the scene as
 * built. The prop counter tests add a disabled spawner to it, so that the number of props spawned
 * is exactly what the test asked for.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/screens/ScreenContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PropRespawner.h"
#include "game/hud/Clock.h"
#include "game/hud/CoinRushTally.h"
#include "game/hud/DebugText.h"
#include "game/hud/FeedbackLabel.h"
#include "game/hud/SpawnsLeft.h"
#include "game/hud/StarPanel.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "tests/game/hud/HudSceneFixture.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// The HUD scene as the content builds it, over a level record the test edits.
class HudCountersTest : public test::HudSceneFixture {
protected:
    // The record is filled before the event is raised, because the panel reads it in answer to the
    // reset. Fields without a parameter here, such as timer, coinRush and props, keep what the
    // test gave them, so they must be set before this call.
    void ResetLevel(int stars, int hoops = 0, std::string boss = "") {
        m_Level.stars.assign(static_cast<size_t>(stars), LevelSettings::StarSetup{});
        m_Level.CatsketBallTarget = hoops;
        m_Level.bossID = std::move(boss);
        Gameflow::OnActionPhaseReset.Raise();
        Step();
    }
    // Relies on GetStar answering null past the last slot, which ends the loop. It reads each
    // slot's own active flag, so the slots of a hidden panel still count.
    static int ShownSlots() {
        int shown = 0;
        for (int i = 0; StarPanel::GetStar(i); ++i)
            shown += StarPanel::GetStar(i)->GetGameObject().ActiveSelf();
        return shown;
    }
    // The slot must exist and have a child named "empty" with an Image, as nothing on the way is
    // checked for null.
    static Image& Unlit(int slot) {
        return *StarPanel::GetStar(slot)->GetTransform().Find("empty")->GetGameObject().GetComponent<Image>();
    }
    // Tells what the animator was told, not how far its animation has run; the alpha of the unlit
    // image shows the latter.
    static bool LitUp(int slot) {
        return StarPanel::GetStar(slot)->GetComponent<Animator>()->GetBool("LitUp");
    }
};

// With both stars and hoops set, the hoops decide: 2 stars and 4 hoops show 4 slots. The boss row
// expects 3 shown slots on a hidden panel, because the boss switches off the panel object and
// leaves the slots as they are.
TEST_F(HudCountersTest, StarPanelShowsASlotPerStarOrNetAndHidesOnBossLevels) {
    struct Case {
        const char* name;
        int stars, hoops;
        std::string boss;
        int shown;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"three stars", 3, 0, "", 3, true},     {"hoop level", 0, 5, "", 5, true},
        {"stars and hoops", 2, 4, "", 4, true}, {"boss level", 3, 0, "RoboVacuum", 3, false},
        {"every slot", 10, 0, "", 10, true},
    };
    ASSERT_NE(StarPanel::Instance(), nullptr);
    GameObject& panel = StarPanel::Instance()->GetGameObject();
    for (const Case& c : cases) {
        ResetLevel(c.stars, c.hoops, c.boss);
        EXPECT_EQ(ShownSlots(), c.shown) << c.name;
        EXPECT_EQ(panel.ActiveSelf(), c.visible) << c.name;
    }
    // Checked before the overflow below, which logs an error on purpose.
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);
    // One star more than there are slots: the row is filled to 10 and the surplus is reported in
    // the log.
    ResetLevel(11);
    EXPECT_EQ(ShownSlots(), 10);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "StarPanel has 10 slots; cannot show 11 stars."));
}

TEST_F(HudCountersTest, StarPanelHandsOutSlotsInCollectionOrderAndLightsThem) {
    ResetLevel(3);
    for (int expected = 0; expected < 3; ++expected) {
        // Starts at -1, which is no slot, so a call that left the index unwritten would fail the
        // first comparison.
        int index = -1;
        RectTransform* target = StarPanel::GetNextPanelTarget(index);
        EXPECT_EQ(index, expected);
        EXPECT_EQ(target, StarPanel::GetStar(expected)->GetRectTransform());
    }
    // Lights the third slot while the first two stay dark: a slot is lit by its index, not by how
    // many were lit before.
    StarPanel::LightUpPanel(2);
    Step(30); // the slot's lighting animation
    EXPECT_TRUE(LitUp(2));
    EXPECT_FALSE(LitUp(0));
    // Lighting a slot fades its unlit image out completely, while an untouched slot keeps its own
    // visible.
    EXPECT_FLOAT_EQ(Unlit(2).GetColor().a, 0.0f);
    EXPECT_GT(Unlit(0).GetColor().a, 0.5f);

    ResetLevel(3); // the next attempt starts dark and from the first slot
    Step(5);
    EXPECT_FALSE(LitUp(2));
    EXPECT_GT(Unlit(2).GetColor().a, 0.5f);
    int index = -1;
    // Three slots were handed out before the reset, so an index of 0 here means that the reset
    // also rewound the hand-out position.
    StarPanel::GetNextPanelTarget(index);
    EXPECT_EQ(index, 0);
}

TEST_F(HudCountersTest, StarPanelOverrideSwapsEverySlotsSpritesUntilCleared) {
    // The first sprite goes to the slot's own image and the second to its "empty" child.
    StarPanel::Override("circle", "key");
    for (int i = 0; StarPanel::GetStar(i); ++i) {
        EXPECT_EQ(StarPanel::GetStar(i)->Sprite(), "circle");
        EXPECT_EQ(Unlit(i).Sprite(), "key");
    }
    StarPanel::ClearOverride();
    // Slot 9 is the last of the ten, so this also shows that clearing reaches the end of the row.
    EXPECT_EQ(StarPanel::GetStar(9)->Sprite(), "star");
    EXPECT_EQ(Unlit(9).Sprite(), "star");
}

TEST_F(HudCountersTest, DebugTextShowsItsLinesUntilCleared) {
    // The panel is inactive at this point, so the lookup has to find inactive objects too.
    GameObject* panel = UI::Find("DebugTextPanel", true);
    ASSERT_NE(panel, nullptr);
    Text* label = UI::Find("DebugText", true)->GetComponent<Text>();
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden until there is a line to read";

    DebugText::Add("first");
    DebugText::Add("second");
    // The line break goes between lines, with none after the last.
    EXPECT_EQ(label->GetText(), "first\nsecond");
    EXPECT_TRUE(panel->ActiveSelf());

    DebugText::Clear();
    EXPECT_EQ(label->GetText(), "");
    EXPECT_FALSE(panel->ActiveSelf());
    DebugText::Add("again");
    EXPECT_EQ(label->GetText(), "again") << "a cleared area starts a fresh first line";

    // With the HUD gone there is nowhere to write, and nothing breaks.
    Destroy(&label->GetGameObject());
    // The step lets the destruction take effect, so the calls below meet a HUD without its label.
    // Getting through them is the whole check.
    Step();
    DebugText::Add("lost");
    DebugText::Clear();
}

TEST_F(HudCountersTest, ClockShowsTheOwnersLastThreeSecondsOnlyDuringThePhase) {
    Clock* clock = GameObject::FindObjectOfType<Clock>();
    ASSERT_NE(clock, nullptr);
    // The layout and the label are switched separately, and either one being off hides the
    // countdown.
    const auto shown = [clock] {
        return clock->m_ClockLayout->ActiveSelf() && clock->m_TimeLabel->Enabled();
    };
    const auto at = [this](float timeLeft) {
        PlaySession::Current().TimeLeft = timeLeft;
        Step();
    };

    // 2.0 lies within the last three seconds, so only the phase not having started can hide the
    // countdown.
    at(2.0f);
    EXPECT_FALSE(shown()) << "no countdown before the phase starts";
    Gameflow::OnActionPhaseStart.Raise();
    struct Case {
        float timeLeft;
        bool visible;
        const char* text;
    };
    // The number is the whole seconds left plus one, not the time rounded up: 2.4 gives 3, and
    // exactly 1.0 gives 2. The countdown shows strictly between 0 and 3, so 3.0 and 0.0 are both
    // hidden; at 3.0 the same sum would have given 4.
    for (const Case& c :
         {Case{2.4f, true, "3"}, Case{0.2f, true, "1"}, Case{2.99f, true, "3"}, Case{1.0f, true, "2"},
          Case{3.0f, false, ""}, Case{12.0f, false, ""}, Case{0.0f, false, ""}, Case{-0.5f, false, ""}}) {
        at(c.timeLeft);
        EXPECT_EQ(shown(), c.visible) << c.timeLeft;
        if (c.visible)
            EXPECT_EQ(clock->m_TimeLabel->GetText(), c.text) << c.timeLeft;
    }
    // Success and failure must each stop the countdown. The phase is started anew for each, and
    // 1.4 would still be in range, so the hiding comes from the event and not from the time.
    for (Event<>* end : {&Gameflow::OnActionPhaseSuccess, &Gameflow::OnActionPhaseFailure}) {
        Gameflow::OnActionPhaseStart.Raise();
        at(1.5f);
        EXPECT_TRUE(shown());
        end->Raise();
        at(1.4f);
        EXPECT_FALSE(shown()) << "the countdown stops with the phase";
    }
}

// The owner's walk was the only clock: the time left shows from the level's start, on every
// level with a timer, beside the big 3, 2, 1 of the last seconds.
TEST_F(HudCountersTest, TheTimeLeftShowsAllThroughATimedLevel) {
    Clock* clock = GameObject::FindObjectOfType<Clock>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->m_TimerLayout && clock->m_TimerLabel);
    const auto shown = [clock] {
        return clock->m_TimerLayout->ActiveSelf() && clock->m_TimerLabel->Enabled();
    };
    m_Level.timer = 25.0f;
    PlaySession::Current().TimeLeft = 100.0f; // the placeholder until the first touch
    Step();
    EXPECT_FALSE(shown()) << "not before the phase starts";
    Gameflow::OnActionPhaseStart.Raise();
    struct Case {
        float timeLeft;
        const char* text;
    };
    // The time is held between 0 and the level's timer, then rounded up to whole seconds: 100.0 is
    // cut to 25, 24.2 becomes 25, 2.5 becomes 3 and -1.0 becomes 0. An exact 10.0 stays 10, unlike
    // in the big countdown, which would add one.
    for (const Case& c : {Case{100.0f, "0:25"}, Case{24.2f, "0:25"}, Case{10.0f, "0:10"}, Case{2.5f, "0:03"},
                          Case{0.0f, "0:00"}, Case{-1.0f, "0:00"}}) {
        PlaySession::Current().TimeLeft = c.timeLeft;
        Step();
        EXPECT_TRUE(shown()) << c.timeLeft;
        EXPECT_EQ(clock->m_TimerLabel->GetText(), c.text) << c.timeLeft;
    }
    // 75.5 rounds up to 76 seconds, which is 1:16. The level's timer is 25 here, so the formatting
    // itself does not apply that limit; it is applied before.
    EXPECT_EQ(Clock::FormatTimeLeft(75.5f), "1:16");
    Gameflow::OnActionPhaseSuccess.Raise();
    Step();
    EXPECT_FALSE(shown()) << "gone with the phase";

    m_Level.timer = 0.0f; // no owner on the way: no clock
    Gameflow::OnActionPhaseStart.Raise();
    // Time is left and the phase is running, so the zero timer alone keeps the clock hidden.
    PlaySession::Current().TimeLeft = 30.0f;
    Step();
    EXPECT_FALSE(shown());
}

// On a coin rush the counter stayed at 0 while coins were picked up: the coins are paid by the
// result card, so a tally in the star row's place counts them instead.
TEST_F(HudCountersTest, ACoinRushTalliesTheCoinsPickedUpWhileTheCounterWaits) {
    auto* tally = GameObject::FindObjectOfType<CoinRushTally>();
    ASSERT_NE(tally, nullptr);
    PlayerData::Instance()->Currency = 40;
    // One entry is enough to make the level a coin rush. It has to be there before ResetLevel,
    // whose event makes the tally decide whether to show.
    m_Level.coinRush.resize(1);
    PlaySession::Current().CollectedCoins = 0;
    ResetLevel(0);
    EXPECT_TRUE(tally->Shown());
    EXPECT_EQ(tally->m_CountLabel->GetText(), "0");
    PlaySession::Current().CollectedCoins += 15;
    Step();
    EXPECT_EQ(tally->m_CountLabel->GetText(), "15");
    EXPECT_EQ(PlayerData::Instance()->Currency, 40) << "nothing is paid before the result card";
    Gameflow::OnActionPhaseSuccess.Raise();
    // The session's count drops to 0 after the phase has ended, and the tally must keep its 15, so
    // it may not follow the session past that event.
    PlaySession::Current().CollectedCoins = 0;
    Step();
    EXPECT_EQ(tally->m_CountLabel->GetText(), "15") << "the card is up over the final count";

    m_Level.coinRush.clear();
    ResetLevel(3);
    EXPECT_FALSE(tally->Shown());
}

// "LEFT: 4" sat over the star row. Every counter the HUD can show at once keeps its own place,
// on the tallest and on the narrowest supported screens.
TEST_F(HudCountersTest, CountersNeverOverlap) {
    // Goes through every object, as inactive ones count too, and skips a match that has a
    // FeedbackLabel on itself or on its parent. The last match wins. A name without a match fails
    // the test but yields an empty rectangle, so the other pairs are still compared.
    const auto rectOf = [](const char* name) {
        GameObject* go = nullptr; // shown or not: each has its place
        for (GameObject* candidate : GameObject::AllObjects())
            if (candidate->Name() == name && !candidate->GetComponent<FeedbackLabel>() &&
                !(candidate->GetTransform().Parent() &&
                  candidate->GetTransform().Parent()->GetGameObject().GetComponent<FeedbackLabel>()))
                go = candidate; // not a trick line's "Coins"
        EXPECT_NE(go, nullptr) << name;
        return go ? static_cast<RectTransform&>(go->GetTransform()).GetWorldRect() : Rect{};
    };
    // The comparisons are strict, so counters may touch: one from x 0 to 100 does not overlap one
    // that starts at 100.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const Vector2 size : {Vector2(1080, 1920), Vector2(1080, 2520), Vector2(720, 1280)}) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // Ten stars fill every slot, which gives the star row its widest extent.
        ResetLevel(10);
        Step();
        std::vector<std::pair<std::string, Rect>> counters;
        for (const char* name :
             {"Coins", "PropsLeftPanel", "TimerLayout", "PauseButton", "KeyPanel", "TallyLayout"})
            counters.emplace_back(name, rectOf(name));
        for (int i = 0; StarPanel::GetStar(i); ++i)
            counters.emplace_back("Star_" + std::to_string(i),
                                  StarPanel::GetStar(i)->GetRectTransform()->GetWorldRect());
        // The inner loop starts after a, so each pair is compared once. Six named counters and ten
        // slots make 120 pairs; leaving out 45 pairs of stars and 10 of tally and star, 65 are
        // checked at each size.
        for (size_t a = 0; a < counters.size(); ++a)
            for (size_t b = a + 1; b < counters.size(); ++b) {
                // The slots are added last, so in a mixed pair the star is the second one. That is
                // why the tally test below need not look for the reverse order.
                const bool stars =
                    counters[a].first.starts_with("Star_") && counters[b].first.starts_with("Star_");
                // The tally stands in for the star row, which a coin rush never shows.
                const bool tallyAndStar =
                    counters[a].first == "TallyLayout" && counters[b].first.starts_with("Star_");
                if (!stars && !tallyAndStar)
                    EXPECT_FALSE(overlap(counters[a].second, counters[b].second))
                        << counters[a].first << " and " << counters[b].first << " at " << size.x << "x"
                        << size.y;
            }
    }
}

// The level's prop spawner, idle, so the test decides when props come.
class SpawnsLeftTest : public HudCountersTest {
protected:
    void SetUp() override {
        HudCountersTest::SetUp();
        // SetUp runs for every test, but a static is initialised once per process, so the template
        // is registered a single time.
        static const bool registered = [] {
            Resources::RegisterTemplate("HudCounterProp", [](GameObject&) {});
            return true;
        }();
        ASSERT_TRUE(registered);
        m_Spawner = GameObject::Create("PropSpawner")->AddComponent<PropRespawner>();
        m_Spawner->Objects = {Resources::FindTemplate("HudCounterProp")};
        // Disabled, it spawns nothing by itself, while a direct call to SpawnProp still works.
        m_Spawner->SetEnabled(false);
        m_Counter = GameObject::FindObjectOfType<SpawnsLeft>();
        ASSERT_NE(m_Counter, nullptr);
        ASSERT_NE(m_Counter->Label(), nullptr);
    }
    // Zero props leaves the list empty, and the spawner then uses the level's single prop. Props
    // of the last attempt are destroyed before the event, so the new one starts with an empty
    // table.
    void Reset(int props, bool loop) {
        m_Level.props.assign(static_cast<size_t>(props), "HudCounterProp");
        m_Level.loopProps = loop;
        m_Spawner->DestroyProps();
        Gameflow::OnActionPhaseReset.Raise();
        Step();
    }
    // A failed ASSERT leaves this helper only; the test that called it goes on.
    void Spawn(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_Spawner->SpawnProp());
        Step();
    }
    std::string Text() const { return m_Counter->Label()->GetText(); }
    bool Shown() const { return m_Counter->Label()->Enabled() && m_Counter->m_Layout->ActiveSelf(); }

    PropRespawner* m_Spawner = nullptr;
    SpawnsLeft* m_Counter = nullptr;
};

// The count is the list's length less the props spawned, plus the one on the table: 4 - 1 + 1 is 4
// after the first, and 4 - 4 + 1 is 1 after the last.
TEST_F(SpawnsLeftTest, CountsThePropOnTheTableUntilTheListRunsOut) {
    EXPECT_FALSE(Shown()) << "hidden until a level is set up";
    Reset(4, false);
    EXPECT_TRUE(Shown());
    Spawn(1);
    EXPECT_EQ(Text(), "LEFT: 4");
    Spawn(3);
    EXPECT_EQ(Text(), "LEFT: 1"); // the last prop is still on the table
    Gameflow::OnActionPhaseFailure.Raise();
    Step(3);
    // With the list used up, the end of the attempt takes off the last prop as well. An attempt
    // that ends with props still to come keeps its number.
    EXPECT_EQ(Text(), "LEFT: 0");

    Reset(4, false); // the next attempt counts again
    Spawn(1);
    EXPECT_EQ(Text(), "LEFT: 4");
}

TEST_F(SpawnsLeftTest, ShowsOnlyOnLevelsWhosePropsRunOut) {
    struct Case {
        const char* level;
        int props; // entries of the list; 0: the single prop, which keeps coming
        bool loop, shown;
    };
    // A counter needs a list that ends. The second row spawns 3 props from a list of 2, so the
    // list has wrapped round by the time it is checked.
    for (const Case c :
         {Case{"a list of 4", 4, false, true}, Case{"a looping list", 2, true, false},
          Case{"a single prop", 0, false, false}, Case{"a looping single prop", 0, true, false}}) {
        SCOPED_TRACE(c.level);
        m_Level.prop = "HudCounterProp";
        Reset(c.props, c.loop);
        Spawn(3); // a single prop comes again and again
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(SpawnsLeftTest, TheEndOfTheAttemptKeepsItsCountWhileThePlayerMovesOn) {
    Reset(3, false);
    Spawn(1);
    ASSERT_EQ(Text(), "LEFT: 3");
    Gameflow::OnActionPhaseSuccess.Raise();
    Step();
    // The result screen raises the player's level: the next level's list of 6 is current now,
    // while the spawner still counts this attempt's props.
    LevelSettings next;
    next.props.assign(6, "HudCounterProp");
    GameInstance::SetCurrentLevel(&next);
    Step(3);
    // Counted against the new list this would read 6 - 1 + 1, which is 6.
    EXPECT_EQ(Text(), "LEFT: 3") << "the win card shows what the attempt ended with";
    // The current level is held by address, so it must point away from the local record before
    // that goes out of scope.
    GameInstance::SetCurrentLevel(&m_Level);
}

TEST_F(SpawnsLeftTest, KeepsCountingWhenTheOwnerEndsTheLevelAndHidesOnLoopingLevels) {
    Reset(4, false);
    Spawn(2);
    Gameflow::OnActionPhaseFailure.Raise();
    Step();
    // Two of four props were spawned, so 4 - 2 + 1 leaves 3, and the failure does not change it.
    EXPECT_EQ(Text(), "LEFT: 3");

    Reset(2, true);
    EXPECT_FALSE(Shown());
}

} // namespace
