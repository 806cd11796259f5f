#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable, bounded so that a run that would never end fails instead of hanging
// the suite (timeout's own exit code is 124). `prefix` goes before the executable (setpriv ...).
int RunPawzolla(const std::string& args, std::string* output = nullptr, const std::string& prefix = "") {
    const std::string exe = std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -s KILL 120 " +
                            prefix + " " + exe + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() /
                ("pz-bad-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_Dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(m_Dir, ec);
    }
    std::string DataArg() const { return " --data-dir " + (m_Dir / "data").string(); }
    fs::path m_Dir;
};

struct CommandLineCase {
    const char* args;
    const char* message; // a part of the one line that must be printed
};

} // namespace

// Each bad value is refused before anything runs, in one line naming the option, with exit code 2;
// none of them may start a run that never ends.
TEST_F(BadInputTest, BadCommandLineValuesAreRefusedInOneLine) {
    const CommandLineCase cases[] = {
        {"--frames -5", "--frames wants a whole number"},
        {"--frames 99999999999999999999", "--frames wants a whole number"},
        {"--frames 1000000001", "--frames wants a whole number"},
        {"--frames 1.5", "--frames wants a whole number"},
        {"--frames ''", "--frames wants a whole number"},
        {"--seconds -1", "--seconds wants a number"},
        {"--seconds nan", "--seconds wants a number"},
        {"--seconds inf", "--seconds wants a number"},
        {"--seconds 1e400", "--seconds wants a number"},
        {"--seconds 3s", "--seconds wants a number"},
        {"--clock 2026-02-30T12:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock 2025-02-29T12:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock 2026-04-31", "--clock wants a local time in ISO 8601"},
        {"--clock 2026-01-01T24:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock yesterday", "--clock wants a local time in ISO 8601"},
        {"--screen 0x0", "--screen wants WIDTHxHEIGHT"},
        {"--screen abc", "--screen wants WIDTHxHEIGHT"},
        {"--screen 720x", "--screen wants WIDTHxHEIGHT"},
        {"--screen 100000x1280", "--screen wants WIDTHxHEIGHT"},
        {"--screen -720x1280", "--screen wants WIDTHxHEIGHT"},
        {"--frames 3 --seconds 2", "excludes"},
        {"--no-such-option", "--no-such-option"},
    };
    for (const CommandLineCase& c : cases) {
        std::string out;
        EXPECT_EQ(RunPawzolla(std::string("--headless ") + c.args + DataArg(), &out), 2)
            << c.args << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
        EXPECT_EQ(Lines(out), 1) << c.args << ": one line, not " << out;
        EXPECT_FALSE(fs::exists(m_Dir / "data")) << c.args << ": refused before anything ran";
    }
    // Their sound neighbours run and end.
    for (const char* args : {"--frames 0", "--frames 2", "--seconds 0", "--seconds 0.05",
                             "--frames 1 --clock 2024-02-29T23:59:59", "--frames 1 --clock 2026-12-31"}) {
        std::string out;
        EXPECT_EQ(RunPawzolla(std::string("--headless ") + args + DataArg(), &out), 0) << args << ": " << out;
    }
}

// A FIFO in the save's place would block the boot and the dump for ever, and a link to /dev/zero
// would be read until the memory runs out. Both are refused at once: the game boots on a fresh
// record and says why; the dump fails in one line.
TEST_F(BadInputTest, ASaveThatIsNotAFileIsRefusedWithoutBlocking) {
    const fs::path fifoDir = m_Dir / "fifo", zeroDir = m_Dir / "zero";
    fs::create_directories(fifoDir);
    fs::create_directories(zeroDir);
    ASSERT_EQ(::mkfifo((fifoDir / "player.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zeroDir / "player.dat");
    for (const fs::path& dir : {fifoDir, zeroDir}) {
        const std::string save = (dir / "player.dat").string();
        std::string out;
        EXPECT_EQ(RunPawzolla("save dump " + save, &out), 1) << out;
        EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;

        EXPECT_EQ(RunPawzolla("--headless --frames 3 --data-dir " + dir.string(), &out), 0) << out;
        EXPECT_NE(out.find("'" + save + "' is not a regular file"), std::string::npos) << out;
    }
}

// The throwing folder checks ended the process with an uncaught exception when a parent folder
// of --data-dir or --content could not be searched.
TEST_F(BadInputTest, AnUnreadableParentFolderIsOneLineAndExitCodeTwo) {
    const fs::path locked = m_Dir / "locked";
    fs::create_directories(locked / "inner" / "JSON");
    fs::permissions(locked, fs::perms::none);
    // Root reads through permission bits: run the game as nobody instead, where that can be done.
    std::string prefix;
    if (::geteuid() == 0) {
        if (std::system("setpriv --help > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv: permission bits cannot stop a read here";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        fs::permissions(m_Dir, fs::perms::all); // nobody may write the sound data folder
    }
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--data-dir " + (locked / "inner" / "data").string(), "cannot use data folder"},
        {"--data-dir " + (m_Dir / "data").string() + " --content " + (locked / "inner").string(),
         "cannot read content folder"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunPawzolla("--headless --frames 1 " + c.args, &out, prefix), 2) << c.args << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("Permission denied"), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;
    }
}
