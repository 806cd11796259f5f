#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/data/LevelContent.h"

namespace pz {
namespace {

using json = nlohmann::json;

// A level record with one star; `hoops` past the limit of 10 is a content fault.
json Level(const std::string& id, int stars = 1, int hoops = 0) {
    json level = {{"LevelID", id}, {"timer", 30}, {"stars", json::array()}};
    for (int i = 0; i < stars; ++i)
        level["stars"].push_back({{"location", {{"x", 2.0}, {"y", 0.5}}}});
    for (int i = 0; i < hoops; ++i)
        level["casketballHoops"].push_back({{"location", {{"x", 1.0}, {"y", 0.5}}}});
    return level;
}

// Reads `levels` as the level file of a two-pack progression that lists every distinct
// identifier in the first pack; the other three files are clean.
LevelContent Read(const json& levels, std::vector<std::string>& faults) {
    json ids = json::array();
    for (const json& level : levels)
        if (std::find(ids.begin(), ids.end(), level["LevelID"]) == ids.end())
            ids.push_back(level["LevelID"]);
    const std::map<std::string, std::string> files = {
        {"JSON/LevelSettings.json", json{{"Entries", levels}}.dump()},
        {"JSON/LevelPackSettings.json",
         json{{"Entries",
               {{{"LevelPackID", "A"}, {"location", "Room"}, {"levels", ids}},
                {{"LevelPackID", "B"}, {"location", "Room"}, {"levels", {ids.back()}}}}}}
             .dump()},
        {"JSON/LocationSettings.json", R"({"Entries": [{"LocationID": "Room", "room": "Kitchen"}]})"},
        {"JSON/ProgressionSettings.json", R"({"Entries": [{"levelPackIDs": ["A", "B"]}]})"},
    };
    return LevelContent::Read(
        [&](const std::string& file) -> std::optional<std::string> {
            const auto it = files.find(file);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        faults);
}

// Each level record carries the fault lines about itself, not those whose text merely starts
// like its own: a fault line shows an identifier cut to 80 bytes, and a record defined twice
// leaves its faults with the record that is dropped.
TEST(LevelContentTest, EachLevelKeepsTheFaultsOfItsOwnRecord) {
    const std::string shared(80, 'L'); // two identifiers alike in the 80 bytes a line shows
    const std::string hoops = "casketballHoops: 11 hoops; a level holds at most 10, the rest are left out";
    struct Case {
        const char* name;
        json levels;
        // For each level kept, in order: its identifier and how its fault lines end.
        std::vector<std::pair<std::string, std::vector<std::string>>> kept;
    };
    const Case cases[] = {
        {"identifiers alike in the shown bytes",
         json::array({Level("FIRST", 3), Level(shared + "-A", 1, 11), Level(shared + "-B")}),
         {{"FIRST", {}}, {shared + "-A", {hoops}}, {shared + "-B", {}}}},
        {"the faulty record of an identifier defined twice is dropped",
         json::array({Level("FIRST", 3), Level("TWICE", 1, 11), Level("TWICE")}),
         {{"FIRST", {}}, {"TWICE", {}}}},
        {"the kept record of an identifier defined twice has its own fault",
         json::array({Level("FIRST", 3), Level("TWICE"), Level("TWICE", 1, 11)}),
         {{"FIRST", {}}, {"TWICE", {hoops}}}},
        {"a rule between the files: the first-time level's stars, after the reader's fault",
         json::array({Level("FIRST", 2, 11), Level("NEXT")}),
         {{"FIRST", {hoops, "stars: the first-time level has 2 stars; its cinematic stages 3"}},
          {"NEXT", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> faults;
        const LevelContent content = Read(c.levels, faults);
        ASSERT_EQ(content.Levels.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const LevelSettings& level = content.Levels[i];
            EXPECT_EQ(level.LevelID, c.kept[i].first);
            ASSERT_EQ(level.ContentFaults.size(), c.kept[i].second.size())
                << level.LevelID << ": " << ::testing::PrintToString(level.ContentFaults);
            for (size_t f = 0; f < level.ContentFaults.size(); ++f) {
                const std::string& line = level.ContentFaults[f];
                EXPECT_TRUE(line.starts_with("JSON/LevelSettings.json: level \"")) << line;
                EXPECT_TRUE(line.ends_with(c.kept[i].second[f])) << line;
                // The same line the content check reports.
                EXPECT_NE(std::find(faults.begin(), faults.end(), line), faults.end()) << line;
            }
        }
    }
}

} // namespace
} // namespace pz
