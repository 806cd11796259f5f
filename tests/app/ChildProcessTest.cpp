#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using pz::app::ChildProcess;
using pz::app::ChildResult;
using End = ChildResult::End;

// How each way a child ends is reported: its exit code, the signal that ended it, the limit it
// outran, or why it never started, with its output kept and the phrase a message quotes.
TEST(ChildProcessTest, ReportsHowAChildEndedWithItsOutput) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        double limit;
        End end;
        int code;
        int signal;
        std::string output;   // captured, exactly
        std::string describe; // the start of Describe()
    };
    const Case cases[] = {
        {"exit code and both streams",
         {"/bin/sh", "-c", "echo out; echo err >&2; exit 3"},
         60,
         End::Exited,
         3,
         0,
         "out\nerr\n",
         "exited with 3"},
        {"success", {"/bin/sh", "-c", "printf done"}, 60, End::Exited, 0, 0, "done", "exited with 0"},
        {"ended by a signal",
         {"/bin/sh", "-c", "echo before; kill -TERM $$"},
         60,
         End::Signalled,
         -1,
         15,
         "before\n",
         "was ended by signal 15"},
        // Sleeps far past its limit; the wait ends at the limit instead.
        {"past its limit",
         {"/bin/sh", "-c", "echo started; exec sleep 600"},
         0.5,
         End::TimedOut,
         -1,
         0,
         "started\n",
         "did not end within 0.5 s and was killed"},
        {"not started", {"/nonexistent/program"}, 60, End::NotStarted, -1, 0, "", "could not be started: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult r = pz::app::RunChild(
            c.argv, {.output = ChildProcess::Output::Capture, .limitSeconds = c.limit, .ownGroup = true});
        EXPECT_EQ(r.end, c.end) << r.Describe();
        EXPECT_EQ(r.ExitCode(), c.code);
        EXPECT_EQ(r.Succeeded(), c.end == End::Exited && c.code == 0);
        if (c.end == End::Signalled)
            EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.output, c.output);
        EXPECT_TRUE(r.Describe().starts_with(c.describe)) << r.Describe();
    }
}

// A child's output can go to a file, and a child can be polled without blocking: one that waits
// for its input to close is still running until it is let go, and is killed when its object goes.
TEST(ChildProcessTest, WritesToAFileAndPollsWithoutBlocking) {
    const std::filesystem::path dir = pz::test::TempRoot() / "pz-child-process";
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "out.log").string();
    std::ofstream(log) << "old text that is truncated\n";
    const ChildResult r = pz::app::RunChild({"/bin/sh", "-c", "echo to-file; echo err >&2"},
                                            {.output = ChildProcess::Output::File, .file = log});
    EXPECT_TRUE(r.Succeeded()) << r.Describe();
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "to-file\nerr\n");
    EXPECT_TRUE(r.output.empty());

    {
        ChildProcess waiting({"/bin/sh", "-c", "exec sleep 600"}, {.limitSeconds = 600});
        EXPECT_FALSE(waiting.Poll()) << "still running";
        EXPECT_FALSE(waiting.Poll());
    } // killed and reaped here
    std::filesystem::remove_all(dir);
}

} // namespace
