/*
 * Replays a recorded input script for each shipped level through the real executable and expects
 * the level to be won. The level numbers become test parameters, and each test uses its number to
 * look up the level record, derive the script's file name and check the script's header before
 * spending time on a run. A level listed as unsolved is skipped, provided no script exists for it.
 * The verdict comes from the event log that the game writes, not from its exit code alone.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Solutions.h"
#include "engine/core/FileUtil.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using pz::app::Solutions;

const std::string kSource = PAWZOLLA_SOURCE_DIR;

// The shipped content, read once for the list of levels and once per test for its level.
const pz::LevelContent& Shipped() {
    // The static is filled on the first call and shared by later calls in the same process, so the
    // returned reference stays valid while tests run.
    static const pz::LevelContent content = [] {
        std::vector<std::string> faults;
        return pz::LevelContent::Read(
            [](const std::string& file) { return pz::FileUtil::ReadAll(kSource + "/content/" + file); },
            faults);
    }();
    return content;
}

std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    for (const Solutions::Level& level : Solutions::RawLevels(Shipped()))
        numbers.push_back(level.number);
    return numbers;
}

// The exit code stays at -1 until the process has run, so a default Replay can't pass for a
// successful one.
struct Replay {
    int exitCode = -1;
    std::string output;
    std::vector<nlohmann::json> events;
};

// Plays a script as the scenario tests do: the real executable, headless, with the script's args.
Replay Play(const fs::path& script, const fs::path& dir) {
    // Clearing the folder first keeps a log or saved data from an earlier run from influencing
    // this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "events.jsonl";
    std::string args = "--headless --data-dir " + (dir / "data").string() + " --input " + script.string() +
                       " --events " + log.string();
    for (const std::string& arg : pz::ScriptedInputSource::ExtraArgs(script.string()))
        args += " " + arg;
    Replay run;
    run.exitCode = pz::test::RunBounded(pz::test::PawzollaCommand(args, true), &run.output);
    std::ifstream in(log);
    // With exceptions turned off, a malformed line becomes a discarded value instead of throwing.
    // It stays in the list, so readers must check is_object() first. If the log can't be opened,
    // the list is simply empty.
    for (std::string line; std::getline(in, line);)
        run.events.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

class SolutionReplayTest : public ::testing::TestWithParam<int> {};

// Every shipped level has a recorded input that still wins it, or is listed as not solved yet.
TEST_P(SolutionReplayTest, TheRecordedSolutionWinsTheLevel) {
    const int number = GetParam();
    const auto levels = Solutions::RawLevels(Shipped());
    // The number doubles as a zero-based index into the levels, so it must be in range before the
    // lookup below. The cast turns a negative number into a huge one, which fails here too.
    ASSERT_LT(static_cast<size_t>(number), levels.size());
    const pz::LevelSettings& level = *levels[static_cast<size_t>(number)].record;
    const fs::path folder = kSource + "/tests/solutions";
    const std::string name = Solutions::FileName(number, level.LevelID);
    const fs::path file = folder / name;
    const std::string what =
        "level " + std::to_string(number) + " (" + level.LevelID + ", " + Solutions::Mode(level) + ")";
    const std::string again = "run `pawzolla solve --level " + std::to_string(number) +
                              " --out tests/solutions/" + name +
                              "` again (or scripts/solve-all.sh for every level)";

    const auto unsolved = Solutions::ReadUnsolved(folder);
    // This comes before the check that the file exists, since a listed level has no script and
    // must skip, not fail.
    if (const auto it = unsolved.find(level.LevelID); it != unsolved.end()) {
        ASSERT_FALSE(fs::exists(file))
            << what << " has a solution, " << name
            << ", but is listed in tests/solutions/UNSOLVED: remove its line there";
        GTEST_SKIP() << what << " is expected to be unsolved: " << it->second;
    }
    ASSERT_TRUE(fs::exists(file)) << what << " has no recorded solution: " << again;

    // The script says which level it was made for; a level moved or renamed since needs a new one.
    std::ifstream in(file);
    std::string line, recorded;
    // The prefix is nine characters long, so "# level: 7 abc" yields "7 abc". If several lines
    // match, the last one counts; with none, the empty string fails the comparison.
    while (std::getline(in, line))
        if (line.rfind("# level: ", 0) == 0)
            recorded = line.substr(9);
    ASSERT_EQ(recorded, std::to_string(number) + " " + level.LevelID)
        << name << " was recorded for level \"" << recorded << "\", not for " << what << ": " << again;

    const Replay run = Play(file, pz::test::TempRoot() / ("replay-" + std::to_string(number)));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Once set, this stays true, so flow events after the success don't undo the win. The last
    // event is kept only for the failure message.
    bool won = false;
    std::string last = "none";
    for (const auto& j : run.events)
        if (j.is_object() && j.value("type", "") == "flow") {
            last = j.value("event", "");
            won = won || last == "OnActionPhaseSuccess";
        }
    EXPECT_TRUE(won) << what << ": the recorded solution " << name
                     << " no longer wins (the last flow event was " << last
                     << "); the content or the physics has changed: " << again;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SolutionReplayTest, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Builds the readable test suffix, for example "Level7_" followed by
                             // that level's ID. GoogleTest needs these names to be unique and made
                             // of letters, digits and underscores.
                             const auto levels = Solutions::RawLevels(Shipped());
                             return "Level" + std::to_string(info.param) + "_" +
                                    levels[static_cast<size_t>(info.param)].record->LevelID;
                         });

} // namespace
