#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// tests/scenarios/win-to-chest.input played by the real executable on a save the test writes:
// nine levels won, three of them with their key, the chest room opened and left.
class ChestRoomScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-scenario-chest-room";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A returning player at raw level 30 who has never met a key and has rated the game.
    void WriteSave() {
        pz::test::WriteScenarioSave(m_Dir / "data", [](pz::PlayerData& record) {
            record.Level = 30;
            record.Initialized = true;
            record.RatedGame = true;
        });
    }

    std::vector<json> Play(std::string args) {
        const fs::path log = m_Dir / "events.jsonl";
        fs::remove(log);
        pz::test::RunPawzolla("--headless --data-dir " + (m_Dir / "data").string() + " --events " +
                                  log.string() + " " + args,
                              true);
        return pz::test::ReadEventLog(log);
    }

    json Save() {
        return json::parse(pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string()));
    }

    fs::path m_Dir;
};

double FirstTime(const std::vector<json>& lines, const std::string& type, const std::string& field,
                 const std::string& value, double after = -1.0) {
    for (const json& j : lines)
        if (j["type"] == type && j.value(field, "") == value && j["time"].get<double>() > after)
            return j["time"].get<double>();
    return -1.0;
}

TEST_F(ChestRoomScenarioTest, ThreeKeysOpenTheChestRoomAndTheSaveHoldsWhatTheLogPaid) {
    WriteSave();
    const std::string script = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/win-to-chest.input";
    std::string args = "--input " + script;
    for (const std::string& arg : pz::ScriptedInputSource::ExtraArgs(script))
        args += " " + arg;
    const std::vector<json> lines = Play(args);

    std::vector<int> keyLevels, paidLevels, keysHeld, chests;
    int resultCoins = 0, chestCoins = 0, prizeTab = -1, prizeItem = -1;
    double paidThird = -1.0;
    std::vector<double> poolGrowth; // when a sound found no idle source and the pool grew on the fly
    for (const json& j : lines) {
        if (j["type"] == "log" && j.value("message", "").find("Creating pool instance on the fly") == 0)
            poolGrowth.push_back(j["time"].get<double>());
        if (j["type"] == "pickup" && j["kind"] == "key")
            keyLevels.push_back(j["level"].get<int>());
        if (j["type"] == "economy" && j["source"] == "result") {
            paidLevels.push_back(j["level"].get<int>());
            keysHeld.push_back(j["keys"].get<int>());
            resultCoins += j["coins"].get<int>();
            if (j["keys"] == 3 && paidThird < 0.0)
                paidThird = j["time"].get<double>();
        }
        if (j["type"] == "economy" && j["source"] == "chest") {
            chests.push_back(j["chest"].get<int>());
            chestCoins += j["coins"].get<int>();
            if (j.contains("item")) {
                prizeTab = j["tab"].get<int>();
                prizeItem = j["item"].get<int>();
            }
        }
    }
    // Every level from 30 to 38 won and paid once; a collected key sets the next key level four on.
    EXPECT_EQ(paidLevels, (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38}));
    EXPECT_EQ(keyLevels, (std::vector<int>{30, 34, 38}));
    EXPECT_EQ(keysHeld, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    // Each level sizes the sound pool before it starts, coin rushes with their rows of coins too.
    EXPECT_TRUE(poolGrowth.empty()) << poolGrowth.size() << " sounds waited for a source, the first at "
                                    << poolGrowth.front() << " s";

    // The third key's payout routes to the room; the room's three keys open three chests, and
    // leaving it starts the next level.
    const double room = FirstTime(lines, "screen", "scene", "Chests");
    ASSERT_GT(room, 0.0) << "the chest room never opened";
    EXPECT_GT(room, paidThird);
    ASSERT_EQ(chests.size(), 3u);
    EXPECT_EQ(std::set<int>(chests.begin(), chests.end()).size(), 3u) << "each chest opens once";
    double nextLevel = -1.0;
    for (const json& j : lines)
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseStart" && j.value("level", -1) == 39)
            nextLevel = j["time"].get<double>();
    EXPECT_GT(nextLevel, room) << "leaving the room goes on to level 39";

    // The save holds exactly what the log paid: every coin, no key left, the next key level,
    // and the top prize when one of the three chests held it.
    const json save = Save();
    EXPECT_EQ(save["Currency"].get<int>(), resultCoins + chestCoins);
    EXPECT_EQ(save["Keys"], 0);
    EXPECT_EQ(save["Level"], 39);
    EXPECT_EQ(save["NextKeyLevel"], 42);
    if (prizeItem >= 0) {
        const auto& owned = save["UnlockedCustomization"][prizeTab];
        EXPECT_NE(std::find(owned.begin(), owned.end(), prizeItem), owned.end()) << owned;
        EXPECT_EQ(save["EquippedCustomization"][prizeTab], prizeItem);
        EXPECT_EQ(save["ChestProgress"]["seed"], 0) << "the top prize ends the layout";
    } else {
        EXPECT_EQ(save["ChestProgress"]["unlocked"], json(chests)) << "an unfinished room is kept";
        EXPECT_NE(save["ChestProgress"]["seed"], 0);
    }

    // The next boot opens the front end on level 39, with nothing paid again.
    const std::vector<json> next = Play("--frames 240");
    EXPECT_GT(FirstTime(next, "screen", "scene", "FrontEnd"), 0.0);
    EXPECT_LT(FirstTime(next, "screen", "scene", "Chests"), 0.0);
    EXPECT_EQ(Save()["Currency"].get<int>(), resultCoins + chestCoins);
}

} // namespace
