// The funnel computed from progression rows: a handful of players whose figures are worked out by
// hand.
#include <fstream>

#include <gtest/gtest.h>

#include "collector/FunnelWriter.h"
#include "collector/LevelFunnel.h"
#include "tests/support/TempDir.h"

namespace pz::collector {
namespace {

// Builds the rows of one player from "start 0", "complete 0", "time 0 12.5", "fail 1" ...
void Play(std::vector<ProgressionRow>& rows, const std::string& player,
          const std::vector<std::string>& steps) {
    int64_t seq = 0;
    for (const std::string& step : steps) {
        ProgressionRow row;
        row.Player = player;
        row.Seq = ++seq;
        row.ReceivedMs = 1000 * seq;
        char status[16] = {};
        double seconds = 0;
        long level = 0;
        std::sscanf(step.c_str(), "%15s %ld %lf", status, &level, &seconds);
        row.Status = status;
        row.Level = level;
        row.Seconds = seconds;
        rows.push_back(row);
    }
}

TEST(LevelFunnel, CountsReachAttemptsDropOffAndTimeLevelByLevel) {
    std::vector<ProgressionRow> rows;
    // a: passes 0 at once, needs three tries on 1, passes 2, quits on 3 without finishing.
    Play(rows, "a",
         {"start 0", "complete 0", "time 0 10", "start 1", "fail 1", "time 1 5", "start 1", "fail 1",
          "time 1 5", "start 1", "complete 1", "time 1 20", "start 2", "complete 2", "time 2 8", "start 3"});
    // b: passes 0 at the second try and never comes back.
    Play(rows, "b", {"start 0", "fail 0", "time 0 30", "start 0", "complete 0", "time 0 10"});
    // c: passes 0 and 1 at once, replays 0 afterwards (neither an attempt to pass nor time to it).
    Play(rows, "c",
         {"start 0", "complete 0", "time 0 20", "start 1", "complete 1", "time 1 10", "start 0", "fail 0",
          "time 0 99"});
    const LevelFunnel funnel = LevelFunnel::Compute(rows);
    ASSERT_EQ(funnel.Players(), 3);
    ASSERT_EQ(funnel.Levels().size(), 4u);
    const auto& l0 = funnel.Levels()[0];
    EXPECT_EQ(l0.Players, 3);
    EXPECT_EQ(l0.FirstTryPassed, 2);
    EXPECT_DOUBLE_EQ(l0.MeanAttempts, 4.0 / 3);
    EXPECT_EQ(l0.Stopped, 2) << "b stopped after it; c's last event was a replay of it";
    EXPECT_DOUBLE_EQ(*l0.MedianSecondsToPass, 20) << "a 10, b 30+10, c 20";
    const auto& l1 = funnel.Levels()[1];
    EXPECT_EQ(l1.Players, 2);
    EXPECT_EQ(l1.FirstTryPassed, 1);
    EXPECT_DOUBLE_EQ(l1.MeanAttempts, 2);
    EXPECT_EQ(l1.Stopped, 0);
    EXPECT_DOUBLE_EQ(*l1.MedianSecondsToPass, 20) << "a 30, c 10";
    const auto& l3 = funnel.Levels()[3];
    EXPECT_EQ(l3.Players, 1);
    EXPECT_EQ(l3.Passed, 0);
    EXPECT_EQ(l3.Stopped, 1);
    EXPECT_FALSE(l3.MedianSecondsToPass);
}

TEST(LevelFunnel, SetsThePredictionBesideAndNamesTheWidestGaps) {
    std::vector<ProgressionRow> rows;
    for (int p = 0; p < 10; ++p) {
        const std::string id = "p" + std::to_string(p);
        // Level 0 passes at once for all, level 1 for 3 in 10, level 2 for 9 in 10.
        Play(rows, id,
             {"start 0", "complete 0", "start 1", p < 3 ? "complete 1" : "fail 1", "start 2",
              p < 9 ? "complete 2" : "fail 2"});
    }
    LevelFunnel funnel = LevelFunnel::Compute(rows);
    const auto figures = pz::test::TempRoot() / "figures.tsv";
    // The prediction is the typical player's difficulty ("player"), not the search's share of
    // winning tries beside it; a level not yet measured ("-") predicts nothing.
    std::ofstream(figures) << "level\tid\tmode\tshare\tplayer\n0\tFTUE\tstars\t40.0\t95.0\n"
                              "1\tT02\tstars\t30.0\t90.0\n2\tT03\tstars\t91.2\t-\n";
    std::string error;
    ASSERT_TRUE(funnel.AddPredictions(figures.string(), error)) << error;
    EXPECT_EQ(funnel.Levels()[1].Name, "T02");
    EXPECT_NEAR(*funnel.Levels()[1].Gap(), 0.3 - 0.9, 1e-9);
    EXPECT_FALSE(funnel.Levels()[2].PredictedPass) << "a difficulty that is no number predicts nothing";
    const auto worst = funnel.Disagreements(3, 5);
    ASSERT_EQ(worst.size(), 2u);
    EXPECT_EQ(worst[0]->Number, 1);
    EXPECT_EQ(worst[1]->Number, 0);
    EXPECT_NE(FunnelWriter::DisagreementLines(funnel).find(
                  "level 1 (T02): 30.0 % pass at the first try, a typical player "
                  "wins 90.0 % of attempts: harder"),
              std::string::npos)
        << FunnelWriter::DisagreementLines(funnel);
    const std::string svg = FunnelWriter::Svg(funnel);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_FALSE(funnel.AddPredictions((pz::test::TempRoot() / "missing.tsv").string(), error));
    // Figures from before the difficulty was measured name no player column: refused, not read as 0.
    const auto older = pz::test::TempRoot() / "figures-older.tsv";
    std::ofstream(older) << "level\tid\tmode\tshare\n0\tFTUE\tstars\t95.0\n";
    EXPECT_FALSE(funnel.AddPredictions(older.string(), error));
    EXPECT_NE(error.find("no level, id and player columns"), std::string::npos) << error;
}

} // namespace
} // namespace pz::collector
