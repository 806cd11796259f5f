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
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// tests/scenarios/daily-reward.input, played by the real executable on one data folder at the
// wall-clock times given, with `pawzolla save dump` read after each run.
class DailyRewardScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-scenario-daily";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    struct Outcome {
        std::vector<std::string> events; // screens and the daily reward's design events, in order
        std::vector<std::string> screens, flow, problems; // every screen line, flow event, warning
        nlohmann::json save;
    };

    Outcome Play(const std::string& clock, const std::string& scenario = "daily-reward.input") {
        const std::string script = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/" + scenario;
        const fs::path log = m_Dir / "events.jsonl";
        std::string args = "--headless --data-dir " + (m_Dir / "data").string() + " --input " + script +
                           " --events " + log.string() + " --clock " + clock;
        for (const std::string& arg : pz::ScriptedInputSource::ExtraArgs(script))
            args += " " + arg;
        pz::test::RunPawzolla(args, true);
        Outcome out;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["type"] == "screen")
                out.screens.push_back(j["action"].get<std::string>() + " " + j["scene"].get<std::string>());
            if (j["type"] == "flow")
                out.flow.push_back(j["event"].get<std::string>());
            if (j["type"] == "log" && j["level"] != "info")
                out.problems.push_back(j["message"].get<std::string>());
            if (j["type"] == "screen" && j["scene"] == "DailyRewards")
                out.events.push_back(j["action"].get<std::string>() + " DailyRewards");
            if (j["type"] == "analytics" && j["kind"] == "design" &&
                j["event"].get<std::string>().rfind("DailyReward", 0) == 0)
                out.events.push_back(j["event"].get<std::string>());
            if (j["type"] == "notifications" && j["action"] == "schedule")
                out.events.push_back("notification " + j["id"].dump() + " at " +
                                     j["fireTime"].get<std::string>());
        }
        out.save = nlohmann::json::parse(
            pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string()));
        return out;
    }

    fs::path m_Dir;
};

TEST_F(DailyRewardScenarioTest, TodayThenTomorrowThenNothingAnHourLater) {
    const auto notification = [](const char* fireTime) {
        return "notification " + std::to_string(399133430) + " at " + fireTime;
    };
    const struct {
        const char* clock;
        std::vector<std::string> events;
        int collected, currency;
        int daysAfterFirst; // the day of the last collection, from the first run's
    } runs[] = {
        // Day 0 is collected from the button; the reminder of the next reward, armed by the
        // collection, goes out once the player is back on the front end.
        {"2026-03-02T10:00:00",
         {"DailyRewardButtonAlert", "push DailyRewards", "DailyReward:0", "close DailyRewards",
          notification("2026-03-03T00:00:00"), "DailyRewardButton", "push DailyRewards",
          "close DailyRewards"},
         1,
         50,
         0},
        // A day later day 1 pays 100 and schedules the next reward's notification.
        {"2026-03-03T10:00:00",
         {"DailyRewardButtonAlert", "push DailyRewards", "DailyReward:1", notification("2026-03-04T00:00:00"),
          "close DailyRewards", "DailyRewardButton", "push DailyRewards", "close DailyRewards"},
         2,
         150,
         1},
        // An hour after that nothing is due: the menu stays shut until asked for and pays nothing.
        {"2026-03-03T11:00:00", {"DailyRewardButton", "push DailyRewards", "close DailyRewards"}, 2, 150, 1},
    };
    constexpr long long kDay = 864'000'000'000LL; // ticks
    long long firstStamp = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.clock);
        const Outcome out = Play(r.clock);
        EXPECT_EQ(out.events, r.events);
        EXPECT_EQ(out.save["DailyRewardsCollected"], r.collected);
        EXPECT_EQ(out.save["Currency"], r.currency);
        // A local midnight, a day after the first run's from the second run on.
        const long long stamp = out.save["LastDayStamp"].get<long long>();
        EXPECT_EQ(stamp % kDay, 0);
        if (firstStamp == 0)
            firstStamp = stamp;
        EXPECT_EQ(stamp - firstStamp, r.daysAfterFirst * kDay);
    }
}

// tests/scenarios/daily-reward-item.input: the day that pays an item, collected from the front
// end, claimed on the reveal screen, and the player back on the front end with its buttons.
TEST_F(DailyRewardScenarioTest, AnItemDayClaimedOnTheRevealScreenEndsOnTheFrontEnd) {
    fs::create_directories(m_Dir / "data");
    pz::test::WriteScenarioSave(m_Dir / "data", [](pz::PlayerData& record) {
        record.Level = 3;
        record.Initialized = true;
        record.DailyRewardsCollected = 3;
    });
    const Outcome out = Play("2026-03-05T10:00:00", "daily-reward-item.input");
    EXPECT_EQ(out.screens,
              (std::vector<std::string>{"push FrontEnd", "push DailyRewards", "push ProgressScreen",
                                        "close DailyRewards", "close ProgressScreen", "push DailyRewards",
                                        "close DailyRewards"}))
        << "the front end is never closed: the second tap on its button opens the menu again";
    EXPECT_EQ(out.flow, std::vector<std::string>{"OnActionPhaseReset"}) << "no level starts or resumes";
    EXPECT_TRUE(out.problems.empty()) << out.problems.front();
    EXPECT_EQ(out.save["DailyRewardsCollected"], 4);
    EXPECT_EQ(out.save["UnlockedCustomization"][2], (std::vector<int>{0, 6})) << "the day's dance";
    EXPECT_EQ(out.save["EquippedCustomization"][2], 6);
    EXPECT_EQ(out.save["Currency"], 0) << "an item day pays no coins";
}

} // namespace
