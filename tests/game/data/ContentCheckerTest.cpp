#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/core/Resources.h"
#include "game/data/ContentChecker.h"
#include "tests/game/data/DataContentFixture.h"

namespace pz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path Shipped = fs::path(PAWZOLLA_SOURCE_DIR) / "content";

TEST(ContentCheckerTest, TheShippedContentPasses) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(Shipped.string(), out), 0) << out.str();
    EXPECT_EQ(out.str().rfind("Content check passed: ", 0), 0u) << out.str();
}

// The shipped content as the game reads it: every raw level, first pass and loops, has a record
// and a location.
class ShippedContentTest : public DataContentFixture {};

TEST_F(ShippedContentTest, EveryRawLevelResolves) {
    Application::SetStreamingAssetsPath(Shipped.string());
    std::set<std::string> seen;
    for (int raw = 0; raw < 80; ++raw) {
        GameInstance::SetLevel(raw);
        ASSERT_NE(GameInstance::CurrentLevel(), nullptr) << raw;
        ASSERT_NE(GameInstance::CurrentLocation(), nullptr) << raw;
        seen.insert(GameInstance::CurrentLevel()->LevelID);
    }
    EXPECT_GE(seen.size(), 20u);
    EXPECT_EQ(m_Log->Count(LogLevel::Error) + m_Log->Count(LogLevel::Warning), 0);
    GameInstance::SetLevel(0);
    EXPECT_EQ(GameInstance::CurrentLevel()->LevelID, "FTUE");
}

// A copy of the shipped JSON with one change, checked.
class BrokenContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = pz::test::TempRoot() / ("pz-check-" + std::string(info->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "JSON");
        for (const char* name :
             {"ProgressionSettings", "LevelPackSettings", "LocationSettings", "LevelSettings"})
            fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"), File(name));
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path File(const std::string& name) const { return m_Dir / "JSON" / (name + ".json"); }
    void Edit(const std::string& name, const std::function<void(json& entries)>& change) {
        json root = json::parse(std::ifstream(File(name)));
        change(root["Entries"]);
        std::ofstream(File(name)) << root.dump(2);
    }
    static json& Level(json& levels, const std::string& id) {
        for (json& level : levels)
            if (level["LevelID"] == id)
                return level;
        throw std::runtime_error("no level " + id);
    }
    int Check(std::string& output, const ContentCheckOptions& options = {}) {
        std::ostringstream out;
        const int rc = RunContentCheck(m_Dir.string(), out, options);
        output = out.str();
        return rc;
    }

    fs::path m_Dir;
};

