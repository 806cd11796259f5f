/*
 * Tests the level solver in three layers: the planner called directly on hand-made levels and
 * logs, the checks of a solutions folder beside the content, and the solve command run as a real
 * process. The planner tests cover the stages of a search: LevelTargets::From turns level settings
 * into targets, SolvePlan proposes candidates and writes them as input scripts, ReadOutcome turns
 * a play's event log into a TryOutcome, and Score or Progress judges it. The folder checks work on
 * a scratch copy of the content, so they can add and edit files. The recorded scripts in
 * tests/solutions feed the parser, difficulty and command tests alike, so a change to the script
 * format or to those files reaches all three layers.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Solutions.h"
#include "app/SolvePlan.h"
#include "engine/core/FileUtil.h"
#include "game/data/LevelContent.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace pz::app;

TEST(SolvePlanTest, AnEventLogGivesTheWinTheFlightsAndTheStarsTaken) {
    using nlohmann::json;
    // Builds one log line: the common fields first, then the event's own through update, which
    // overwrites a key that is already there. The newline matters because the pieces are joined
    // into one log with one JSON object to a line.
    const auto line = [](double time, json fields) {
        json j = {{"frame", 1}, {"time", time}, {"real", time}};
        j.update(fields);
        return j.dump() + "\n";
    };
    // The log mixes what must count with what must not: a line that is no JSON has to be skipped
    // without ending the read, and star 1 is reported at 4.27 and again at 4.5. The key at 4.8 is
    // a pickup event too, but it sets keyTaken and stays out of the pickups list, which is why
    // that list holds 2 entries and not 3.
    std::istringstream log(
        line(4.03, {{"type", "flow"}, {"event", "OnActionPhaseStart"}, {"level", 1}}) +
        line(4.26, {{"type", "table"},
                    {"action", "leave"},
                    {"prop", "Book(Clone)"},
                    {"x", 1.639},
                    {"y", -0.013},
                    {"vx", 10.2},
                    {"vy", -0.3}}) +
        line(4.27, {{"type", "pickup"}, {"kind", "star"}, {"star", 1}, {"prop", "Book(Clone)"}}) +
        "not json at all\n" + line(4.5, {{"type", "pickup"}, {"kind", "star"}, {"star", 1}}) +
        line(4.8, {{"type", "pickup"}, {"kind", "key"}, {"key", 0}, {"level", 3}}) +
        line(9.0, {{"type", "flow"}, {"event", "OnActionPhaseSuccess"}, {"score", 3}}));
    const TryOutcome o = ReadOutcome(log);
    EXPECT_TRUE(o.ran);
    EXPECT_TRUE(o.won);
    // The win takes the time of the OnActionPhaseSuccess line, not a time counted from the start
    // event at 4.03.
    EXPECT_DOUBLE_EQ(o.wonAt, 9.0);
    ASSERT_EQ(o.leaves.size(), 1u);
    EXPECT_FLOAT_EQ(o.leaves[0].velocity.x, 10.2f);
    EXPECT_EQ(o.pickups.size(), 2u);
    EXPECT_EQ(o.StarsTaken(), 1) << "the same star reported twice is one star";
    EXPECT_TRUE(o.keyTaken);
    // The same reader on a log that only starts: with no key event the flag has to stay false, so
    // keyTaken cannot be something that every started play gets.
    std::istringstream noKey(line(1.0, {{"type", "flow"}, {"event", "OnActionPhaseStart"}}));
    EXPECT_FALSE(ReadOutcome(noKey).keyTaken);
}

TEST(SolvePlanTest, AFlightThroughAStarMissesItByLessThanOneThatFliesAway) {
    // A star is a pair of end points. Equal ends make a star that stands still, while different
    // ends describe a swing.
    const LevelTargets::Star star{{2.0f, 0.0f}, {2.0f, 0.0f}};
    // Horizontal at 8 m/s from (1.2, 0.1): at x = 2 it has dropped about 5 cm.
    const TryOutcome::Leave through{4.0, {1.2f, 0.1f}, {8.0f, 0.0f}};
    // This flight starts 0.8 m left of the star and moves further left, so the sideways gap alone
    // never falls below 0.8 m. Its nearest point is the start itself, at sqrt(0.8² + 0.1²) = 0.806
    // m, just over the bound checked below.
    const TryOutcome::Leave away{4.0, {1.2f, 0.1f}, {-3.0f, 2.0f}};
    EXPECT_LT(FlightMiss(through, star), 0.1f);
    EXPECT_GT(FlightMiss(away, star), 0.8f);
    // A swinging star counts anywhere along its swing.
    const LevelTargets::Star swinging{{2.0f, 1.5f}, {2.0f, -0.5f}};
    // The flight crosses x = 2 at a height of about 0.05, which lies on the swing between -0.5 and
    // 1.5. The miss is therefore close to zero, where the standing star at height 0 leaves up to 5
    // cm, and the bound can be tighter.
    EXPECT_LT(FlightMiss(through, swinging), 0.05f);
}

TEST(SolvePlanTest, ScoresRankAWinAboveMoreStarsAboveANearMissAboveAFarOne) {
    pz::LevelSettings level;
    level.timer = 30.0f;
    level.stars = {{{2.0f, 0.0f}}, {{2.6f, 0.5f}}};
    SolvePlan plan(LevelTargets::From(level), 1);
    Candidate base;
    // The order of the values is time, dx, dy, duration. The tests fill Flick, Pull, Leave and the
    // other records by position, so reordering members of the same type would still compile and
    // quietly change what is tested.
    base.flicks = {Flick{4.0, 30.0f, 5.0f, 0.2}, Flick{7.0, 30.0f, 5.0f, 0.2}};
    base.outcome.ran = true;
    // The four candidates keep the same flicks and differ in their outcome only, so a difference
    // in score can come from nothing but what the play achieved.
    Candidate far = base, near = base, star = base, win = base;
    far.outcome.leaves = {{4.3, {1.3f, 0.0f}, {-1.0f, 0.0f}}};
    // At 8 m/s the 0.7 m to the first star take 0.0875 s, in which the prop drops about 4 cm: a
    // near miss. The far flight leaves from the same point but goes left, so the gap only grows.
    near.outcome.leaves = {{4.3, {1.3f, 0.0f}, {8.0f, 0.0f}}};
    star.outcome.pickups = {{4.4, 0}};
    win.outcome.pickups = {{4.4, 0}, {7.4, 1}};
    win.outcome.won = true;
    win.outcome.wonAt = 9.0;
    EXPECT_GT(plan.Score(win), plan.Score(star));
    EXPECT_GT(plan.Score(star), plan.Score(near));
    EXPECT_GT(plan.Score(near), plan.Score(far));
    // Its outcome is left at the defaults, so ran is not set. It must rank below even a play that
    // ran and sent its prop the wrong way, or the search could prefer plays that gave no result.
    Candidate notRun;
    EXPECT_LT(plan.Score(notRun), plan.Score(far)) << "a play that never started is worst";
}

TEST(SolvePlanTest, TheSameSeedPlansTheSameScriptsAndEveryDragFitsTheTimer) {
    pz::LevelSettings level;
    level.timer = 20.0f;
    level.stars = {{{2.0f, 0.3f}}};
    // Three separate plans, because NextBatch moves a plan's random state on. Comparing a and b is
    // fair only while both have been asked for the same batches in the same order.
    SolvePlan a(LevelTargets::From(level), 7), b(LevelTargets::From(level), 7),
        c(LevelTargets::From(level), 8);
    // Joins the scripts of a batch of four into one string, so that one comparison covers their
    // drags and their order. The header is empty to keep everything but the planned input out of
    // the comparison.
    const auto scripts = [](SolvePlan& p) {
        std::string all;
        for (const Candidate& k : p.NextBatch(4))
            all += SolvePlan::Script(k.flicks, p.EndTime(), "");
        return all;
    };
    const std::string first = scripts(a);
    EXPECT_EQ(first, scripts(b));
    EXPECT_NE(first, scripts(c));
    // This is the second batch of plan a, since its first four candidates went into the comparison
    // above. The limits thus have to hold for later candidates too.
    for (const Candidate& k : a.NextBatch(16)) {
        ASSERT_FALSE(k.flicks.empty());
        EXPECT_GE(k.flicks.front().time, SolvePlan::FirstFlick);
        for (const Flick& f : k.flicks) {
            // The timer runs from FirstFlick and not from zero, so a 20 s timer is over at
            // FirstFlick + 20. The bound is strict because a drag that begins at that moment has
            // no time left.
            EXPECT_LT(f.time, SolvePlan::FirstFlick + 20.0);
            EXPECT_GE(f.dx, Flick::MinDx);
            EXPECT_LE(f.dx, Flick::MaxDx);
        }
    }
}

TEST(SolvePlanTest, APlayersWinRateCarriesTheIntervalItsPlaysAllow) {
    // The bounds agree with the 95 % Wilson score interval. For 48 wins of 48 its lower end is 48
    // / (48 + 1.96²) = 92.6 %, where the plain normal interval would shrink to nothing at 100 %.
    // With 0 plays there is nothing to divide by, and the answer has to be the whole range from 0
    // to 100 with a rate of 0.
    const struct {
        size_t won, plays;
        double percent, low, high;
    } cases[] = {
        {24, 48, 50.0, 36.4, 63.6},  {48, 48, 100.0, 92.6, 100.0}, {0, 48, 0.0, 0.0, 7.4},
        {72, 100, 72.0, 62.5, 79.9}, {0, 0, 0.0, 0.0, 100.0}, // nothing played: nothing known
    };
    for (const auto& c : cases) {
        const PlayerWinRate r{c.won, c.plays};
        // The table is rounded to one decimal, so 0.05 is the most a correct value can differ from
        // it.
        EXPECT_NEAR(r.Percent(), c.percent, 0.05) << c.won << " of " << c.plays;
        EXPECT_NEAR(r.Low(), c.low, 0.05) << c.won << " of " << c.plays;
        EXPECT_NEAR(r.High(), c.high, 0.05) << c.won << " of " << c.plays;
    }
}

TEST(SolvePlanTest, APlayersReplaysStrayFromTheWinAsFarAsATypicalHandDoes) {
    // One flick well inside its ranges, and one pull, replayed many times: each of their
    // measures spreads around the original by the hand's deviation, and nothing else moves.
    pz::LevelSettings level;
    level.timer = 30.0f;
    level.stars = {{{2.0f, 0.0f}}};
    SolvePlan plan(LevelTargets::From(level), 7);
    Candidate win;
    win.flicks = {Flick{10.0, 30.0f, 10.0f, 0.2}};
    // For independent draws the mean of 4000 plays strays by about 1/63 of the deviation, and the
    // measured deviation by about 1/89 of it. The tolerance of a tenth below is several times
    // wider, while a wrong constant still shows.
    constexpr size_t kPlays = 4000;
    const std::vector<Candidate> plays = plan.Variations(win, kPlays);
    ASSERT_EQ(plays.size(), kPlays);
    // Returns the mean offset from the centre and the standard deviation, the root of the mean
    // square less the squared mean. Working with offsets keeps the numbers small, so little
    // precision is lost in that subtraction. The at(0) throws if a variation comes back without
    // its flick.
    const auto spread = [&](auto value, double centre) {
        double sum = 0.0, squares = 0.0;
        for (const Candidate& c : plays) {
            const double v = value(c.flicks.at(0)) - centre;
            sum += v;
            squares += v * v;
        }
        const double mean = sum / kPlays;
        return std::pair{mean, std::sqrt(squares / kPlays - mean * mean)};
    };
    // The speed is compared in logarithms because the hand's error on the duration is a factor: 10
    // % slower and 10 % faster are then equal steps about log(0.2). Length, height and moment are
    // compared as plain differences.
    const struct {
        const char* what;
        std::pair<double, double> measured;
        double deviation;
    } cases[] = {
        {"length", spread([](const Flick& f) { return double(f.dx); }, 30.0), PlayerHand::Length},
        {"height", spread([](const Flick& f) { return double(f.dy); }, 10.0), PlayerHand::Height},
        {"speed", spread([](const Flick& f) { return std::log(f.duration); }, std::log(0.2)),
         PlayerHand::Speed},
        {"moment", spread([](const Flick& f) { return f.time; }, 10.0), PlayerHand::Moment},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.measured.first, 0.0, 0.1 * c.deviation) << c.what << ": centred on the win";
        EXPECT_NEAR(c.measured.second, c.deviation, 0.1 * c.deviation) << c.what;
    }
}

TEST(SolvePlanTest, BossHitsAndBreaksOnTheFloorAreTheProgressOfTheirLevels) {
    using nlohmann::json;
    const auto line = [](double time, json fields) {
        json j = {{"frame", 1}, {"time", time}, {"real", time}};
        j.update(fields);
        return j.dump() + "\n";
    };
    // A hit as the game logs it: the damage of this one contact and the hit points left after it.
    // Damage may be 0, in which case the hit points left repeat the previous line's.
    const auto boss = [&line](double time, double damage, double left) {
        return line(time, {{"type", "boss"},
                           {"event", "hit"},
                           {"boss", "RoboVacuum(Clone)"},
                           {"damage", damage},
                           {"hitPoints", left}});
    };
    // The log holds boss hits and fractures together, so one outcome can be judged by both kinds
    // of level below. Each kind has to pick out its own events and ignore the other's.
    std::istringstream log(line(4.0, {{"type", "flow"}, {"event", "OnActionPhaseStart"}}) +
                           boss(5.0, 1.0, 3.0) + boss(5.1, 0.0, 3.0) + // the same prop again: no damage
                           line(6.0, {{"type", "table"}, {"action", "fractured"}, {"prop", "Mug(Clone)"}}) +
                           boss(8.0, 1.0, 2.0) +
                           line(9.0, {{"type", "table"}, {"action", "fractured"}, {"prop", "Book(Clone)"}}));
    const TryOutcome o = ReadOutcome(log);
    ASSERT_EQ(o.bossHits.size(), 3u);
    // The sum of the damage, 1 + 0 + 1, and not the number of hits, which is 3.
    EXPECT_EQ(o.HitPointsTaken(), 2);
    EXPECT_EQ(o.fractures, (std::vector<double>{6.0, 9.0}));

    pz::LevelSettings vacuum;
    vacuum.bossID = "RoboVacuum";
    vacuum.bossSpawnPosition = {2.0f, -0.9f, 0.0f};
    vacuum.stars = {{{1.5f, 0.0f}}}; // stars do not count on a boss level
    pz::LevelSettings cloth;
    cloth.TableClothTarget = 3;
    // Both rows read the same outcome. The boss level gives progress 2 at 5.0 and 8.0, because the
    // hit at 5.1 did no damage and earns no time of its own. The cloth level counts the fractures
    // at 6.0 and 9.0, still one short of its target of 3.
    const struct {
        const pz::LevelSettings& level;
        LevelTargets::Kind kind;
        int progress;
        std::vector<double> times;
    } cases[] = {{vacuum, LevelTargets::Kind::Boss, 2, {5.0, 8.0}},
                 {cloth, LevelTargets::Kind::TableCloth, 2, {6.0, 9.0}}};
    for (const auto& c : cases) {
        const LevelTargets targets = LevelTargets::From(c.level);
        EXPECT_EQ(targets.kind, c.kind);
        const SolvePlan plan(targets, 1);
        EXPECT_EQ(plan.Progress(o), c.progress);
        EXPECT_EQ(plan.ProgressTimes(o), c.times);
    }
    const LevelTargets targets = LevelTargets::From(vacuum);
    ASSERT_EQ(targets.stars.size(), 1u) << "the boss is the one target";
    // The boss takes the place of a star in the targets, so the flight scoring of star levels
    // serves here unchanged. Its spawn position keeps x and y and loses z, and the star set at
    // (1.5, 0) must not appear.
    EXPECT_EQ(targets.stars[0].from, pz::Vector2(2.0f, -0.9f));
    EXPECT_EQ(LevelTargets::From(cloth).clothTarget, 3);
}

TEST(SolvePlanTest, ABossLevelRanksMoreHitPointsAboveANearMissAboveAFarOne) {
    pz::LevelSettings level;
    level.timer = 30.0f;
    level.bossID = "RoboVacuum";
    level.bossSpawnPosition = {2.0f, -0.9f, 0.0f};
    SolvePlan plan(LevelTargets::From(level), 1);
    Candidate base;
    base.flicks = {Flick{4.0, 30.0f, 5.0f, 0.2}, Flick{7.0, 30.0f, 5.0f, 0.2}};
    base.outcome.ran = true;
    Candidate far = base, near = base, one = base, two = base;
    far.outcome.leaves = {{4.3, {1.3f, 0.0f}, {-1.0f, 0.0f}}};
    // Falling 0.9 m takes about 0.43 s, and at 1.2 m/s the prop moves about 0.5 m in that time. It
    // passes near x = 1.8 at the boss's height, within 0.2 m of the target, while the far flight
    // goes away from it.
    near.outcome.leaves = {{4.3, {1.3f, 0.0f}, {1.2f, 0.0f}}}; // drops onto the vacuum
    one.outcome.bossHits = {{4.8, 1.0f, 3}};
    two.outcome.bossHits = {{4.8, 1.0f, 3}, {7.8, 1.0f, 2}};
    EXPECT_GT(plan.Score(two), plan.Score(one));
    EXPECT_GT(plan.Score(one), plan.Score(near));
    EXPECT_GT(plan.Score(near), plan.Score(far));
    // The won play has the same hits as two, so the win alone must lift its score.
    Candidate won = two;
    won.outcome.won = true;
    won.outcome.wonAt = 8.0;
    EXPECT_GT(plan.Score(won), plan.Score(two));
}

TEST(SolvePlanTest, ATableClothLevelPlansOnePullThatReachesOutAndScrubsDownAndUp) {
    pz::LevelSettings level;
    level.timer = 20.0f;
    level.TableClothTarget = 3;
    SolvePlan a(LevelTargets::From(level), 7), b(LevelTargets::From(level), 7);
    // The batch is kept because its pulls are examined one by one further down. Plan b is asked
    // for a batch of the same size, so both plans are in the same state when the scripts are
    // compared.
    const std::vector<Candidate> batch = a.NextBatch(16);
    std::string all;
    for (const Candidate& k : b.NextBatch(16))
        all += SolvePlan::Script(k, b.EndTime(), "");
    std::string first;
    for (const Candidate& k : batch)
        first += SolvePlan::Script(k, a.EndTime(), "");
    EXPECT_EQ(first, all) << "the same seed plans the same pulls";

    for (const Candidate& k : batch) {
        EXPECT_TRUE(k.flicks.empty());
        ASSERT_EQ(k.pulls.size(), 1u);
        const Pull& p = k.pulls[0];
        EXPECT_GE(p.time, SolvePlan::FirstFlick);
        EXPECT_LE(p.end, SolvePlan::FirstFlick + 20.0);
        // A stroke runs from reachY down to reachY - depth in percent of the screen. A negative
        // result would ask for a pointer position outside it.
        EXPECT_GE(p.reachY - p.depth, 0.0f) << "the stroke stays on the screen";
        EXPECT_GE(p.period, Pull::MinPeriod);
        EXPECT_LE(p.period, Pull::MaxPeriod);
    }

    // A pull of known shape: the press, the reach, strokes a period apart, the release; the
    // times only go forward.
    Candidate c;
    // In order: start 4.0, reach to 62 % and 50 %, depth 30, period 0.4 s, end 5.0. Strokes begin
    // at 4.2. Four equal moves of 30 / 4 = 7.5 points go from 42.5 % at 4.200 to 20 % at 4.300.
    // The return is at 4.2 + 0.6 × 0.4 = 4.440, and the next stroke starts at 4.2 + 0.4 = 4.600.
    c.pulls = {Pull{4.0, 62.0f, 50.0f, 30.0f, 0.4, 5.0}};
    std::istringstream script(SolvePlan::Script(c, 8.0, "# header\n"));
    std::vector<std::string> lines;
    double last = 0.0;
    for (std::string l; std::getline(script, l);) {
        lines.push_back(l);
        // Only lines that begin with "at " carry a time. The header and the closing "end" line are
        // collected but left out of the time check.
        if (l.rfind("at ", 0) == 0) {
            const double t = std::stod(l.substr(3));
            EXPECT_GE(t, last) << l;
            last = t;
        }
    }
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "at 4.000 press 30.0% 20.0%");
    EXPECT_EQ(lines[3], "at 4.100 move 62.0% 50.0%");
    EXPECT_EQ(lines[4], "at 4.200 move 62.0% 42.5%");
    EXPECT_EQ(lines[7], "at 4.300 move 62.0% 20.0%") << "four moves down, a quarter period in all";
    EXPECT_EQ(lines[8], "at 4.440 move 62.0% 50.0%") << "back up at 60 % of the period";
    EXPECT_EQ(lines[9], "at 4.600 move 62.0% 42.5%") << "the next stroke a period later";
    EXPECT_EQ(lines[lines.size() - 2], "at 5.000 release");
    EXPECT_EQ(lines.back(), "end 8.00");
    // A whole pull is one input however many lines it takes in the script, and it counts from its
    // press at 4.0.
    EXPECT_EQ(SolvePlan::InputsBy(c, 4.5), 1u);

    // Recorded up to the win, the pull lets go there.
    EXPECT_DOUBLE_EQ(SolvePlan::Until(c, 4.7).pulls[0].end, 4.7);
}

// Every recorded solution reads back as the drags or the pull that wrote it: written again, its
// input lines are the file's.
TEST(SolvePlanTest, ARecordedSolutionReadsBackAsTheInputThatWroteIt) {
    // Keeps the input lines only. Comments are dropped because the copy is written with an empty
    // header, and the "end " line because the copy is given an end time of 99 that no file needs
    // to share.
    const auto inputLines = [](std::istream& in) {
        std::string lines;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#' && l.rfind("end ", 0) != 0)
                lines += l + "\n";
        return lines;
    };
    size_t files = 0, pulls = 0;
    for (const auto& entry : fs::directory_iterator(std::string(PAWZOLLA_SOURCE_DIR) + "/tests/solutions")) {
        if (entry.path().extension() != ".input")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string error;
        const auto c = SolvePlan::ParseScript(in, error);
        // Parsing may fail, so the result is tested before it is used. The assert ends the test at
        // the first unreadable file, with the parser's own reason in the message.
        ASSERT_TRUE(c) << entry.path().filename() << ": " << error;
        pulls += c->pulls.size();
        // The file is opened a second time because ParseScript has read the first stream to its
        // end.
        std::ifstream again(entry.path());
        std::istringstream written(SolvePlan::Script(*c, 99.0, ""));
        EXPECT_EQ(inputLines(written), inputLines(again)) << entry.path().filename();
    }
    // Without this count an empty folder would run the loop zero times and pass.
    EXPECT_GT(files, 0u);
    EXPECT_GT(pulls, 0u) << "the table-cloth levels' pulls are read too";

    // What Script never writes is refused with the line that says so.
    const struct {
        const char* script;
        const char* error;
    } bad[] = {
        {"# level: 1 T02\ntap 4.0 30% 30%\n",
         "line 2 (\"tap 4.0 30% 30%\"): not a line of a recorded solution"},
        {"drag 4.5 4.2 30.0% 30.0% 50.0% 31.0%\n",
         "line 1 (\"drag 4.5 4.2 30.0% 30.0% 50.0% 31.0%\"): expected drag"},
        {"drag 4.0 4.2 30.0% 30.0% 50.0 31.0%\n",
         "line 1 (\"drag 4.0 4.2 30.0% 30.0% 50.0 31.0%\"): expected drag"},
        {"at 4.0 move 62.0% 50.0%\n",
         "line 1 (\"at 4.0 move 62.0% 50.0%\"): a move while nothing is pressed"},
        {"at 4.0 press 30.0% 20.0%\nat 5.0 press 30.0% 20.0%\n",
         "line 2 (\"at 5.0 press 30.0% 20.0%\"): a second press"},
        {"at 4.0 press 30.0% 20.0%\nat 4.1 move 62.0% 50.0%\nat 4.2 move 62.0% 50.0%\nat 5.0 release\n",
         "a pull without a stroke"},
        {"drag 4.0 4.2 30.0% 30.0% 50.0% 31.0%\nat 7.0 press 30.0% 20.0%\nat 7.1 move 62.0% 50.0%\n"
         "at 7.2 move 62.0% 50.0%\nat 7.3 move 62.0% 40.0%\nat 8.0 release\n",
         "both drags and a pull"},
    };
    for (const auto& c : bad) {
        std::istringstream in(c.script);
        std::string error;
        EXPECT_FALSE(SolvePlan::ParseScript(in, error)) << c.script;
        // Checks that the message starts with the expected text. The parser may add more after it,
        // such as the form it wanted, without breaking the test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << "\ngot: " << error;
    }
}

TEST(SolvePlanTest, APlayersAttemptGoesThroughTheRecordedDragsAgainUntilTheOwnerIsDue) {
    pz::LevelSettings level;
    level.timer = 20.0f; // drags begin until 4 + 20 - 0.3 = 23.7 s
    level.stars = {{{2.0f, 0.0f}}};
    const SolvePlan plan(LevelTargets::From(level), 1);
    // Reduces an attempt to the start times of its drags, the part that the rounds change.
    const auto times = [](const Candidate& c) {
        std::vector<double> t;
        for (const Flick& f : c.flicks)
            t.push_back(f.time);
        return t;
    };
    // A round repeats after the span of its drags plus one more gap. The close drags span 0.5 s
    // and wait 2.4 s, so rounds start every 2.9 s: 4.0, 6.9, 9.8 and so on to 21.4. The next would
    // start at 24.3, past 23.7, and is left out. The late win would start again at 42.
    const struct {
        const char* what;
        std::vector<double> recorded;
        std::vector<double> attempt;
    } cases[] = {
        // Two drags 3 s apart: the round again every 6 s.
        {"two drags", {4.0, 7.0}, {4.0, 7.0, 10.0, 13.0, 16.0, 19.0, 22.0}},
        // One drag: again every 3 s, the search's mean gap.
        {"one drag", {5.0}, {5.0, 8.0, 11.0, 14.0, 17.0, 20.0, 23.0}},
        // Drags closer than the search leaves them: the next round waits its shortest gap, 2.4 s.
        {"close drags",
         {4.0, 4.5},
         {4.0, 4.5, 6.9, 7.4, 9.8, 10.3, 12.7, 13.2, 15.6, 16.1, 18.5, 19.0, 21.4, 21.9}},
        // A win that took the whole timer has no time for another round.
        {"a late win", {4.0, 23.0}, {4.0, 23.0}},
    };
    for (const auto& c : cases) {
        Candidate recorded;
        // The length is 20 plus the drag's index, which marks each recorded drag. The check by i
        // modulo the number of drags can then tell that a round repeats them in order.
        for (size_t i = 0; i < c.recorded.size(); ++i)
            recorded.flicks.push_back(Flick{c.recorded[i], 20.0f + static_cast<float>(i), 5.0f, 0.1});
        const Candidate attempt = plan.Attempt(recorded);
        const std::vector<double> got = times(attempt);
        ASSERT_EQ(got.size(), c.attempt.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.attempt[i], 1e-9) << c.what << ", drag " << i;
            // Each drag of a round is the recorded drag it repeats.
            EXPECT_EQ(attempt.flicks[i].dx, recorded.flicks[i % recorded.flicks.size()].dx) << c.what;
        }
    }
    // A pull scrubs on until the owner is due.
    Candidate pull;
    pull.pulls = {Pull{4.0, 62.0f, 50.0f, 30.0f, 0.4, 9.0}};
    const Candidate attempt = plan.Attempt(pull);
    ASSERT_EQ(attempt.pulls.size(), 1u);
    // The end moves from the recorded 9.0 to the last moment a drag could begin, 4 + 20 - 0.3. The
    // pull is lengthened and not repeated, so there is still exactly one.
    EXPECT_DOUBLE_EQ(attempt.pulls[0].end, 23.7);
    EXPECT_TRUE(attempt.flicks.empty());
}

// A content folder with a solutions folder beside it, as in the source tree.
class SolutionsCheckTest : public ::testing::Test {
protected:
    // Clears what an earlier test left and copies the shipped JSON, so a test may edit the content
    // without touching the source tree. No solutions folder is made here, because its absence is a
    // case of its own.
    void SetUp() override {
        m_Root = pz::test::TempRoot() / "solutions-check";
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "content");
        fs::copy(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON", m_Root / "content" / "JSON",
                 fs::copy_options::recursive);
    }
    // Returns the number of faults and replaces out with the report. The check is given the
    // content folder only and finds tests/solutions next to it, under the same root.
    int Check(std::string& out) {
        std::ostringstream s;
        const int faults = Solutions::Check((m_Root / "content").string(), s);
        out = s.str();
        return faults;
    }
    fs::path m_Root;
};

TEST_F(SolutionsCheckTest, MissingSolutionsAreFaultsOnlyBesideASolutionsFolderAndUnsolvedOnesNotes) {
    std::string out;
    EXPECT_EQ(Check(out), 0) << "no solutions folder: nothing to hold the content to";
    EXPECT_EQ(out, "");

    const fs::path folder = m_Root / "tests" / "solutions";
    fs::create_directories(folder);
    // The script wins nothing, yet level 0 counts as solved: this check goes by the presence of a
    // file named after the level's number and ID and does not play it.
    std::ofstream(folder / "level-00-FTUE.input") << "end 1\n";
    // A line of UNSOLVED is a level ID followed by the reason, and lines with # are skipped. A
    // listed level turns from a fault into a note that repeats the reason.
    std::ofstream(folder / "UNSOLVED") << "# comment\nK05 hoops level: the mode is not built yet\n";
    const int faults = Check(out);
    EXPECT_EQ(faults, 98) << out; // 100 levels, one solved, one expected unsolved
    EXPECT_NE(
        out.find("note: tests/solutions: level 9 (K05, hoops) has no solution yet: hoops level: the mode is "
                 "not built yet\n"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find("tests/solutions: level 1 (T02, stars): no recorded solution; run pawzolla solve --level 1 "
                 "--out tests/solutions/level-01-T02.input\n"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("level 0 "), std::string::npos) << out;
}

// The measured difficulty of the solutions folder's figures against each level's target.
TEST_F(SolutionsCheckTest, ALevelOffItsBandIsAWarningAndACurveMostlyOffIsAFault) {
    const fs::path folder = m_Root / "tests" / "solutions";
    fs::create_directories(folder);
    // Only the scripts are copied. The figures and the UNSOLVED list are written by the test
    // itself, so the shipped ones cannot sway the counts.
    for (const auto& entry : fs::directory_iterator(std::string(PAWZOLLA_SOURCE_DIR) + "/tests/solutions"))
        if (entry.path().extension() == ".input")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    std::vector<std::string> faults;
    const std::string content = (m_Root / "content").string();
    const pz::LevelContent shipped = pz::LevelContent::Read(
        [&](const std::string& file) { return pz::FileUtil::ReadAll(pz::FileUtil::Join(content, file)); },
        faults);
    const auto levels = Solutions::RawLevels(shipped);
    ASSERT_GE(levels.size(), 20u);
    // figures.tsv with every level measured at its target, but for `off` of them 11 points
    // under and those named in `missing`, which have no measure.
    const auto figures = [&](size_t off, const std::set<std::string>& missing) {
        std::ofstream out(folder / "figures.tsv", std::ios::trunc);
        out << "level\tid\tmode\tplayer\n";
        for (const auto& level : levels) {
            const pz::LevelSettings& r = *level.record;
            ASSERT_TRUE(r.targetDifficulty) << r.LevelID << " ships without a target";
            // Levels are taken from number 0 upwards, so off = 10 puts levels 0 to 9 under their
            // target. At 11 points they are just beyond the band of 10 either way.
            const bool under = static_cast<size_t>(level.number) < off;
            out << level.number << "\t" << r.LevelID << "\tstars\t"
                << (missing.count(r.LevelID) ? std::string("-")
                                             : std::to_string(*r.targetDifficulty - (under ? 11 : 0)) + ".0")
                << "\n";
        }
    };
    const auto check = [&](std::string& out) {
        std::ostringstream s;
        const int count = Solutions::CheckDifficulty(content, s);
        out = s.str();
        return count;
    };
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    std::string out;
    figures(0, {});
    EXPECT_EQ(check(out), 0) << out;
    EXPECT_EQ(out, "");

    // A tenth off: each a warning, and the curve holds.
    const size_t tenth = levels.size() / 10;
    figures(tenth, {});
    EXPECT_EQ(check(out), 0) << out;
    EXPECT_EQ(count(out, "warning: "), tenth) << out;
    const pz::LevelSettings& first = *levels[0].record;
    EXPECT_NE(out.find("warning: JSON/LevelSettings.json: level \"" + first.LevelID + "\" (raw level 0, " +
                       Solutions::Mode(first) + "): a typical player wins " +
                       std::to_string(*first.targetDifficulty - 11) +
                       ".0 % of attempts, outside its "
                       "targetDifficulty " +
                       std::to_string(*first.targetDifficulty) + " +- 10\n"),
              std::string::npos)
        << out;

    // One more off: fewer than nine tenths within their band is a fault of the curve.
    figures(tenth + 1 + (levels.size() % 10 == 0 ? 0 : 1), {});
    EXPECT_EQ(check(out), 1) << out;
    EXPECT_NE(out.find(" measured levels lie within their difficulty band; at least 90 % must\n"),
              std::string::npos)
        << out;

    // A level with no measure is a fault, unless it is listed as not solved yet.
    const std::string& a = levels[1].record->LevelID;
    const std::string& b = levels[2].record->LevelID;
    // Both levels lack a measure, but only b is excused by the list. The report is compared as a
    // whole, so a line about b would fail the test too.
    figures(0, {a, b});
    std::ofstream(folder / "UNSOLVED") << b << " no winning input in 2000 tries\n";
    EXPECT_EQ(check(out), 1) << out;
    EXPECT_EQ(out, "JSON/LevelSettings.json: level \"" + a + "\" (raw level 1, " +
                       Solutions::Mode(*levels[1].record) +
                       "): no measured difficulty in tests/solutions/figures.tsv; run scripts/solve-all.sh "
                       "--measure-only --levels 1\n");

    // A level without a target is a fault.
    fs::remove(folder / "UNSOLVED");
    figures(0, {});
    // Changes the scratch copy of the content. The file is read to its end before it is reopened
    // for writing, and the temporary output stream closes at the end of its statement, so the
    // check reads the complete new text.
    nlohmann::json records =
        nlohmann::json::parse(std::ifstream(m_Root / "content" / "JSON" / "LevelSettings.json"));
    for (nlohmann::json& r : records["Entries"])
        if (r["LevelID"] == a)
            r.erase("targetDifficulty");
    std::ofstream(m_Root / "content" / "JSON" / "LevelSettings.json", std::ios::trunc) << records.dump(2);
    EXPECT_EQ(check(out), 1) << out;
    EXPECT_EQ(count(out, "no targetDifficulty; give it its place on the difficulty curve"), 1u) << out;
}

// The command itself, through the real executable.
struct Solve {
    // The tests expect 0 for a level solved or measured, 1 when no win came out of the plays, and
    // 2 for input the command refuses.
    int code;
    std::string output;
};
Solve RunSolve(const std::string& args) {
    Solve s{-1, ""};
    s.code = pz::test::RunBounded(pz::test::PawzollaCommand("solve " + args), &s.output);
    return s;
}

TEST(SolveCommandTest, BadInputIsOneClearLineAndExitCode2) {
    // The folder exists but stays empty. That makes it serve twice: as a content folder without
    // JSON/ and, being a folder, as an output path that cannot be written as a file.
    const fs::path dir = pz::test::TempRoot() / "solve-bad";
    fs::create_directories(dir);
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--level 100", "pawzolla solve: level 100 does not exist: the progression has raw levels 0 to 99\n"},
        {"--level -1", "pawzolla solve: level -1 does not exist: the progression has raw levels 0 to 99\n"},
        {"--level 1 --tries 0", "pawzolla solve: --tries must be at least 1, not 0\n"},
        {"--level 1 --out " + (dir / "no" / "such" / "folder.input").string(),
         "pawzolla solve: cannot write '" + (dir / "no" / "such" / "folder.input").string() + "'\n"},
        {"--level 1 --out " + dir.string(), "pawzolla solve: cannot write '" + dir.string() + "'\n"},
        {"--level 1 --content " + dir.string(),
         "pawzolla solve: '" + dir.string() + "' holds no JSON/ folder\n"},
        {"--tries 5", "pawzolla solve: --level N is required (pawzolla solve --list shows the levels)\n"},
    };
    for (const auto& c : cases) {
        const Solve s = RunSolve(c.args);
        EXPECT_EQ(s.code, 2) << c.args << "\n" << s.output;
        // The whole output is compared, so a refused command may print its one line and nothing
        // else, not even the start of a search.
        EXPECT_EQ(s.output, c.message) << c.args;
    }
}

// A recorded solution is measured without a search: played once as it was recorded, then as a
// typical player plays it; one that no longer wins, or was made for another level, is refused.
TEST(SolveCommandTest, ARecordedSolutionIsMeasuredWithoutSearchingAgain) {
    const fs::path dir = pz::test::TempRoot() / "solve-measure";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string solutions = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/solutions/";
    const Solve s = RunSolve("--level 1 --measure " + solutions + "level-01-T02.input --plays 2 --jobs 3");
    EXPECT_EQ(s.code, 0) << s.output;
    EXPECT_NE(s.output.find("solve: level 1 (T02, stars): measured from " + solutions +
                            "level-01-T02.input: a typical player wins "),
              std::string::npos)
        << s.output;
    EXPECT_NE(s.output.find(" of 2 ("), std::string::npos) << s.output;

    // A solution recorded with a seed of its own wins only with that seed: the measure plays it
    // with the seed its `# args:` line names (this cloth level loses with the default seed).
    const Solve seeded = RunSolve("--level 46 --measure " + solutions + "level-46-K19.input --plays 1");
    EXPECT_EQ(seeded.code, 0) << seeded.output;
    // The value starts with digits, so a reader that stops at the first wrong character would take
    // it for 12. It has to be refused as a whole.
    std::ofstream(dir / "bad-seed.input") << "# args: --level 1 --seed 12x\n# level: 1 T02\n"
                                          << "drag 4.000 4.124 30.0% 30.0% 61.90% 36.07%\nend 7.00\n";

    // A drag that falls short of both stars.
    std::ofstream(dir / "short.input")
        << "# level: 1 T02\ndrag 4.000 4.100 30.0% 30.0% 34.00% 30.00%\nend 8.00\n";
    const Solve lost = RunSolve("--level 1 --measure " + (dir / "short.input").string() + " --plays 2");
    EXPECT_EQ(lost.code, 1) << lost.output;
    EXPECT_NE(lost.output.find("solve: level 1 (T02, stars): the recorded solution " +
                               (dir / "short.input").string() +
                               " no longer wins; solve the level again (scripts/solve-all.sh --levels 1)\n"),
              std::string::npos)
        << lost.output;

    // Each of these is refused with exit code 2: a script for another level, an unusable seed, a
    // file that is not there, and an output path where measuring writes no script.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--level 1 --measure " + solutions + "level-00-FTUE.input",
         "pawzolla solve: '" + solutions +
             "level-00-FTUE.input' was recorded for level 0 FTUE, not for level 1 T02\n"},
        {"--level 1 --measure " + (dir / "bad-seed.input").string(),
         "pawzolla solve: '" + (dir / "bad-seed.input").string() +
             "' records a seed that is not a number: \"12x\"\n"},
        {"--level 1 --measure " + (dir / "none.input").string(),
         "pawzolla solve: cannot read '" + (dir / "none.input").string() + "'\n"},
        {"--level 1 --measure " + solutions + "level-01-T02.input --out " + (dir / "x.input").string(),
         "pawzolla solve: --measure plays a recorded solution and writes none: leave out --out\n"},
    };
    for (const auto& c : cases) {
        const Solve bad = RunSolve(c.args);
        EXPECT_EQ(bad.code, 2) << c.args << "\n" << bad.output;
        EXPECT_EQ(bad.output, c.message) << c.args;
    }
    fs::remove_all(dir);
}

TEST(SolveCommandTest, AnUnwinnableLevelIsReportedNotSolvedAfterItsTries) {
    // T02 with both stars moved up under the ceiling behind the cat, where no flight goes.
    const fs::path root = pz::test::TempRoot() / "solve-unwinnable";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON", root / "JSON", fs::copy_options::recursive);
    std::ifstream in(root / "JSON" / "LevelSettings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened for writing further down.
    in.close();
    // The edit works on the text, so it depends on how the file writes its numbers and takes the
    // first match it finds. The asserts stop the test with a clear failure if a star has been
    // moved or the layout has changed, before replace is called with a position that does not
    // exist.
    const std::string from = R"("x": 1.8, "y": 0.0)", to = R"("x": -3.8, "y": 2.9)";
    const std::string from2 = R"("x": 2.3, "y": 0.4)";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
    ASSERT_NE(text.find(from2), std::string::npos);
    text.replace(text.find(from2), from2.size(), to);
    std::ofstream(root / "JSON" / "LevelSettings.json") << text;

    const fs::path out = root / "solution.input";
    // The tries are kept to 8 and run side by side, since a level that cannot be won uses up every
    // one of them.
    const Solve s =
        RunSolve("--level 1 --tries 8 --jobs 8 --content " + root.string() + " --out " + out.string());
    EXPECT_EQ(s.code, 1) << s.output;
    EXPECT_NE(
        s.output.find("solve: level 1 (T02, stars, timer 45 s): not solved: no winning input in 8 tries "
                      "(the best took 0 of 2 stars)"),
        std::string::npos)
        << s.output;
    EXPECT_FALSE(fs::exists(out)) << "no script is left behind for a level not solved";
}

TEST(SolveCommandTest, ALevelWithoutItsSolutionIsSolvedAgainAndTheScriptSaysForWhichLevel) {
    const fs::path out = pz::test::TempRoot() / "solve-again.input";
    // One play keeps the measuring after the search short, and the huge job count has to be
    // lowered with a message instead of being refused.
    const Solve s = RunSolve("--level 1 --jobs 100000 --plays 1 --out " + out.string());
    EXPECT_EQ(s.code, 0) << s.output;
    EXPECT_NE(s.output.find("processors; using"), std::string::npos)
        << "--jobs beyond the machine is clamped";
    EXPECT_NE(s.output.find("solve: level 1 (T02, stars, timer 45 s): solved after"), std::string::npos)
        << s.output;
    std::ifstream in(out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The recorded arguments name the level but leave out --jobs, --plays and --out, which say how
    // this run was made and not what was solved. These two header lines are what --measure later
    // reads to find the seed and to refuse a script made for another level.
    EXPECT_EQ(first, "# args: --level 1");
    EXPECT_EQ(second, "# level: 1 T02");
}

} // namespace
