/*
 * Runs the real executable as a child process and judges it by what it leaves behind: exit code,
 * terminal text, the event log with one JSON object per line, and the save file. The fixture gives
 * each test an empty folder of its own for data, scripts and logs, and the tests pass its paths on
 * the command line. Comparisons between runs rely on each run having a fresh data folder, because
 * a save left by one run changes how the next one boots.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable and returns its exit code.
int RunPawzolla(const std::string& args, std::string* output = nullptr) {
    return pz::test::RunBounded(pz::test::PawzollaCommand(args, true), output);
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are, which the log comparisons need. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests run side by side in separate processes do not
        // clear each other's files.
        m_Dir = pz::test::TempRoot() /
                ("pz-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Cleared before the test as well as after it, because a run that crashed never reached
        // TearDown.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

} // namespace

// A fresh data folder is a new player: the boot opens the first-time cinematic, not the front
// end (the returning player's boot is in LevelScenarioTest).
TEST_F(HeadlessRunTest, BootsANewPlayerIntoTheFirstTimeCinematicAndLogsTheSameBytesEveryRun) {
    const fs::path log1 = m_Dir / "a.jsonl", log2 = m_Dir / "b.jsonl";
    // The two runs use separate data folders: the first one writes player.dat, and a second run on
    // it would boot a returning player.
    ASSERT_EQ(RunPawzolla("--headless --frames 300 --data-dir " + (m_Dir / "d1").string() + " --events " +
                          log1.string()),
              0);
    ASSERT_EQ(RunPawzolla("--headless --frames 300 --data-dir " + (m_Dir / "d2").string() + " --events " +
                          log2.string()),
              0);
    const std::string text = ReadFile(log1);
    EXPECT_EQ(text, ReadFile(log2)) << "same seed, content and clock: the same log";

    std::vector<std::string> scenes;
    bool firstTime = false, prompt = false, frontEnd = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        // Checked before the fields are used, since operator[] on a const json needs the key to
        // exist. The conditions below test the type first for the same reason: "action" or "step"
        // is looked up only on lines of the type that carries it.
        ASSERT_TRUE(j.contains("frame") && j.contains("time") && j.contains("real") && j.contains("type"));
        if (j["type"] == "scene" && j["action"] == "load")
            scenes.push_back(j["scene"]);
        if (j["type"] == "flow" && j["event"] == "OnFirstTimeUserExperience")
            firstTime = true;
        if (j["type"] == "ftue" && j["step"] == "prompt")
            prompt = true;
        if (j["type"] == "screen" && j["action"] == "push" && j["scene"] == "FrontEnd")
            frontEnd = true;
    }
    // The whole list is compared, so a scene loaded twice, out of order or in addition fails too.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Loading", "Game", "GameUI"}));
    EXPECT_FALSE(frontEnd);
    EXPECT_TRUE(firstTime);
    EXPECT_TRUE(prompt) << "the cinematic reaches its prompt within 300 frames";
    EXPECT_TRUE(fs::exists(m_Dir / "d1" / "player.dat"));
}

TEST_F(HeadlessRunTest, RefusesToOpenAWindowWithoutADisplay) {
    std::string out;
    // Without --headless the game needs a window, so this run has to stop with an error.
    EXPECT_NE(RunPawzolla("--frames 1 --data-dir " + m_Dir.string(), &out), 0);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    // Exactly one line break: the reason is given once, with nothing around it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
}

TEST_F(HeadlessRunTest, BadArgumentsAndUnknownScenesFailClearly) {
    std::string out;
    // The exit code only has to differ from 0; the text must then point at the cause, here the
    // expected time format and below the unknown scene's name.
    EXPECT_NE(RunPawzolla("--headless --frames 2 --clock yesterday --data-dir " + m_Dir.string(), &out), 0);
    EXPECT_NE(out.find("ISO 8601"), std::string::npos) << out;
    EXPECT_NE(RunPawzolla("--headless --frames 2 --scene NoSuchScene --data-dir " + m_Dir.string(), &out), 0);
    EXPECT_NE(out.find("NoSuchScene"), std::string::npos) << out;
    EXPECT_EQ(RunPawzolla("--help", &out), 0);
    EXPECT_NE(out.find("--headless"), std::string::npos);
}

// A script that names its end runs to it, even past the default length of a headless run; the
// scripted chest-room run lasts minutes.
TEST_F(HeadlessRunTest, AScriptsEndOutlastsTheDefaultLength) {
    const fs::path script = m_Dir / "long.input", log = m_Dir / "long.jsonl";
    std::ofstream(script) << "end 60.5\n";
    // Neither --frames nor --seconds is given, so the script's "end" alone sets the length.
    ASSERT_EQ(RunPawzolla("--headless --level 1 --data-dir " + (m_Dir / "d").string() + " --input " +
                          script.string() + " --events " + log.string()),
              0);
    std::ifstream in(log);
    std::string line, last;
    // Keeps just the final line, which must be the exit record; anything logged after it would
    // fail the type check.
    while (std::getline(in, line))
        last = line;
    const auto exit = nlohmann::json::parse(last);
    EXPECT_EQ(exit["type"], "exit");
    // A run can stop only on a frame, so the time may miss 60.5 by a little; 0.02 is slightly more
    // than one frame at 60 per second (0.0167).
    EXPECT_NEAR(exit["time"].get<double>(), 60.5, 0.02);
}

// The terminal is for people: a level played to its end prints a handful of lines, one of them
// its result, and --verbose adds the log's lines (the analytics facade's "GA: ..." lines, and the
// attribution layer's "not implemented" once per run, not once per event). The event log keeps
// every line whatever the terminal shows.
TEST_F(HeadlessRunTest, TheTerminalShowsALineALevelResultAndVerboseTheWholeLog) {
    const std::string flicks = PAWZOLLA_SOURCE_DIR "/tests/solutions/level-01-T02.input";
    const std::string lose = PAWZOLLA_SOURCE_DIR "/tests/scenarios/lose-by-time.input";
    // The order matters: the first two rows play the same input and differ only in --verbose, and
    // their logs are compared by index at the end.
    const struct {
        const char* name;
        std::string args;
        // Only the start of the result line. It stops after a comma, so the details that follow
        // may change.
        const char* result;
    } cases[] = {
        {"won", "--level 1 --seconds 60 --input " + flicks, "LEVEL 2 (raw level 1, T02), attempt 1: won, "},
        {"won, verbose", "--level 1 --seconds 60 --verbose --input " + flicks,
         "LEVEL 2 (raw level 1, T02), attempt 1: won, "},
        {"lost", "--level 1 --input " + lose,
         "LEVEL 2 (raw level 1, T02), attempt 1: lost, the owner came home, "},
    };
    std::vector<std::string> logs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool verbose = c.args.find("--verbose") != std::string::npos;
        // One log is stored per finished case, so its count numbers the folders run0, run1 and
        // run2, and no case starts from another's save.
        const std::string run = "run" + std::to_string(logs.size());
        const fs::path log = m_Dir / (run + ".jsonl");
        std::string out;
        ASSERT_EQ(RunPawzolla("--headless " + c.args + " --data-dir " + (m_Dir / run).string() +
                                  " --events " + log.string(),
                              &out),
                  0)
            << out;
        EXPECT_NE(out.find(std::string(c.result)), std::string::npos) << out;
        const long lines = std::count(out.begin(), out.end(), '\n');
        size_t notImplemented = 0;
        // Each search resumes one character past the last match, so the loop moves on and ends
        // once nothing more is found.
        for (size_t at = out.find("Not implemented in AppsFlyer"); at != std::string::npos;
             at = out.find("Not implemented in AppsFlyer", at + 1))
            ++notImplemented;
        if (verbose) {
            // The limits lie well apart, more than 15 lines against at most 5, so a few lines more
            // or less do not blur the two modes.
            EXPECT_GT(lines, 15) << out;
            EXPECT_NE(out.find("[info] GA: level.ProgressionStart();"), std::string::npos) << out;
            EXPECT_EQ(notImplemented, 1u) << out;
        } else {
            EXPECT_LE(lines, 5) << out;
            EXPECT_EQ(out.find("[info]"), std::string::npos) << out;
            EXPECT_EQ(notImplemented, 0u) << out;
        }
        std::string text = ReadFile(log);
        // Required in the quiet cases too: what the terminal leaves out must still be in the event
        // log.
        EXPECT_NE(text.find(R"("message":"GA: level.ProgressionStart();")"), std::string::npos);
        logs.push_back(std::move(text));
    }
    // Both entries exist here, because a failed ASSERT in the loop would have left the test.
    EXPECT_EQ(logs[0], logs[1]) << "--verbose changes the terminal, not the event log";
}
