#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// tests/scenarios/buy-hat.input played by the real executable on a save the test writes.
class CustomizationScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-scenario-customization";
        // Clears what an interrupted earlier run may have left, since the folder's name is fixed.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A player past the first level with `coins`.
    void WriteSave(int coins) {
        pz::test::WriteScenarioSave(m_Dir / "data", [coins](pz::PlayerData& record) {
            record.Currency = coins;
            record.Level = 1;
            record.Initialized = true;
        });
    }

    // One headless run on the test's data folder; the event log's lines.
    std::vector<nlohmann::json> Play(const std::string& extra) {
        const fs::path log = m_Dir / "events.jsonl";
        // Both plays use the same log path; removing it keeps the first run's lines from being
        // taken for the second's.
        fs::remove(log);
        pz::test::RunPawzolla("--headless --data-dir " + (m_Dir / "data").string() + " --events " +
                                  log.string() + " " + extra,
                              true);
        return pz::test::ReadEventLog(log);
    }

    // The hat of each "wear" line of the game's cat, up to the first line of type `until`/`event`.
    static std::vector<int> GameCatHats(const std::vector<nlohmann::json>& lines,
                                        const std::string& untilEvent) {
        std::vector<int> hats;
        for (const auto& j : lines) {
            // If the event never comes, the whole log is scanned.
            if (j["type"] == "flow" && j["event"] == untilEvent)
                break;
            if (j["type"] == "customization" && j["cat"] == "Cat(Clone)")
                hats.push_back(j["hat"].get<int>());
        }
        return hats;
    }

    fs::path m_Dir;
};

TEST_F(CustomizationScenarioTest, ABoughtHatIsWornInTheNextLevelAndKeptInTheSave) {
    WriteSave(1000);
    const auto lines = Play("--input " + std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/buy-hat.input");

    std::vector<std::string> flow;
    for (const auto& j : lines) {
        if (j["type"] == "screen")
            flow.push_back("screen " + j["action"].get<std::string>() + " " + j["scene"].get<std::string>());
        // Cutting at 19 characters keeps "Equipped:Accessory:" and drops what follows it, so the
        // expected list needn't know which hat was bought. The purchase event is 18 characters
        // long and passes whole.
        if (j["type"] == "analytics" && j["kind"] == "design" &&
            (j["event"].get<std::string>().rfind("Purchase:", 0) == 0 ||
             j["event"].get<std::string>().rfind("Equipped:", 0) == 0))
            flow.push_back("design " + j["event"].get<std::string>().substr(0, 19));
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseStart")
            flow.push_back("flow OnActionPhaseStart");
    }
    const std::vector<std::string> expected = {"screen push FrontEnd",       "screen push Customization",
                                               "design Purchase:Accessory",  "screen close Customization",
                                               "design Equipped:Accessory:", "flow OnActionPhaseStart",
                                               "screen close FrontEnd"};
    std::string all;
    for (const auto& f : flow)
        all += "\n  " + f;
    // Comparing whole lists fails on a missing, repeated or reordered step alike; the joined text
    // shows the actual sequence.
    EXPECT_EQ(flow, expected) << all;

    // The game's cat changes hats with the purchase and starts the level wearing the new one.
    const std::vector<int> hats = GameCatHats(lines, "OnActionPhaseStart");
    // At least two entries are needed, the starting hat and the bought one; stopping here also
    // protects front() and back() from an empty list.
    ASSERT_GE(hats.size(), 2u);
    EXPECT_EQ(hats.front(), 0);
    const int hat = hats.back();
    // Any hat from 1 to 8 will do, because 0 is the one worn at the start.
    EXPECT_GE(hat, 1);
    EXPECT_LE(hat, 8);

    const std::string dump = pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string());
    const nlohmann::json save = nlohmann::json::parse(dump);
    // 1000 coins less 400 for the hat.
    EXPECT_EQ(save["Currency"], 600);
    // Index 1 is the hat's place in both arrays; the neighbours stay at 0, and hat 0 remains
    // unlocked beside the new one.
    EXPECT_EQ(save["EquippedCustomization"], nlohmann::json::array({0, hat, 0}));
    EXPECT_EQ(save["UnlockedCustomization"][1], nlohmann::json::array({0, hat}));
    EXPECT_EQ(save["UnlockedCustomizationFeature"], true);

    // The next boot dresses the cat in it before anything else.
    const auto next = Play("--frames 30");
    // No input script is given here, so the hat can only come from the save.
    const std::vector<int> worn = GameCatHats(next, "OnActionPhaseStart");
    ASSERT_FALSE(worn.empty());
    EXPECT_EQ(worn.front(), hat);
}

// A content fault never takes what the player owns: with a wrong-typed count on a page of the
// catalogue the save check dropped the player's items of that tab, and the next save wrote it.
// The check repairs only against content that loaded clean; a clean catalogue still drops an
// item it does not hold.
TEST_F(CustomizationScenarioTest, AContentFaultNeverTakesBoughtItems) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json& pages)> change;
        bool repaired;
    };
    const std::vector<Case> cases = {
        {"clean content", [](nlohmann::json&) {}, true},
        {"a count written as text",
         [](nlohmann::json& pages) {
             for (auto& page : pages)
                 if (page["tab"] == 1 && page["page"] == 0)
                     page["count"] = "9";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path content = m_Dir / "content";
        fs::remove_all(content);
        fs::create_directories(content);
        fs::copy(fs::path(PAWZOLLA_SOURCE_DIR) / "content" / "JSON", content / "JSON",
                 fs::copy_options::recursive);
        const fs::path tabs = content / "JSON" / "TabSettingsData.json";
        nlohmann::json root = nlohmann::json::parse(std::ifstream(tabs));
        c.change(root["Entries"]);
        std::ofstream(tabs, std::ios::trunc) << root.dump(2);
        fs::remove_all(m_Dir / "data");
        fs::create_directories(m_Dir / "data");
        // Tab 1 holds 15 items over its two pages; item 40 is none of them.
        pz::test::WriteScenarioSave(m_Dir / "data", [](pz::PlayerData& record) {
            record.Level = 1;
            record.Initialized = true;
            record.UnlockedCustomization[1] = {0, 3, 12, 40};
        });
        const std::string out =
            pz::test::RunPawzolla("--headless --frames 30 --data-dir " + (m_Dir / "data").string() +
                                      " --content " + content.string(),
                                  true);
        EXPECT_EQ(out.find("UnlockedCustomization[Hat] drops [40]") != std::string::npos, c.repaired) << out;
        EXPECT_EQ(out.find("UnlockedCustomization[Hat] drops [3") != std::string::npos, false) << out;
        EXPECT_EQ(out.find("the saved items are kept as they are") != std::string::npos, !c.repaired) << out;
    }
}

} // namespace
