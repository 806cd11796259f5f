#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ChildProcess.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A run of the real executable started in the background; Finish waits for it, and a run that
// would never end is killed after the shared limit of tests/support/GameProcess.h, which fails
// the case with a message.
class BackgroundRun {
public:
    BackgroundRun(const std::string& environment, const std::string& args)
        : m_Run({"/bin/sh", "-c",
                 "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " " +
                     std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla " + args + " 2>&1"},
                {.output = pz::app::ChildProcess::Output::Capture,
                 .limitSeconds = pz::test::kRunLimitSeconds,
                 .ownGroup = true}) {}

    // The exit code (-1 when it did not exit normally).
    int Finish() {
        const pz::app::ChildResult& run = m_Run.Wait();
        if (run.end == pz::app::ChildResult::End::TimedOut)
            ADD_FAILURE() << "pawzolla " << run.Describe() << ":\n" << run.output;
        return run.ExitCode();
    }
    const std::string& Output() const { return m_Run.Result().output; }

private:
    pz::app::ChildProcess m_Run;
};

// The event log with what only a window has taken out: the run line's headless flag, and the
// log lines of the window, the audio device and the renderer. Everything else must match.
std::vector<std::string> Comparable(const fs::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        if (j["type"] == "run")
            j.erase("headless");
        if (j["type"] == "log") {
            const std::string message = j.value("message", "");
            if (message.starts_with("Window: ") || message.starts_with("Audio: ") ||
                message.starts_with("Render: "))
                continue;
        }
        out.push_back(j.dump());
    }
    return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class WindowReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-window-replay";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

} // namespace

// A new player's first level, scripted: the window (SDL's offscreen driver, no X server needed)
// draws every frame, yet the game must see what it sees headless, so the paw, the mug and every
// logged event come out the same, frame for frame.
TEST_F(WindowReplayTest, AScriptedRunLogsTheSameEventsInAWindowAsHeadless) {
    const std::string script = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/first-level-replay.input";
    const fs::path headlessLog = m_Dir / "headless.jsonl", windowLog = m_Dir / "window.jsonl";
    // The window run is the slow one; the headless run plays meanwhile.
    BackgroundRun window("SDL_VIDEODRIVER=offscreen", "--data-dir " + (m_Dir / "window").string() +
                                                          " --input " + script + " --events " +
                                                          windowLog.string());
    BackgroundRun headless("", "--headless --data-dir " + (m_Dir / "headless").string() + " --input " +
                                   script + " --events " + headlessLog.string());
    ASSERT_EQ(headless.Finish(), 0) << headless.Output();
    const int windowCode = window.Finish();
    // Exit code 2 with the window's own reason: this machine cannot make a GL context.
    const std::string& why = window.Output();
    if (windowCode == 2 &&
        (why.find("OpenGL") != std::string::npos || why.find("window") != std::string::npos))
        GTEST_SKIP() << "no window with an OpenGL 3.3 context here: " << window.Output();
    ASSERT_EQ(windowCode, 0) << window.Output();

    const std::vector<std::string> expected = Comparable(headlessLog);
    const std::vector<std::string> actual = Comparable(windowLog);
    ASSERT_TRUE(Contains(expected, "\"TouchedObject:0000\"")) << "the flick reaches the paw into a prop";
    ASSERT_TRUE(Contains(expected, "\"table\",\"action\":\"leave\"")) << "and the prop leaves the table";
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1 << " differs: the window run diverged";
    EXPECT_EQ(actual.size(), expected.size());
}