TEST_F(BrokenContentTest, EachFaultIsOneClearLine) {
    const json star = {{"location", {{"x", 2.0}, {"y", 0.5}}}};
    const struct {
        const char* file;
        std::function<void(json&)> change;
        const char* line;
        int lines = 1; // a record left out is also missing where it is referenced
    } cases[] = {
        {"ProgressionSettings", [](json& e) { e[0]["levelPackIDs"].push_back("Attic"); },
         "JSON/ProgressionSettings.json: record 0: pack \"Attic\" is not in JSON/LevelPackSettings.json"},
        {"ProgressionSettings", [](json& e) { e[0]["levelPackIDs"] = {"Tutorial"}; },
         "JSON/ProgressionSettings.json: record 0: levelPackIDs lists 1 pack(s); a game that loops after its "
         "last "
         "level needs at least two"},
        {"ProgressionSettings", [](json& e) { e = json::array(); },
         "JSON/ProgressionSettings.json: no progression record"},
        {"LevelPackSettings",
         [](json& e) {
             for (size_t i = 1; i < e.size(); ++i)
                 e[i]["levels"] = json::array();
         },
         "JSON/ProgressionSettings.json: record 0: the looping packs (all but the first) hold no levels"},
        {"LevelPackSettings", [](json& e) { e[1]["levels"].push_back("K99"); },
         "JSON/LevelPackSettings.json: pack \"Kitchen\": level \"K99\" is not in JSON/LevelSettings.json"},
        {"LevelPackSettings", [](json& e) { e[2]["location"] = "Garage"; },
         "JSON/LevelPackSettings.json: pack \"LivingRoom\": location \"Garage\" is not in "
         "JSON/LocationSettings.json"},
        {"LevelSettings", [&](json& e) { Level(e, "S04")["stars"].push_back(star); },
         "JSON/LevelSettings.json: level \"S04\": 11 stars; a level holds at most 10"},
        {"LevelSettings", [](json& e) { Level(e, "FTUE")["stars"].erase(size_t{0}); },
         "JSON/LevelSettings.json: level \"FTUE\": the first-time level has 2 stars; its cinematic stages 3"},
        {"LevelSettings", [](json& e) { Level(e, "K03")["props"][1] = "Teapot"; },
         "JSON/LevelSettings.json: level \"K03\": props: unknown prop \"Teapot\" (not listed in the "
         "designers' guide)"},
        {"LevelSettings", [](json& e) { Level(e, "K07")["bossID"] = "Dragon"; },
         "JSON/LevelSettings.json: level \"K07\": bossID: unknown boss \"Dragon\""},
        {"LevelSettings", [](json& e) { e.push_back(e[3]); },
         "JSON/LevelSettings.json: level \"T04\" is defined more than once (the last one is used)"},
        {"LevelSettings", [](json& e) { Level(e, "T02")["timer"] = "long"; },
         "JSON/LevelSettings.json: record 1 (T02) was left out: timer: ", 2},
        {"LocationSettings", [](json& e) { e[0]["owner"] = "Burglar"; },
         "JSON/LocationSettings.json: location \"Kitchen\": owner: unknown owner \"Burglar\""},
        {"LocationSettings", [](json& e) { e[1]["room"] = "livingroom"; },
         "JSON/LocationSettings.json: location \"LivingRoom\": room: unknown room \"livingroom\""},
    };
    for (const auto& c : cases) {
        SetUp();
        Edit(c.file, c.change);
        std::string output;
        EXPECT_EQ(Check(output), 1) << c.line;
        EXPECT_NE(output.find(c.line), std::string::npos) << "expected: " << c.line << "\ngot:\n" << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), c.lines) << output;
    }
}

TEST_F(BrokenContentTest, UnreadableFilesAreFaults) {
    std::ofstream(File("LocationSettings")) << "{\"Entries\": [\n{\"LocationID\": }\n]}";
    fs::remove(File("LevelPackSettings"));
    std::string output;
    EXPECT_EQ(Check(output), 1);
    EXPECT_NE(output.find("JSON/LocationSettings.json: malformed JSON, no records read: "), std::string::npos)
        << output;
    EXPECT_NE(output.find("line 2, column"), std::string::npos) << output;
    EXPECT_NE(output.find("JSON/LevelPackSettings.json: cannot read "), std::string::npos) << output;
    // The missing packs are then reported once each by the progression, not as a crash.
    EXPECT_NE(output.find("pack \"Tutorial\" is not in"), std::string::npos) << output;
}

TEST_F(BrokenContentTest, RegisteredTemplatesAreMatchedIgnoringCase) {
    // Every name the content uses but one boss, some spelled in another case.
    for (const char* name : {"mug", "VASE", "Book", "Bottle", "PlantPot", "Glass", "ToyBall", "Lamp",
                             "OwnerAlex", "ownersam", "OwnerRobin", "RoboVacuum"})
        Resources::RegisterTemplate(name, [](GameObject&) {});
    ContentCheckOptions options;
    options.TemplatesRegistered = true;
    std::string output;
    EXPECT_EQ(Check(output, options), 1);
    EXPECT_EQ(output,
              "JSON/LevelSettings.json: level \"L07\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n");
}

} // namespace
} // namespace pz::test
