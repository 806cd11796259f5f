#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable headless; returns its exit code and keeps its console output.
int RunPawzolla(const std::string& args, std::string& output) {
    return pz::test::RunBounded(pz::test::PawzollaCommand(args, true), &output);
}

std::vector<nlohmann::json> ReadEvents(const fs::path& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

// Index of the first event of `type` whose `key` equals `value`, or -1.
int Find(const std::vector<nlohmann::json>& events, const char* type, const char* key,
         const std::string& value) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].value("type", "") == type && events[i].contains(key) && events[i][key] == value)
            return static_cast<int>(i);
    return -1;
}

class PushPropScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-push-prop";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

} // namespace

// One rightward drag starts the attempt, reaches the paw into the table's prop and shoves it off
// the +x edge: the touch analytics name the level, and the prop collects the star that waits
// beyond the edge, which nothing on the table could reach.
TEST_F(PushPropScenarioTest, TheDragShovesThePropOffTheTableThroughAStar) {
    const std::string script = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/push-prop.input";
    const std::vector<std::string> extra = pz::ScriptedInputSource::ExtraArgs(script);
    std::string args, level;
    for (size_t i = 0; i < extra.size(); ++i) {
        args += " " + extra[i];
        if (extra[i] == "--level" && i + 1 < extra.size())
            level = extra[i + 1];
    }
    ASSERT_FALSE(level.empty()) << "the script's first line names the level";
    while (level.size() < 4)
        level = "0" + level;

    const fs::path log = m_Dir / "events.jsonl";
    std::string output;
    ASSERT_EQ(RunPawzolla("--headless --data-dir " + (m_Dir / "data").string() + " --input " + script +
                              " --events " + log.string() + args,
                          output),
              0)
        << output;
    const std::vector<nlohmann::json> events = ReadEvents(log);

    const int start = Find(events, "flow", "event", "OnActionPhaseStart");
    const int touched = Find(events, "analytics", "event", "TouchedObject:" + level);
    const int newProp = Find(events, "analytics", "event", "NewPropInteraction:" + level);
    const int star = Find(events, "analytics", "event", "FirstTarget:" + level);
    ASSERT_GE(start, 0) << "the drag starts the attempt";
    ASSERT_GT(touched, start) << "the paw touches the prop during the attempt";
    EXPECT_GE(newProp, touched);
    EXPECT_GT(star, touched)
        << "the shoved prop leaves the table and passes through the star beyond its edge";
    const int left = Find(events, "table", "action", "leave");
    EXPECT_GT(left, touched) << "the log shows the prop leaving the table";
    EXPECT_EQ(events.back().value("type", ""), "exit");

    // Same seed, same input: the same log, byte for byte.
    const fs::path again = m_Dir / "again.jsonl";
    ASSERT_EQ(RunPawzolla("--headless --data-dir " + (m_Dir / "data2").string() + " --input " + script +
                              " --events " + again.string() + args,
                          output),
              0);
    std::ifstream a(log, std::ios::binary), b(again, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(a)), {}),
        second((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(first, second);
}
