/*
 * Runs the real game executable headless on saves whose counters sit at or near the int limit, and
 * checks that it copes. Each row of a table gives a function that fills the save, the arguments,
 * an optional input script and the results wanted. The loop writes the save, runs the game through
 * the shell, then checks the exit code and the captured text. Rows that list saved counters also
 * have the save dumped as JSON and compared.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/player/Counter.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kIntMax = 2147483647;

// A counter at or near the int limit, played by the real executable (the debug build stops on
// any signed overflow). The run must end cleanly, and the save then holds the counter within the
// bound, never wrapped.
struct LimitCase {
    const char* Name;
    std::function<void(pz::PlayerData&)> Fill;
    std::string Args;
    std::string Script; // empty: none
    // Compared only after the process is known to have exited by itself.
    int Exit;
    std::string Output;                             // a line the terminal must show
    // Leaving this empty skips every check of the save, the range check included.
    std::vector<std::pair<const char*, int>> Saved; // saved counters afterwards
};

void Returning(pz::PlayerData& record) {
    record.Initialized = true;
    record.RatedGame = true;
}

TEST(CounterLimitTest, CountersNearTheIntLimitSaturateAndTheSaveKeepsThemInBounds) {
    const LimitCase cases[] = {
        // Saved negative before, and the next boot set it to 0: every coin lost.
        {"coins in the chest room",
         [](pz::PlayerData& r) {
             Returning(r);
             r.Level = 3;
             // 47 below the int limit, so a gain of 48 coins would already overflow a plain int
             // addition.
             r.Currency = 2147483600;
         },
         "--scene Chests",
         "at 1.0 tap Chest_0\nat 1.3 tap Chest_1\nend 4\n",
         0,
         "Currency 2147483600 is above 999999999",
         {{"Currency", pz::Counter::Max}}},
        // Level 30 hangs its key and the first flick takes it (tests/scenarios/win-to-chest.input).
        {"keys at the result screen",
         [](pz::PlayerData& r) {
             Returning(r);
             r.Level = 30;
             // One more key would overflow. The win also moves Level from 30 to 31, which shows
             // that an ordinary counter still advances.
             r.Keys = kIntMax;
         },
         "",
         "at 1.60 tap CloseDailyRewards\ndrag 4.000 4.150 30% 30% 90% 42%\nat 9.58 tap NextButton\nend 12\n",
         0,
         "Keys 2147483647 is above 999999999",
         {{"Keys", pz::Counter::Max}, {"Level", 31}}},
        {"level in the progression meter",
         [](pz::PlayerData& r) {
             Returning(r);
             r.Level = kIntMax;
         },
         "--frames 200",
         "",
         0,
         "Level 2147483647 is above 999999999",
         {}},
        {"level from the command line",
         [](pz::PlayerData& r) { Returning(r); },
         "--level 2147483647 --frames 200",
         "",
         2,
         "--level wants a raw level from 0 to 999999999, not 2147483647",
         {}},
        {"front-end displays at boot",
         [](pz::PlayerData& r) {
             Returning(r);
             r.Level = 3;
             r.FrontEndDisplays = kIntMax;
         },
         "--frames 200",
         "",
         0,
         "FrontEndDisplays 2147483647 is above 999999999",
         {}},
    };
    const fs::path dir = pz::test::TempRoot() / "pz-counter-limits";
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from an empty folder, so no save, script or output of the case before
        // can satisfy its checks.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        pz::test::WriteScenarioSave(dir / "data", c.Fill);
        // The display variables are unset so that the run does not depend on the desktop session
        // it is started from.
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                          std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla --headless --data-dir " +
                          (dir / "data").string() + " " + c.Args;
        if (!c.Script.empty()) {
            std::ofstream(dir / "case.input") << c.Script;
            cmd += " --input " + (dir / "case.input").string();
        }
        // Both streams go to one file, since the expected line and a sanitizer report may come on
        // either.
        const int status = std::system((cmd + " > " + (dir / "out.txt").string() + " 2>&1").c_str());
        std::ifstream in(dir / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // WEXITSTATUS means something only after a normal exit, so this check stops the test
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), c.Exit) << output;
        EXPECT_NE(output.find(c.Output), std::string::npos) << output;
        // The undefined behaviour sanitizer's reports contain this phrase; searching for it
        // catches an overflow even when the exit code matches.
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        if (c.Saved.empty())
            continue;
        const json save =
            json::parse(pz::test::RunPawzolla("save dump " + (dir / "data" / "player.dat").string()));
        for (const auto& [field, value] : c.Saved)
            EXPECT_EQ(save[field].get<int>(), value) << field;
        // Also covers counters the case did not list; a wrapped one would show up as negative.
        for (const char* counter : {"Currency", "Keys", "Level", "FrontEndDisplays"})
            EXPECT_TRUE(save[counter].get<int>() >= 0 && save[counter].get<int>() <= pz::Counter::Max)
                << counter;
    }
    fs::remove_all(dir);
}

} // namespace
