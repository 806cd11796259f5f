#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/LevelSettings.h"
#include "game/player/PlaySession.h"
#include "game/player/ScoreModel.h"

using namespace pz;

namespace {

using Award = ScoreModel::Award;

ScoreModel ModelOf(const std::vector<Award>& awards) {
    ScoreModel model;
    for (const Award& award : awards)
        model.Add(award);
    return model;
}

LevelSettings Level(int baseReward, std::vector<int> starBonus) {
    LevelSettings level;
    level.baseReward = baseReward;
    level.starBonus = std::move(starBonus);
    return level;
}

} // namespace

// The payout is worked out by the model, once: the screen that counts it up shows afterLine[i]
// after line i and pays total, so the count and the payment can never disagree.
TEST(ScoreModelTest, PayoutIsTheBaseThenEveryTrickCheapestFirst) {
    const LevelSettings level = Level(50, {10, 20, 30});
    struct Case {
        const char* name;
        const LevelSettings* level;
        int stars;
        int collected;
        std::vector<Award> awards;
        int base;
        std::vector<std::string> captions;
        std::vector<int> afterLine;
        int total;
    } cases[] = {
        {"base and the bonus of each star earned", &level, 2, 0, {}, 80, {}, {}, 80},
        {"more stars than bonuses", &level, 5, 0, {}, 110, {}, {}, 110},
        {"a coin rush pays its coins instead of the base", &level, 3, 37, {}, 37, {}, {}, 37},
        {"no record, tricks only", nullptr, 0, 0, {{ScoreEvent::Jab, "Jab", 2}}, 0, {"Jab"}, {2}, 2},
        {"tricks sorted by coins, equal coins as awarded",
         &level,
         0,
         0,
         {{ScoreEvent::OneShot, "A", 5}, {ScoreEvent::Jab, "B", 1}, {ScoreEvent::Rebound, "C", 5}},
         50,
         {"B", "A", "C"},
         {51, 56, 61},
         61},
        {"a step never goes below nothing",
         nullptr,
         0,
         0,
         {{ScoreEvent::Jab, "Debt", -5}, {ScoreEvent::Jab, "Jab", 3}},
         0,
         {"Debt", "Jab"},
         {0, 3},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScoreModel model = ModelOf(c.awards);
        const ScoreModel::Payout payout = model.PayoutFor(c.level, c.stars, c.collected);
        EXPECT_EQ(payout.base, c.base);
        std::vector<std::string> captions;
        for (const Award& line : payout.lines)
            captions.push_back(line.caption);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(payout.afterLine, c.afterLine);
        EXPECT_EQ(payout.total, c.total);
    }
}

TEST(ScoreModelTest, PayoutAndItsMultipleStayWithinTheMostALevelPays) {
    const LevelSettings level = Level(ScoreModel::MaxPayout - 1, {});
    const ScoreModel model = ModelOf({{ScoreEvent::Jab, "Jab", 10}});
    const ScoreModel::Payout payout = model.PayoutFor(&level, 0, 0);
    EXPECT_EQ(payout.total, ScoreModel::MaxPayout);
    EXPECT_EQ(payout.Multiplied(2.0f), ScoreModel::MaxPayout);

    ScoreModel::Payout small;
    small.total = 45;
    EXPECT_EQ(small.Multiplied(2.0f), 90);
    EXPECT_EQ(small.Multiplied(1.5f), 67) << "a part coin is not paid";
}

TEST(PlaySessionTest, AnAttemptBeginsCountedWithNothingWonAndResetForgetsTheRun) {
    PlaySession& session = PlaySession::Current();
    session.Reset();
    session.Stars = 3;
    session.Result = 1;
    session.CollectedKey = true;
    session.CollectedCoins = 12; // the table's counters are its writers' to start afresh
    session.Score.Add({ScoreEvent::Jab, "Jab", 4});

    session.BeginAttempt();
    EXPECT_TRUE(session.Active);
    EXPECT_EQ(session.Attempts, 1);
    EXPECT_EQ(session.Stars, 0);
    EXPECT_EQ(session.Result, 0);
    EXPECT_FALSE(session.CollectedKey);
    EXPECT_TRUE(session.Score.Awards().empty());
    EXPECT_EQ(session.CollectedCoins, 12);
    session.BeginAttempt();
    EXPECT_EQ(session.Attempts, 2);

    session.ResetAttempts();
    EXPECT_EQ(session.Attempts, 0);
    session.Reset();
    EXPECT_FALSE(session.Active);
    EXPECT_EQ(session.CollectedCoins, 0);
    EXPECT_EQ(session.Record(), nullptr);
}

// One ending per attempt: the first signal decides, later ones are refused, and after the phase
// has ended only a screen's win without the flow's handling (the failure screen's skip) may
// still decide. The next attempt opens the ending again.
TEST(PlaySessionTest, OnlyTheFirstSignalDecidesAnAttempt) {
    struct Signal {
        bool success;
        bool handleFlow;
    };
    struct Case {
        const char* name;
        bool phaseEnded; // EndPhase before the second signal
        Signal first, second;
        bool secondAccepted;
    };
    const Case cases[] = {
        {"success then failure", false, {true, true}, {false, true}, false},
        {"failure then success", false, {false, true}, {true, true}, false},
        {"failure then a screen's skip", false, {false, true}, {true, false}, false},
        {"ended, then a screen's skip", true, {false, true}, {true, false}, true},
        {"ended, then a handled success", true, {false, true}, {true, true}, false},
        {"ended, then a failure", true, {false, true}, {false, true}, false},
    };
    PlaySession& session = PlaySession::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Reset();
        session.BeginAttempt();
        EXPECT_FALSE(session.OutcomeDecided());
        EXPECT_TRUE(session.DecideOutcome(c.first.success, c.first.handleFlow));
        EXPECT_TRUE(session.OutcomeDecided());
        if (c.phaseEnded) {
            session.EndPhase();
            EXPECT_FALSE(session.Active);
            EXPECT_EQ(session.EndingReached(), PlaySession::Ending::PhaseEnded);
        }
        EXPECT_EQ(session.DecideOutcome(c.second.success, c.second.handleFlow), c.secondAccepted);
        session.BeginAttempt();
        EXPECT_FALSE(session.OutcomeDecided()) << "the next attempt is open";
        EXPECT_TRUE(session.DecideOutcome(c.second.success, c.second.handleFlow));
    }
    session.Reset();
}

// Choosing a level (the level selector, a reset save, a development jump) plays it from its
// first attempt with no key collected; winning a level keeps its key for the result screen.
TEST(PlaySessionTest, ChoosingALevelStartsItsAttemptsAndKeyAfresh) {
    PlaySession& session = PlaySession::Current();
    session.Reset();
    session.SetLevel(4);
    session.BeginAttempt();
    session.BeginAttempt();
    session.CollectedKey = true;

    session.ChooseLevel(7);
    EXPECT_EQ(session.Level(), 7);
    EXPECT_EQ(session.Attempts, 0);
    EXPECT_FALSE(session.CollectedKey);

    session.CollectedKey = true;
    session.ResetAttempts(); // the level was won
    EXPECT_TRUE(session.CollectedKey);
    session.Reset();
}
