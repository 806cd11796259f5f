#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The raw numbers of the shipped levels that are played on the table cloth.
std::vector<int> ClothLevels() {
    std::ifstream in(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON/LevelSettings.json");
    const nlohmann::json content = nlohmann::json::parse(in);
    std::vector<int> levels;
    const nlohmann::json& entries = content["Entries"];
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value("TableClothTarget", 0) > 0)
            levels.push_back(static_cast<int>(i));
    return levels;
}

class TableClothScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = pz::test::TempRoot() / "pz-table-cloth";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

// Props set out on the cloth wait for the cat: they used to land hard on its grip, tip over, roll
// off an end and break, a free start on the level's break target.
TEST_F(TableClothScenarioTest, PropsSetOutOnTheClothStayOnTheTableUntilItIsPulled) {
    const std::vector<int> levels = ClothLevels();
    ASSERT_GE(levels.size(), 3u) << "the shipped levels hold three table-cloth levels";
    for (int level : levels) {
        SCOPED_TRACE("raw level " + std::to_string(level));
        const fs::path data = m_Dir / ("data-" + std::to_string(level));
        const fs::path log = m_Dir / ("events-" + std::to_string(level) + ".jsonl");
        pz::test::RunPawzolla("--headless --level " + std::to_string(level) + " --data-dir " + data.string() +
                                  " --events " + log.string() + " --seconds 10",
                              true);
        bool reset = false;
        for (const nlohmann::json& j : pz::test::ReadEventLog(log)) {
            reset = reset || (j["type"] == "flow" && j["event"] == "OnActionPhaseReset");
            if (j["type"] == "table")
                ADD_FAILURE() << "untouched, yet: " << j.dump();
        }
        EXPECT_TRUE(reset) << "the table was set up for the level";
    }
}

} // namespace
