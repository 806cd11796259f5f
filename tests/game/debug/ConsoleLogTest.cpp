/*
 * Checks that ConsoleLog collects what goes through Log, keeps only its newest lines up to the
 * capacity given, and stops collecting when it is destroyed. A LogCapture declared before the
 * console outlives it and gives an independent count of the lines logged.
 */
#include <deque>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/debug/ConsoleLog.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

TEST(ConsoleLogTest, KeepsTheNewestLinesOldestFirstWithTheirLevels) {
    test::LogCapture quiet;
    // With room for three, the fourth line pushes out "one", so the oldest line left is "two".
    ConsoleLog console(3);
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::Info("four");
    const std::vector<ConsoleLog::Line> lines = console.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "two");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "four");
    // The total also counts the line that was dropped: 4 logged, 3 kept.
    EXPECT_EQ(console.TotalLines(), 4u);
    console.Clear();
    EXPECT_TRUE(console.Lines().empty());
}

TEST(ConsoleLogTest, LinesFromOtherThreadsAllArriveAndCaptureEndsWithTheConsole) {
    test::LogCapture quiet;
    {
        // The capacity is far above the 4 x 200 = 800 lines logged, so a smaller count means a
        // lost line, not a dropped old one.
        ConsoleLog console(10000);
        std::deque<test::BoundedThread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 200; ++i)
                    Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        for (test::BoundedThread& thread : threads)
            thread.Join("a logging thread did not end");
        EXPECT_EQ(console.Lines().size(), 800u);
    }
    Log::Info("after the console is gone"); // its sink must be gone too
    // The outer capture saw the 800 thread lines and the one logged after the console's scope
    // ended.
    EXPECT_EQ(quiet.Lines().size(), 801u);
}

} // namespace
} // namespace pz
