#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Solutions.h"
#include "app/SolvePlan.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace pz::app;

TEST(SolvePlanTest, AnEventLogGivesTheWinTheFlightsAndTheStarsTaken) {
    using nlohmann::json;
    const auto line = [](double time, json fields) {
        json j = {{"frame", 1}, {"time", time}, {"real", time}};
        j.update(fields);
        return j.dump() + "\n";
    };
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
        line(9.0, {{"type", "flow"}, {"event", "OnActionPhaseSuccess"}, {"score", 3}}));
    const TryOutcome o = ReadOutcome(log);
    EXPECT_TRUE(o.ran);
    EXPECT_TRUE(o.won);
    EXPECT_DOUBLE_EQ(o.wonAt, 9.0);
    ASSERT_EQ(o.leaves.size(), 1u);
    EXPECT_FLOAT_EQ(o.leaves[0].velocity.x, 10.2f);
    EXPECT_EQ(o.pickups.size(), 2u);
    EXPECT_EQ(o.StarsTaken(), 1) << "the same star reported twice is one star";
}

TEST(SolvePlanTest, AFlightThroughAStarMissesItByLessThanOneThatFliesAway) {
    const LevelTargets::Star star{{2.0f, 0.0f}, {2.0f, 0.0f}};
    // Horizontal at 8 m/s from (1.2, 0.1): at x = 2 it has dropped about 5 cm.
    const TryOutcome::Leave through{4.0, {1.2f, 0.1f}, {8.0f, 0.0f}};
    const TryOutcome::Leave away{4.0, {1.2f, 0.1f}, {-3.0f, 2.0f}};
    EXPECT_LT(FlightMiss(through, star), 0.1f);
    EXPECT_GT(FlightMiss(away, star), 0.8f);
    // A swinging star counts anywhere along its swing.
    const LevelTargets::Star swinging{{2.0f, 1.5f}, {2.0f, -0.5f}};
    EXPECT_LT(FlightMiss(through, swinging), 0.05f);
}

TEST(SolvePlanTest, ScoresRankAWinAboveMoreStarsAboveANearMissAboveAFarOne) {
    pz::LevelSettings level;
    level.timer = 30.0f;
    level.stars = {{{2.0f, 0.0f}}, {{2.6f, 0.5f}}};
    SolvePlan plan(LevelTargets::From(level), 1);
    Candidate base;
    base.flicks = {Flick{4.0, 30.0f, 5.0f, 0.2}, Flick{7.0, 30.0f, 5.0f, 0.2}};
    base.outcome.ran = true;
    Candidate far = base, near = base, star = base, win = base;
    far.outcome.leaves = {{4.3, {1.3f, 0.0f}, {-1.0f, 0.0f}}};
    near.outcome.leaves = {{4.3, {1.3f, 0.0f}, {8.0f, 0.0f}}};
    star.outcome.pickups = {{4.4, 0}};
    win.outcome.pickups = {{4.4, 0}, {7.4, 1}};
    win.outcome.won = true;
    win.outcome.wonAt = 9.0;
    EXPECT_GT(plan.Score(win), plan.Score(star));
    EXPECT_GT(plan.Score(star), plan.Score(near));
    EXPECT_GT(plan.Score(near), plan.Score(far));
    Candidate notRun;
    EXPECT_LT(plan.Score(notRun), plan.Score(far)) << "a play that never started is worst";
}

TEST(SolvePlanTest, TheSameSeedPlansTheSameScriptsAndEveryDragFitsTheTimer) {
    pz::LevelSettings level;
    level.timer = 20.0f;
    level.stars = {{{2.0f, 0.3f}}};
    SolvePlan a(LevelTargets::From(level), 7), b(LevelTargets::From(level), 7),
        c(LevelTargets::From(level), 8);
    const auto scripts = [](SolvePlan& p) {
        std::string all;
        for (const Candidate& k : p.NextBatch(4))
            all += SolvePlan::Script(k.flicks, p.EndTime(), "");
        return all;
    };
    const std::string first = scripts(a);
    EXPECT_EQ(first, scripts(b));
    EXPECT_NE(first, scripts(c));
    for (const Candidate& k : a.NextBatch(16)) {
        ASSERT_FALSE(k.flicks.empty());
        EXPECT_GE(k.flicks.front().time, SolvePlan::FirstFlick);
        for (const Flick& f : k.flicks) {
            EXPECT_LT(f.time, SolvePlan::FirstFlick + 20.0);
            EXPECT_GE(f.dx, Flick::MinDx);
            EXPECT_LE(f.dx, Flick::MaxDx);
        }
    }
}

// A content folder with a solutions folder beside it, as in the source tree.
class SolutionsCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = pz::test::TempRoot() / "solutions-check";
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "content");
        fs::copy(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON", m_Root / "content" / "JSON",
                 fs::copy_options::recursive);
    }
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
    std::ofstream(folder / "level-00-FTUE.input") << "end 1\n";
    std::ofstream(folder / "UNSOLVED") << "# comment\nK05 hoops level: the mode is not built yet\n";
    const int faults = Check(out);
    EXPECT_EQ(faults, 23) << out; // 25 levels, one solved, one expected unsolved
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

// The command itself, through the real executable.
struct Solve {
    int code;
    std::string output;
};
Solve RunSolve(const std::string& args) {
    const std::string cmd = std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla solve " + args + " 2>&1";
    Solve s{-1, ""};
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    char buffer[4096];
    while (size_t n = pipe ? std::fread(buffer, 1, sizeof buffer, pipe) : 0)
        s.output.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

TEST(SolveCommandTest, BadInputIsOneClearLineAndExitCode2) {
    const fs::path dir = pz::test::TempRoot() / "solve-bad";
    fs::create_directories(dir);
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--level 25", "pawzolla solve: level 25 does not exist: the progression has raw levels 0 to 24\n"},
        {"--level -1", "pawzolla solve: level -1 does not exist: the progression has raw levels 0 to 24\n"},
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
        EXPECT_EQ(s.output, c.message) << c.args;
    }
}

TEST(SolveCommandTest, AnUnwinnableLevelIsReportedNotSolvedAfterItsTries) {
    // T02 with both stars moved up under the ceiling behind the cat, where no flight goes.
    const fs::path root = pz::test::TempRoot() / "solve-unwinnable";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON", root / "JSON", fs::copy_options::recursive);
    std::ifstream in(root / "JSON" / "LevelSettings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string from = R"("x": 1.8, "y": 0.0)", to = R"("x": -3.8, "y": 2.9)";
    const std::string from2 = R"("x": 2.3, "y": 0.4)";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
    ASSERT_NE(text.find(from2), std::string::npos);
    text.replace(text.find(from2), from2.size(), to);
    std::ofstream(root / "JSON" / "LevelSettings.json") << text;

    const fs::path out = root / "solution.input";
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
    const Solve s = RunSolve("--level 1 --jobs 100000 --out " + out.string());
    EXPECT_EQ(s.code, 0) << s.output;
    EXPECT_NE(s.output.find("processors; using"), std::string::npos)
        << "--jobs beyond the machine is clamped";
    EXPECT_NE(s.output.find("solve: level 1 (T02, stars, timer 45 s): solved after"), std::string::npos)
        << s.output;
    std::ifstream in(out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "# args: --level 1");
    EXPECT_EQ(second, "# level: 1 T02");
}

} // namespace
