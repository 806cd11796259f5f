#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One way the game pays coins through a roll, played by the real executable on a save the case
// writes. `Paid` reads from a save dump how many of the case's rewards the record says were
// given (a level passed, a day collected, a chest opened), so coins and the reward they belong
// to can be checked against each other.
struct Roll {
    const char* Name;
    int Coins; // the save's coins before the case
    std::function<void(pz::PlayerData&)> Fill;
    std::string Args;
    std::string Script;
    std::string RemoteConfig; // empty: none
    std::function<int(const json& dump)> Paid;
};

// Level T02 won with the first two flicks of its recorded solution (at 10.4 s); the result screen
// is up from 11.9 s and its buttons from about 15 s.
const std::string kWinLevel1 = "drag 5.0 5.2 30% 30% 60% 30%\n"
                               "drag 9.0 9.2 30% 30% 60% 32%\n";
// Rewarded house ads of half a second.
const std::string kShortVideos = R"({"houseads_rewarded_seconds": "0.5"})";

void Returning(pz::PlayerData& record, int level, int coins) {
    record.Level = level;
    record.Currency = coins;
    record.Initialized = true;
    record.RatedGame = true;
}

// Two objectives complete on the panel, ready to be claimed one after the other.
void TwoObjectivesDone(pz::PlayerData& record) {
    Returning(record, 3, 1000);
    record.UnlockedObjectiveFeature = true;
    const struct {
        const char* id;
        float target;
    } done[] = {{"JabObjects", 10.0f}, {"EarnStars", 6.0f}};
    for (int slot = 0; slot < 2; ++slot) {
        pz::PlayerObjective objective;
        objective.ObjectiveID = done[slot].id;
        objective.Values = {done[slot].target};
        objective.ActiveSlot = slot;
        record.Objectives.Add(objective.ObjectiveID, objective);
    }
}

int Completions(const json& dump) {
    int count = 0;
    for (const auto& [id, objective] : dump["Objectives"].items())
        count += objective["CompletionCount"].get<int>();
    return count;
}

void PrintTo(const Roll& roll, std::ostream* os) {
    *os << roll.Name;
}

const std::vector<Roll>& Rolls() {
    static const std::vector<Roll> rolls = {
        {"ResultScreen", 100, [](pz::PlayerData& r) { Returning(r, 1, 100); }, "--level 1",
         kWinLevel1 + "at 16.0 tap NextButton\nend 20\n", "",
         [](const json& d) { return d["Level"].get<int>() - 1; }},
        {"RewardMeter", 100,
         [](pz::PlayerData& r) {
             Returning(r, 1, 100);
             r.RewardVideoCount = 2; // the next video earns the meter's last gift, which pays coins
             r.RewardVideoGiftClaimed = 2;
         },
         "--level 1", kWinLevel1 + "at 16.0 tap MultiplierButton\nat 21.0 tap FreeClaimButton\nend 24\n",
         R"({"houseads_rewarded_seconds": "0.5", "rvr_reward0": "1", "rvr_reward1": "2", "rvr_reward2": "3"})",
         [](const json& d) {
             return d["Level"].get<int>() - 1 + d["RewardVideoGiftClaimed"].get<int>() - 2;
         }},
        {"Objectives", 1000, TwoObjectivesDone, "--level 3",
         "at 2.0 tap ObjectivesButton\nat 2.6 tap ClaimButton\nat 2.9 tap ClaimButton\nend 6\n", "",
         Completions},
        {"DailyReward", 0, [](pz::PlayerData& r) { Returning(r, 3, 0); }, "--level 3",
         "at 2.0 tap DailyRewardButton\nat 2.5 tap CollectButton\nend 6\n", "",
         [](const json& d) { return d["DailyRewardsCollected"].get<int>(); }},
        // The equip during the roll saves the record while its coins are still on their way.
        {"CustomizationVideo", 1000, [](pz::PlayerData& r) { Returning(r, 1, 1000); }, "--level 1",
         "at 3.0 tap CustomizeButton\nat 4.0 tap WatchAdButton\nat 4.7 tap Item_0\nend 8\n", kShortVideos,
         nullptr},
        {"ChestRoom", 0, [](pz::PlayerData& r) { Returning(r, 3, 0); }, "--scene Chests",
         "at 1.0 tap Chest_0\nat 1.3 tap Chest_1\nend 4\n", "",
         [](const json& d) {
             return d["ChestProgress"].is_null() ? 0
                                                 : static_cast<int>(d["ChestProgress"]["unlocked"].size());
         }},
    };
    return rolls;
}

