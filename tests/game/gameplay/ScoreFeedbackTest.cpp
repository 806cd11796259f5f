/*
 * Drives the static ScoreFeedback events against small tables of rows and checks the results in
 * three places: the score of the current PlaySession, the feed on the HUD and the objectives. A
 * test first installs its rows with SetTable, then raises events, then reads the outcome through
 * Awarded, FeedCaptions and Progress. The order of the rows is part of the input, because a lookup
 * takes the first row that fits. Session, level and feed are shared state, so later checks in a
 * test still see what earlier events left. The last two tests apply the same rules to the designer
 * table.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/Gameflow.h"
#include "game/gameplay/TapObject.h"
#include "game/player/PlaySession.h"
#include "tests/game/hud/HudFixture.h"

using namespace pz;
using Trick = ScoreFeedback::Event;

namespace {

class ScoreFeedbackTest : public test::HudFixture {
protected:
    // Replaces the whole table, so a test can swap rows halfway and from then on only the new ones
    // count.
    void SetTable(std::vector<ScoreFeedback::Entry> rows) { m_Score->m_Entries = std::move(rows); }
    // What param means depends on the event: an exact touch count for Jab, with 0 as the
    // catch-all, an inclusive upper bound for KnockOff and Teetering, and an inclusive lower bound
    // for FlipShot. Rows of the other events pass 0 here.
    static ScoreFeedback::Entry Row(Trick e, std::string caption, float param, int coins,
                                    bool unique = false) {
        return {e, std::move(caption), param, coins, unique, false};
    }
    // The captions come in the order of the score's lines, which run from fewest coins to most,
    // not in the order of the events. Expected lists must be written by price: a Knock of 5 stands
    // before a Buzzer of 50 that was earned earlier.
    static std::vector<std::string> Awarded() {
        std::vector<std::string> out;
        for (const auto& e : PlaySession::Current().Score.Lines())
            out.push_back(e.caption);
        return out;
    }
};

} // namespace

TEST_F(ScoreFeedbackTest, JabPicksTheExactCountRowElseTheZeroRowWithTheCount) {
    // Count 3 has its own row and pays 30. Counts 1, 4 and 11 take the zero row at 1 coin each, so
    // the sum is 1 + 30 + 1 + 1 = 33. The row for 4 stands behind the zero row and is not reached.
    SetTable(
        {Row(Trick::Jab, "Hat Trick", 3, 30), Row(Trick::Jab, "Jab", 0, 1), Row(Trick::Jab, "Never", 4, 99)});
    // The touches share one feed line, which shows the newest caption.
    const std::vector<std::pair<int, std::string>> touches = {
        {1, "Jab x1"}, {3, "Hat Trick"}, {4, "Jab x4"}, {11, "Jab x11"}};
    for (const auto& [count, caption] : touches) {
        ScoreFeedback::Jab(count);
        EXPECT_EQ(FeedCaptions(), std::vector<std::string>{caption}) << count;
    }
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 33);
    // The shared line carries the sum of its touches, not the price of the newest one, which was
    // 1.
    EXPECT_EQ(m_Feed->Incoming().back().widget->CoinLabel->GetText(), "33");
}

// A combo's touches share one feed line that shows the combo so far and its coins; the score
// still holds every touch.
TEST_F(ScoreFeedbackTest, AComboOfTouchesSharesOneFeedLine) {
    // Touches 1 and 2 have exact rows, while 3 and 4 fall to the zero row: 1 + 2 + 5 + 5 = 13.
    // Captions of exact rows get no count added.
    SetTable({Row(Trick::Jab, "Jab!", 1, 1), Row(Trick::Jab, "Double Jab!", 2, 2),
              Row(Trick::Jab, "Combo", 0, 5), Row(Trick::Ceiling, "Ceiling", 0, 10)});
    for (int n = 1; n <= 4; ++n)
        ScoreFeedback::Jab(n);
    ASSERT_EQ(FeedCaptions(), std::vector<std::string>{"Combo x4"});
    EXPECT_EQ(m_Feed->Incoming().back().widget->CoinLabel->GetText(), "13");
    ScoreFeedback::HitCeiling();
    // A new combo after the ceiling hit opens a second touch line instead of rewriting the
    // finished one, so "Combo x4" stays as it was.
    ScoreFeedback::Jab(1);
    EXPECT_EQ(FeedCaptions(), (std::vector<std::string>{"Combo x4", "Ceiling", "Jab!"}));
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 13 + 10 + 1);
    // Four touches, one ceiling hit and one more touch make six score lines, although the feed
    // shows three.
    EXPECT_EQ(PlaySession::Current().Score.Lines().size(), 6u);
}

TEST_F(ScoreFeedbackTest, JabAdvancesComboObjectivesOnlyFromFiveToTen) {
    SetTable({});
    // Objectives are advanced even when no row prices the touch.
    for (int count : {4, 5, 6, 6, 10, 11})
        ScoreFeedback::Jab(count);
    // All six touches count here, whatever their number in the combo. The combo objectives go by
    // the exact count: 5 and 10 are the inclusive ends, 4 and 11 fall just outside, and the
    // repeated 6 advances its objective twice.
    EXPECT_EQ(Progress("JabObjects"), 6.0f);
    const std::vector<std::pair<std::string, float>> combos = {
        {"ScoreCombo4", 0}, {"ScoreCombo5", 1}, {"ScoreCombo6", 2}, {"ScoreCombo10", 1}, {"ScoreCombo11", 0}};
    for (const auto& [id, expected] : combos)
        EXPECT_EQ(Progress(id), expected) << id;
    EXPECT_TRUE(FeedCaptions().empty());
}

TEST_F(ScoreFeedbackTest, KnockOffAndReboundPayOncePerThrow) {
    // A knock-off takes the first row whose bound is not below its value: 1.5 fits 2 and pays the
    // Buzzer, 50 skips that row and fits 100.
    SetTable({Row(Trick::KnockOff, "Buzzer", 2, 50), Row(Trick::KnockOff, "Knock", 100, 5),
              Row(Trick::Rebound, "Wall", 0, 15)});
    ScoreFeedback::KnockOff(1.5f, 1);
    ScoreFeedback::KnockOff(1.0f, 1); // a second prop of the same throw
    ScoreFeedback::KnockOff(50.0f, 2);
    // The throw number is used up even though no row pays. Otherwise the next call, with 1.0 for
    // the same throw, would earn a second Buzzer.
    ScoreFeedback::KnockOff(500.0f, 3); // past every bracket: nothing
    ScoreFeedback::KnockOff(1.0f, 3);   // the throw was already counted
    for (int id : {7, 7, 8})
        ScoreFeedback::HitWall(id);

    EXPECT_EQ(Awarded(), (std::vector<std::string>{"Knock", "Wall", "Wall", "Buzzer"}));
    EXPECT_EQ(Progress("ScoreOffTheWall"), 2.0f);
}

TEST_F(ScoreFeedbackTest, TeeterAndFlipShotPickTheirBrackets) {
    // Tilts of 10 and 20 pay Tilt, 30 pays Edge and 60 fits no row. The flip rows hold lower
    // bounds and so must run from high to low: with 360 first, a turn of 800 would stop at Flip
    // and not reach Double Flip.
    SetTable({Row(Trick::Teetering, "Tilt", 20, 5), Row(Trick::Teetering, "Edge", 45, 10),
              Row(Trick::FlipShot, "Triple Flip", 1080, 75), Row(Trick::FlipShot, "Double Flip", 720, 40),
              Row(Trick::FlipShot, "Flip", 360, 20)});
    for (float a : {10.0f, 20.0f, 30.0f, 60.0f})
        ScoreFeedback::Teeter(a);
    for (int d : {359, 360, 800, 1080})
        ScoreFeedback::FlipShot(d);

    EXPECT_EQ(Awarded(),
              (std::vector<std::string>{"Tilt", "Tilt", "Edge", "Flip", "Double Flip", "Triple Flip"}));
    // A triple advances three objectives, a double two, a plain flip one; 359 degrees none.
    EXPECT_EQ(Progress("ScoreFlipShot"), 3.0f);
    EXPECT_EQ(Progress("ScoreDoubleFlipShot"), 2.0f);
    EXPECT_EQ(Progress("ScoreTripleFlipShot"), 1.0f);
}

TEST_F(ScoreFeedbackTest, SimpleEventsUseTheirFirstRowAndObjective) {
    struct Case {
        std::function<void()> raise;
        Trick event;
        std::string objective;
    };
    const std::vector<Case> cases = {
        {ScoreFeedback::Overhang, Trick::Overhang, "ScoreOnTheEdge"},
        {ScoreFeedback::OneShot, Trick::OneShot, "NiceOneShots"},
        {ScoreFeedback::HitCeiling, Trick::Ceiling, "ScoreCeilingHit"},
        {ScoreFeedback::BackOnTheTable, Trick::Boomerang, "ScoreBackOnTheTable"},
    };
    // Score and feed carry over from case to case. The checks still hold because each case has an
    // objective of its own and only the newest feed caption is compared.
    for (const Case& c : cases) {
        // A row for some other event must not help. Unlike Jab, which advances its objectives
        // without a row, these events need one for the objective too.
        SetTable({Row(Trick::Jab, "Other", 0, 1)});
        c.raise(); // no row for the event: nothing, not even the objective
        EXPECT_EQ(Progress(c.objective), 0.0f) << c.objective;
        SetTable({Row(c.event, "First", 0, 10), Row(c.event, "Second", 0, 20)});
        c.raise();
        EXPECT_EQ(Progress(c.objective), 1.0f) << c.objective;
        EXPECT_EQ(FeedCaptions().back(), "First") << c.objective;
    }
}

TEST_F(ScoreFeedbackTest, TotalCountsEveryAwardAndUniqueRowsOnce) {
    // Three rounds pay 3 x 10 for the ceiling and 100 once for the unique row; the overhang adds
    // 3, which makes 133.
    SetTable({Row(Trick::Ceiling, "Ceiling", 0, 10), Row(Trick::OneShot, "One Shot", 0, 100, true),
              Row(Trick::Overhang, "Overhang", 0, 3)});
    for (int i = 0; i < 3; ++i) {
        ScoreFeedback::HitCeiling();
        ScoreFeedback::OneShot();
    }
    ScoreFeedback::Overhang();
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 3 * 10 + 100 + 3);
    EXPECT_EQ(Awarded(), (std::vector<std::string>{"Overhang", "Ceiling", "Ceiling", "Ceiling", "One Shot"}))
        << "sorted by coins, ascending";
    EXPECT_EQ(Progress("NiceOneShots"), 3.0f) << "objectives advance even when the unique row pays no more";
}

TEST_F(ScoreFeedbackTest, CoinFeedAndPlayGateTheTricksButNotHoopsOrTableclothBreaks) {
    SetTable({Row(Trick::Ceiling, "Ceiling", 0, 10), Row(Trick::Net, "Net", 0, 50),
              Row(Trick::TableclothFracture, "Smash", 0, 7)});
    // Runs twice below, once with the coin feed off and once with the session inactive. The net
    // and the tablecloth break pay both times, the ceiling neither time.
    const auto raiseAll = [] {
        ScoreFeedback::HitCeiling();
        ScoreFeedback::ScoreNet();
        ScoreFeedback::ScoreTableclothFracture();
    };
    m_Level.enableCoinFeed = false;
    raiseAll();
    m_Level.enableCoinFeed = true;
    PlaySession::Current().Active = false;
    raiseAll();
    EXPECT_EQ(Awarded(), (std::vector<std::string>{"Smash", "Smash", "Net", "Net"}));
    EXPECT_TRUE(FeedCaptions().empty()) << "hoops and breaks never show a feed line";

    GameInstance::SetCurrentLevel(nullptr); // no level record: tricks earn nothing, nothing breaks
    PlaySession::Current().Active = true;
    ScoreFeedback::HitCeiling();
    // This is still the 100 + 14 of the two earlier rounds, so the ceiling hit without a level
    // added nothing.
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 2 * 50 + 2 * 7);
}

TEST_F(ScoreFeedbackTest, AFullFeedDropsTheLineButTheCoinsCount) {
    SetTable({Row(Trick::Ceiling, "Ceiling", 0, 10)});
    // The size is read from the feed itself, so the test keeps its meaning if the number of lines
    // changes. The two surplus hits find no free line but are scored like the rest.
    const size_t lines = m_Feed->m_FeedLines.size();
    for (size_t i = 0; i < lines + 2; ++i)
        ScoreFeedback::HitCeiling();
    EXPECT_EQ(FeedCaptions().size(), lines);
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), static_cast<int>(lines + 2) * 10);
}

TEST_F(ScoreFeedbackTest, ActionPhaseStartClearsTheLevel) {
    SetTable({Row(Trick::OneShot, "One Shot", 0, 100, true), Row(Trick::KnockOff, "Knock", 100, 5),
              Row(Trick::Rebound, "Wall", 0, 15)});
    // These calls use up three once-only guards: the unique row, throw 1 for knock-offs and throw
    // 1 for walls. The two throw guards are separate, so the same number can pay for both.
    ScoreFeedback::OneShot();
    ScoreFeedback::KnockOff(1.0f, 1);
    ScoreFeedback::HitWall(1);
    PlaySession::Current().CollectedKey = true;

    // As Gameflow::StartActionPhase opens the attempt: the session first, then the event.
    PlaySession::Current().BeginAttempt();
    Gameflow::OnActionPhaseStart.Raise();
    EXPECT_FALSE(PlaySession::Current().CollectedKey);
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 0);

    // The unique row and both throw numbers pay again in the new level.
    ScoreFeedback::OneShot();
    ScoreFeedback::KnockOff(1.0f, 1);
    ScoreFeedback::HitWall(1);
    // 100 + 5 + 15. A guard that survived the start of the new level would make the sum smaller.
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 120);
}

TEST_F(ScoreFeedbackTest, WithoutAnInstanceEventsAreIgnored) {
    Destroy(m_Root);
    Step();
    EXPECT_EQ(ScoreFeedback::Instance(), nullptr);
    // The static calls must return quietly when there is no instance. A count of 6 is used because
    // it would otherwise advance both JabObjects and a combo objective.
    ScoreFeedback::Jab(6);
    ScoreFeedback::ScoreNet();
    EXPECT_EQ(PlaySession::Current().Score.TrickCoins(), 0);
    EXPECT_EQ(Progress("JabObjects"), 0.0f);
}

TEST_F(ScoreFeedbackTest, DesignerTableGivesEachEventItsBestRow) {
    // Each event has a row; first-match brackets are ordered so the best reachable row wins.
    const auto rows = content::CreateScoreFeedbackEntries();
    std::vector<float> knock, teeter, flip;
    std::vector<std::string> jabs;
    // The loop takes the enumerators as consecutive from 0 with TableclothFracture as the last. An
    // event added after that one would not be checked.
    for (int e = 0; e <= static_cast<int>(Trick::TableclothFracture); ++e)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [e](const auto& r) { return static_cast<int>(r.scoreEvent) == e; }))
            << "no row for event " << e;
    for (const auto& r : rows) {
        EXPECT_GE(r.coins, 1) << r.caption;
        if (r.scoreEvent == Trick::KnockOff)
            knock.push_back(r.param);
        if (r.scoreEvent == Trick::Teetering)
            teeter.push_back(r.param);
        if (r.scoreEvent == Trick::FlipShot)
            flip.push_back(r.param);
        if (r.scoreEvent == Trick::Jab)
            jabs.push_back(r.param == 0 ? "any" : "exact");
    }
    // Upper bounds must ascend, since with 100 before 2 a value of 1.5 would stop at the 100 row.
    // Flip rows are lower bounds, so the same check runs over the reversed list.
    EXPECT_TRUE(std::is_sorted(knock.begin(), knock.end()));
    EXPECT_TRUE(std::is_sorted(teeter.begin(), teeter.end()));
    EXPECT_TRUE(std::is_sorted(flip.rbegin(), flip.rend()));
    EXPECT_EQ(flip.back(), 360.0f) << "every flip shot of a full turn has a row";
    EXPECT_EQ(jabs.back(), "any") << "the catch-all jab row must come after the exact counts";
    EXPECT_EQ(std::count(jabs.begin(), jabs.end(), "any"), 1);
}

TEST_F(ScoreFeedbackTest, EveryTeeteringRowOfTheDesignerTableCanBeAwarded) {
    // The tilt a teetering prop reports: leaning towards the table's edge (+x) by `lean`.
    const auto tilt = [](float lean) {
        // The vector is the prop's up direction after leaning: 0 degrees gives (0, 1, 0) and 90
        // degrees gives (1, 0, 0).
        const float a = lean * Math::Deg2Rad;
        return TapObject::TiltAngle(Vector3(std::sin(a), std::cos(a), 0));
    };
    SetTable(content::CreateScoreFeedbackEntries());
    struct Case {
        float lean;
        const char* caption;
    };
    for (const Case c :
         {Case{15, "Teetering"}, Case{19, "Teetering"}, Case{25, "On The Edge!"}, Case{40, "On The Edge!"},
          Case{50, "Living Dangerously!"}, Case{80, "Living Dangerously!"}}) {
        SCOPED_TRACE(c.lean);
        ASSERT_LT(tilt(c.lean), 0.0f) << "a lean towards the edge is a negative tilt";
        // The tilts passed in are negative, yet a greater lean must reach a higher row, so Teeter
        // has to go by the size of the angle and not its sign.
        ScoreFeedback::Teeter(tilt(c.lean));
        ASSERT_FALSE(Awarded().empty());
        // Lines are sorted by coins, so the back one is the best paid.
        EXPECT_EQ(PlaySession::Current().Score.Lines().back().caption, c.caption);
        Gameflow::OnActionPhaseStart.Raise(); // a fresh level for the next case
    }
}
