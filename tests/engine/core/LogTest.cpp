/*
 * Checks what reaches standard error and what reaches a sink, and how a repeated line is cut to a
 * few copies plus a count. The first test sends descriptor 2 to a file for each case while a sink
 * records the same calls, then compares both with the table. The second test needs no terminal and
 * reads the lines from a LogCapture. The console switch and level are shared by the whole process,
 * so each case puts them back before the next.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/RepeatedLog.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz {
namespace {

// What the process writes to standard error while this lives.
class StderrCapture {
public:
    // Works on descriptor 2 itself, so output is caught however it is written. The flush first
    // sends text already buffered to the old target, and the duplicate keeps that target open for
    // Restore.
    StderrCapture() : m_Path(test::TempRoot() / "stderr.txt") {
        std::fflush(stderr);
        m_Saved = ::dup(2);
        const int fd = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture before reading: the flush in Restore brings the last buffered text into the
    // file, and later output goes to the old target again.
    std::string Text() {
        Restore();
        std::ifstream in(m_Path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        // A negative value marks a capture already ended, so the destructor does nothing after
        // Text() has restored the descriptor.
        if (m_Saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_Saved, 2);
        ::close(m_Saved);
        m_Saved = -1;
    }
    std::filesystem::path m_Path;
    int m_Saved = -1;
};

// The terminal shows its level and up, and the reports; every sink gets every line whatever the
// terminal shows, and no report (a report is not a log line).
TEST(LogTest, TheTerminalShowsItsLevelUpAndReportsAndSinksGetEveryLine) {
    const struct {
        const char* name;
        bool console;
        LogLevel lowest;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"default", true, LogLevel::Warning, {"[warning] w-line", "[error] e-line", "r-line"}, {"i-line"}},
        {"verbose",
         true,
         LogLevel::Info,
         {"[info] i-line", "[warning] w-line", "[error] e-line", "r-line"},
         {}},
        {"errors only", true, LogLevel::Error, {"[error] e-line", "r-line"}, {"i-line", "w-line"}},
        {"silenced", false, LogLevel::Info, {}, {"i-line", "w-line", "e-line", "r-line"}},
    };
    const LogLevel before = Log::ConsoleLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<LogLevel, std::string>> sunk;
        const int sink = Log::AddSink([&](LogLevel l, std::string_view m) { sunk.emplace_back(l, m); });
        std::string text;
        {
            StderrCapture terminal;
            Log::SetConsoleEnabled(c.console);
            Log::SetConsoleLevel(c.lowest);
            Log::Info("i-line");
            Log::Warning("w-line");
            Log::Error("e-line");
            Log::Report("r-line");
            Log::SetConsoleEnabled(true);
            Log::SetConsoleLevel(before);
            text = terminal.Text();
        }
        Log::RemoveSink(sink);
        // A shown line must be followed directly by its newline, while hidden text must not occur
        // anywhere, with or without a level prefix.
        for (const std::string& line : c.shown)
            EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << " in:\n" << text;
        for (const std::string& line : c.hidden)
            EXPECT_EQ(text.find(line), std::string::npos) << line << " in:\n" << text;
        EXPECT_EQ(sunk, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "i-line"},
                                                                       {LogLevel::Warning, "w-line"},
                                                                       {LogLevel::Error, "e-line"}}));
    }
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning) << "people see warnings and errors unless told";
}

TEST(LogTest, ARepeatedLineIsWrittenAFewTimesThenCountedInOneLine) {
    // With 3 shown and 4 writes, three lines come out and the summary adds a fourth for 4 - 3 = 1
    // repeat, in the singular. With 3 writes nothing was held back, so no summary appears. With 0
    // shown, both writes are only counted and the summary is the single line.
    const struct {
        uint64_t shown;
        int writes;
        size_t lines;
        const char* summary;
    } cases[] = {{1, 1, 1, nullptr},
                 {1, 5, 2, "here: 4 more repeats not shown"},
                 {3, 3, 3, nullptr},
                 {3, 4, 4, "here: 1 more repeat not shown"},
                 {0, 2, 1, "here: 2 more repeats not shown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " of " + std::to_string(c.writes));
        test::LogCapture log;
        RepeatedLog repeated(LogLevel::Warning, c.shown);
        for (int i = 0; i < c.writes; ++i)
            EXPECT_EQ(repeated.Write("again " + std::to_string(i)), static_cast<uint64_t>(i) < c.shown);
        EXPECT_EQ(repeated.Count(), static_cast<uint64_t>(c.writes));
        repeated.Summary("here", "repeat");
        ASSERT_EQ(log.Lines().size(), c.lines);
        EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(c.lines));
        if (c.summary)
            EXPECT_EQ(log.Lines().back().second, c.summary);
        else if (c.shown > 0)
            EXPECT_EQ(log.Lines().back().second, "again " + std::to_string(c.writes - 1));
        EXPECT_EQ(repeated.Count(), 0u) << "a summary starts the count again";
    }
}

} // namespace
} // namespace pz