class KillDuringRollTest : public ::testing::TestWithParam<Roll> {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / (std::string("pz-kill-roll-") + GetParam().Name);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "start");
        pz::test::WriteScenarioSave(m_Dir / "start", GetParam().Fill);
        std::ofstream(m_Dir / "roll.input") << GetParam().Script;
        if (!GetParam().RemoteConfig.empty())
            std::ofstream(m_Dir / "remote.json") << GetParam().RemoteConfig;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // The case played on a fresh copy of its starting save; killed after frame `kill` unless
    // it is 0. Returns the data folder.
    fs::path Play(int kill, const fs::path& events = {}) {
        const fs::path data = m_Dir / ("run-" + std::to_string(kill));
        fs::remove_all(data);
        fs::copy(m_Dir / "start", data, fs::copy_options::recursive);
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                          std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla --headless --data-dir " +
                          data.string() + " --input " + (m_Dir / "roll.input").string() + " " +
                          GetParam().Args;
        if (!GetParam().RemoteConfig.empty())
            cmd += " --remote-config " + (m_Dir / "remote.json").string();
        if (!events.empty())
            cmd += " --events " + events.string();
        if (kill > 0)
            cmd += " --kill-at-frame " + std::to_string(kill);
        const int status = std::system((cmd + " > " + (m_Dir / "out.txt").string() + " 2>&1").c_str());
        // system() reports a child the shell saw killed as exit code 128 + the signal.
        const int code = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                               : -1;
        EXPECT_EQ(code, kill > 0 ? 128 + SIGKILL : 0) << "kill after frame " << kill;
        return data;
    }

    static json Dump(const fs::path& data) {
        return json::parse(pz::test::RunPawzolla("save dump " + (data / "player.dat").string()));
    }

    fs::path m_Dir;
};

// Each roll is played once to find its credits, then killed at frames around each credit and
// across the roll after it. Whatever frame the kill takes, the save holds the coins before a
// reward or after it (the totals the wallet logged), with the reward's own mark to match: never
// fewer coins than before, never a reward without its coins or its coins twice.
TEST_P(KillDuringRollTest, AKillAtAnyFrameLeavesTheCoinsBeforeOrAfterEachReward) {
    const Roll& roll = GetParam();
    const fs::path events = m_Dir / "events.jsonl";
    const fs::path finished = Play(0, events);
    // Each reward's frame and the total it leaves, counted from the coins credited, not from
    // the record: a record short of rolling coins would log a short total too.
    struct Credit {
        int frame;
        int total;
    };
    std::vector<Credit> credits;
    for (const json& j : pz::test::ReadEventLog(events))
        if (j["type"] == "wallet" && j["action"] == "credit")
            credits.push_back({j["frame"].get<int>(), (credits.empty() ? roll.Coins : credits.back().total) +
                                                          j["coins"].get<int>()});
    ASSERT_FALSE(credits.empty()) << "the case paid nothing; its script has gone stale";
    EXPECT_EQ(Dump(finished)["Currency"].get<int>(), credits.back().total);
    if (roll.Paid)
        EXPECT_EQ(roll.Paid(Dump(finished)), static_cast<int>(credits.size()));

    // Both sides of each credit, then through the roll after the last one and its lead-out.
    std::set<int> kills;
    for (const Credit& c : credits)
        for (int f : {c.frame - 1, c.frame, c.frame + 1, c.frame + 6})
            kills.insert(f);
    for (int f = credits.front().frame + 12; f <= credits.back().frame + 120; f += 18)
        kills.insert(f);
    for (const int kill : kills) {
        SCOPED_TRACE("killed after frame " + std::to_string(kill));
        const fs::path data = Play(kill);
        const json save = Dump(data);
        int given = 0;
        int expected = roll.Coins;
        for (const Credit& c : credits)
            if (c.frame <= kill) {
                ++given;
                expected = c.total;
            }
        EXPECT_EQ(save["Currency"].get<int>(), expected);
        if (roll.Paid)
            EXPECT_EQ(roll.Paid(save), given) << "a reward's coins saved without the reward, or the reverse";
        fs::remove_all(data);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoll, KillDuringRollTest, ::testing::ValuesIn(Rolls()),
                         [](const ::testing::TestParamInfo<Roll>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
