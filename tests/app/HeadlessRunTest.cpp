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
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() /
                ("pz-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Loading", "Game", "GameUI"}));
    EXPECT_FALSE(frontEnd);
    EXPECT_TRUE(firstTime);
    EXPECT_TRUE(prompt) << "the cinematic reaches its prompt within 300 frames";
    EXPECT_TRUE(fs::exists(m_Dir / "d1" / "player.dat"));
}

TEST_F(HeadlessRunTest, RefusesToOpenAWindowWithoutADisplay) {
    std::string out;
    EXPECT_NE(RunPawzolla("--frames 1 --data-dir " + m_Dir.string(), &out), 0);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
}

TEST_F(HeadlessRunTest, BadArgumentsAndUnknownScenesFailClearly) {
    std::string out;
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
    ASSERT_EQ(RunPawzolla("--headless --level 1 --data-dir " + (m_Dir / "d").string() + " --input " +
                          script.string() + " --events " + log.string()),
              0);
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    const auto exit = nlohmann::json::parse(last);
    EXPECT_EQ(exit["type"], "exit");
    EXPECT_NEAR(exit["time"].get<double>(), 60.5, 0.02);
}
