/*
 * Runs the content check over the shipped JSON and over altered copies of it, and compares its
 * return code and printed lines with what each alteration should give. The bulk is a table of
 * corruptions: a fixture copies the shipped files to a scratch folder, applies one change, runs
 * the check, then boots the game on the same folder, looks for the same lines in its log and
 * inspects what the game holds. The later tests run the check alone, some with options, on folders
 * they build themselves. Expected lines quote identifiers, positions and counts of the shipped
 * content, so an edit to that content can call for an edit here. The game keeps its state in
 * statics, so the fixture resets them on both sides of a case and points the streaming path back
 * at the shipped folder.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/settings/DataContent.h"
#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/data/ContentChecker.h"
#include "game/data/JsonDTO.h"
#include "game/data/TabSettingsData.h"
#include "game/flow/Gameflow.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/meta/ObjectiveDatabase.h"
#include "game/runtime/Bootstrap.h"
#include "tests/game/data/DataContentFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Points into the source tree. The tests only read from here; a change is made on a copy under the
// temporary folder, since writing here would alter the content itself.
const fs::path Shipped = fs::path(PAWZOLLA_SOURCE_DIR) / "content";
// Base names, without folder or extension, of the files copied to make a scratch content folder. A
// folder with just these seven passes the check, as the owner-walk test shows with its second
// walk, so Collector.json may be absent.
const char* const kFiles[] = {"ProgressionSettings", "LevelPackSettings", "LocationSettings", "LevelSettings",
                              "TabSettingsData",     "ObjectiveData",     "DailyRewardData"};

// The baseline for the tests below: they expect exact lines after a change, which holds only while
// the unchanged content gives none.
TEST(ContentCheckerTest, TheShippedContentPasses) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(Shipped.string(), out), 0) << out.str();
    // Compares the whole output, so a single extra line fails even with a return code of 0. The
    // counts are those of the shipped files: adding a level or a page means changing this text,
    // and a level also changes kShippedLevels.
    EXPECT_EQ(out.str(), "Content check passed: 100 levels, 13 packs, 3 locations, 6 customization pages, 30 "
                         "objectives, 8 daily rewards.\n");
}

// The shipped content as the game reads it: every raw level, first pass and loops, has a record
// and a location.
class ShippedContentTest : public DataContentFixture {};

// Walks the raw levels in play order through GameInstance, whose current level is static state:
// SetLevel chooses the index, and the two getters then answer for it.
TEST_F(ShippedContentTest, EveryRawLevelResolves) {
    Application::SetStreamingAssetsPath(Shipped.string());
    std::set<std::string> seen;
    // Raw indices start at 0. The checks inside are ASSERTs because the loop goes on to
    // dereference the current level; a null has to end the test there, with the raw index as its
    // message.
    for (int raw = 0; raw < 80; ++raw) {
        GameInstance::SetLevel(raw);
        ASSERT_NE(GameInstance::CurrentLevel(), nullptr) << raw;
        ASSERT_NE(GameInstance::CurrentLocation(), nullptr) << raw;
        seen.insert(GameInstance::CurrentLevel()->LevelID);
    }
    // The set folds repeated identifiers, so this notices a lookup that returns the same few
    // records for different indices. It is a lower bound, not the exact number, and leaves room
    // for content edits.
    EXPECT_GE(seen.size(), 20u);
    // A lookup can return something usable and still have logged a complaint on the way, so the
    // log is checked as well as the pointers.
    EXPECT_EQ(m_Log->Count(LogLevel::Error) + m_Log->Count(LogLevel::Warning), 0);
    // Goes back from raw level 79 to 0: the answer must depend on the index just set and not on
    // the levels visited before it.
    GameInstance::SetLevel(0);
    EXPECT_EQ(GameInstance::CurrentLevel()->LevelID, "FTUE");
}

// The chest and the progress gift give items of the pages the catalogue names for them, and
// neither hands out items that are sold for coins.
TEST_F(ShippedContentTest, ChestAndGiftPointAtTheirOwnRewardPages) {
    // The third argument is a throwaway vector. The temporary that owns it lives to the end of the
    // full expression, which covers the call. `pages` then owns the records that the pointers
    // below refer to.
    const auto pages = JsonDTO<TabSettingsData>::ParseCollection(
        *FileUtil::ReadAll((Shipped / "JSON" / "TabSettingsData.json").string()), "TabSettingsData.json",
        *std::make_unique<std::vector<std::string>>());
    // The settings come from code and the pages from JSON, so nothing but this test ties the
    // coordinates in the one to the records of the other.
    const auto settings = content::CreateGameSettings();
    // Settings hold a page's place as a Vector2, x the tab and y the page, and the casts bring
    // both back to whole numbers. The first active match wins, inactive pages are passed over, and
    // null means that the settings point at no usable page. The pointer refers into `pages`.
    const auto page = [&](const Vector2& at) -> const TabSettingsData* {
        for (const TabSettingsData& p : pages)
            if (p.active && p.tab == static_cast<int>(at.x) && p.page == static_cast<int>(at.y))
                return &p;
        // Reached when no active page has these coordinates; the ASSERTs below stop the test
        // before the null is dereferenced.
        return nullptr;
    };
    const TabSettingsData* chest = page(settings->Keys.CustomizationPage);
    const TabSettingsData* gift = page(settings->ProgressGift.CustomizationPage);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(chest->IsCoinPage());
    EXPECT_FALSE(gift->IsCoinPage());
    // The unlock condition is text, and the word in it is what links the page to its source. The
    // search is case-sensitive: "Chest" with a capital would not match.
    EXPECT_NE(chest->unlockCondition.find("chest"), std::string::npos) << chest->unlockCondition;
    EXPECT_NE(gift->unlockCondition.find("gift"), std::string::npos) << gift->unlockCondition;
}

// Returns a reference into `entries`, so the caller edits the record in place. Appending to the
// same array can move its elements and leaves such a reference dangling. A record without the key
// reads as an empty string and is passed over; with duplicates the first is returned.
json& Find(json& entries, const char* key, const std::string& id) {
    for (json& e : entries)
        if (e.value(key, std::string()) == id)
            return e;
    // Throws instead of returning null, so a case whose record has been renamed in the content
    // fails loudly and does not run on unchanged files.
    throw std::runtime_error("no record " + id);
}
// Level and Pack fix the name of the identifier field for their file; `e` is the whole "Entries"
// array in both.
json& Level(json& e, const std::string& id) {
    return Find(e, "LevelID", id);
}
json& Pack(json& e, const std::string& id) {
    return Find(e, "LevelPackID", id);
}

// What the booted game holds.
const LevelSettings* LoadedLevel(const std::string& id) {
    // A negative index means that the progression does not hold the level. That covers a record
    // left out of LevelSettings as well as a level whose pack was left out, so null here stands
    // for "cannot be played" and not just "not defined".
    const int raw = GameInstance::GetLevelIndex(id, false);
    return raw < 0 ? nullptr : GameInstance::GetLevelSettings(raw);
}
// Null means either that the game made no database or that the database has no such record. Cases
// that expect a record dereference the result directly.
const ObjectiveData* LoadedObjective(const std::string& id) {
    return ObjectiveDatabase::Instance() ? ObjectiveDatabase::Instance()->Get(id) : nullptr;
}
// Looks up by tab and page number, the pair that the check prints as "page 1.0" for tab 1, page 0.
// Null also covers a game without the database, as after a missing or malformed file.
const TabSettingsData* LoadedPage(int tab, int page) {
    return CustomizationDatabase::Instance() ? CustomizationDatabase::Instance()->GetTab(tab, page) : nullptr;
}
// The raw levels of the shipped progression, and of its LivingRoom pack.
constexpr int kShippedLevels = 100;
// Taken off the total when the LivingRoom pack is left out: 100 - 7 = 93 levels remain. Adding a
// level to that pack changes both constants.
constexpr int kLivingRoomLevels = 7;

// Counts up from raw level 0 until GetLevelId gives nothing, so it relies on the identifiers
// ending after the last raw level when the second argument is false. With no progression the first
// call already ends the loop and the count is 0.
int LoadedLevelCount() {
    int n = 0;
    while (GameInstance::GetLevelId(n, false))
        ++n;
    return n;
}

// One corruption of the shipped content: the lines `pawzolla content check` prints for it (each
// the whole of one line but for the tail that follows), and what the booted game holds.
struct RuleCase {
    // Serves three purposes: the parameter's name in the test list, its printed form and part of
    // the scratch folder's name. It must therefore be unique in the table and hold only letters
    // and digits, as GoogleTest asks of parameter names.
    const char* name;
    const char* file; // JSON/<file>.json; null: the change writes the files itself
    // Gets the file's "Entries" array by reference and may edit or replace it; the result is
    // written back. Null in the cases that remove the file or replace its text, where it is not
    // called.
    std::function<void(json& entries)> change;
    // One entry for each line the check prints: the number must match exactly, the order is not
    // compared. Each entry is matched as the start of a line, so text that is awkward to pin can
    // be cut off, as in StarOutsideTheRoom, which stops at "(500, ".
    std::vector<std::string> lines;
    // Runs after the boot, with the game still up, and holds the case's own expectations. Null
    // where the game's data is not looked at, as in the cases for unknown names.
    std::function<void()> loaded;
    // Only null means "not used". An empty string is a real value: TabsEmptyFile passes one to
    // leave a file of zero bytes.
    const char* text = nullptr; // replaces the file's text instead of `change`
    // Looked at before `text` and `change`, so those two have no effect when it is set.
    bool remove = false;        // removes the file
};

// A customization file nested 200 deep.
const char* DeepText() {
    // RuleCase keeps only a pointer, so the characters must outlive the table; a static string
    // does. With the outer object the text is 201 levels deep, well past the 64 that the expected
    // line names.
    static const std::string text = "{\"Entries\": " + std::string(200, '[') + std::string(200, ']') + "}";
    return text.c_str();
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in RuleCase's
// namespace. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the table in the field order of RuleCase; trailing fields left out keep their defaults.
// Each case starts from a fresh copy of the content, so cases do not build on one another. Changes
// that index a record, such as e[4], depend on the order of records in the shipped file.
std::vector<RuleCase> Cases() {
    // A placement with nothing but a location, here (2.0, 0.5). That is enough for a valid star,
    // so ElevenStars gets one line about the number of stars and none about the added star itself.
    const json star = {{"location", {{"x", 2.0}, {"y", 0.5}}}};
    // L and the strings like it are the line starts that cases share, one for each file. G goes on
    // to the field name, because a progression line names its record by position and not by an
    // identifier.
    const std::string L = "JSON/LevelSettings.json: ";
    const std::string P = "JSON/LevelPackSettings.json: ";
    const std::string G = "JSON/ProgressionSettings.json: record 0: levelPackIDs: ";
    const std::string T = "JSON/TabSettingsData.json: ";
    const std::string D = "JSON/DailyRewardData.json: ";
    // Runs after the boot, when the database exists; null if there is no database or no record for
    // that day. The cases capture it by value because their functions run long after Cases() has
    // returned.
    const auto day = [](int d) -> const DailyRewardData* {
        const DailyRewardDatabase* database = DailyRewardDatabase::Instance();
        const DailyReward* reward = database ? database->FindDay(d) : nullptr;
        return reward ? &reward->Data : nullptr;
    };
    const std::string O = "JSON/LocationSettings.json: ";
    const std::string J = "JSON/ObjectiveData.json: ";
    return {
        // The progression.
        {"PackMissing",
         "ProgressionSettings",
         [](json& e) { e[0]["levelPackIDs"].push_back("Attic"); },
         {G + "pack \"Attic\" is not in JSON/LevelPackSettings.json; it is dropped"},
         [] { EXPECT_EQ(LoadedLevelCount(), kShippedLevels); }},
        {"OnePack",
         "ProgressionSettings",
         [](json& e) { e[0]["levelPackIDs"] = {"Tutorial"}; },
         {G + "lists 1 pack(s); a game that loops after its last level needs at least two"},
         [] { EXPECT_EQ(LoadedLevelCount(), 5); }},
        {"NoProgression",
         "ProgressionSettings",
         [](json& e) { e = json::array(); },
         {"JSON/ProgressionSettings.json: no progression record; no level can be played"},
         [] { EXPECT_EQ(LoadedLevelCount(), 0); }},
        {"ProgressionMissing",
         "ProgressionSettings",
         nullptr,
         {"JSON/ProgressionSettings.json: cannot read ",
          "JSON/ProgressionSettings.json: no progression record; no level can be played"},
         nullptr,
         nullptr,
         true},
        {"ProgressionNotJson",
         "ProgressionSettings",
         nullptr,
         {"JSON/ProgressionSettings.json: malformed JSON, no records read: ",
          "JSON/ProgressionSettings.json: no progression record; no level can be played"},
         nullptr,
         "levelPackIDs: Tutorial"},
        {"PackListedTwice",
         "ProgressionSettings",
         [](json& e) { e[0]["levelPackIDs"].push_back("Kitchen"); },
         {G + "pack \"Kitchen\" is listed more than once; the later listing is dropped"},
         [] { EXPECT_EQ(LoadedLevelCount(), kShippedLevels); }},
        // The packs.
        {"LoopingPacksEmpty",
         "LevelPackSettings",
         [](json& e) {
             // Starts at 1 to spare the first pack, which does not loop. Its five levels are what
             // the game still holds afterwards.
             for (size_t i = 1; i < e.size(); ++i)
                 e[i]["levels"] = json::array();
         },
         {G + "the looping packs (all but the first) hold no levels"},
         [] { EXPECT_EQ(LoadedLevelCount(), 5); }},
        {"PackLevelMissing",
         "LevelPackSettings",
         [](json& e) { Pack(e, "Kitchen")["levels"].push_back("K99"); },
         {P + "pack \"Kitchen\": levels: level \"K99\" is not in JSON/LevelSettings.json; the pack skips it"},
         [] { EXPECT_EQ(LoadedLevelCount(), kShippedLevels); }},
        {"PackLocationMissing",
         "LevelPackSettings",
         [](json& e) { Pack(e, "LivingRoom")["location"] = "Garage"; },
         {P + "pack \"LivingRoom\": location: \"Garage\" is not in JSON/LocationSettings.json; the pack is "
              "left out",
          G + "pack \"LivingRoom\" is not in JSON/LevelPackSettings.json; it is dropped"},
         [] {
             // One wrong location costs a whole pack: the pack is left out, the progression then
             // names a pack that no longer exists, and 100 - 7 = 93 levels remain. That is why
             // this case expects two lines.
             EXPECT_EQ(LoadedLevelCount(), kShippedLevels - kLivingRoomLevels);
             // L01 is still a sound record in LevelSettings; it is out of reach because its pack
             // is gone.
             EXPECT_EQ(LoadedLevel("L01"), nullptr);
         }},
        {"LevelInTwoPacks",
         "LevelPackSettings",
         [](json& e) { Pack(e, "Kitchen")["levels"].push_back("T02"); },
         {P + "pack \"Kitchen\": levels: level \"T02\" is already in pack \"Tutorial\"; it is dropped here"},
         [] {
             // The total stays at 100 because only the second listing is dropped. Had both
             // counted, it would be 101.
             EXPECT_EQ(LoadedLevelCount(), kShippedLevels);
             // Index 1 is the second place in Tutorial, so the earlier pack keeps the level and
             // the indices of later levels do not shift.
             EXPECT_EQ(GameInstance::GetLevelIndex("T02"), 1);
         }},
        {"PackDefinedTwice",
         "LevelPackSettings",
         [](json& e) { e.push_back(e[1]); },
         {P + "pack \"Kitchen\": LevelPackID: defined more than once; the first one is used"},
         [] { EXPECT_EQ(LoadedLevelCount(), kShippedLevels); }},
        // Names are checked against the designers' guide; the game reports them where it uses them.
        {"UnknownOwner",
         "LocationSettings",
         [](json& e) { e[0]["owner"] = "Burglar"; },
         {O + "location \"Kitchen\": owner: unknown owner \"Burglar\" (not listed in the designers' guide)"},
         nullptr},
        {"UnknownRoom",
         "LocationSettings",
         [](json& e) { e[1]["room"] = "livingroom"; },
         {O + "location \"LivingRoom\": room: unknown room \"livingroom\""},
         nullptr},
        {"UnknownPalette",
         "LocationSettings",
         [](json& e) { e[2]["palettes"][0] = "AtticPalette"; },
         {O + "location \"Study\": palettes[0]: unknown palette \"AtticPalette\""},
         nullptr},
        {"UnknownProp",
         "LevelSettings",
         [](json& e) { Level(e, "K03")["props"][1] = "Teapot"; },
         {L + "level \"K03\": props[1]: unknown prop \"Teapot\" (not listed in the designers' guide)"},
         nullptr},
        {"UnknownBoss",
         "LevelSettings",
         [](json& e) { Level(e, "K07")["bossID"] = "Dragon"; },
         {L + "level \"K07\": bossID: unknown boss \"Dragon\""},
         nullptr},
        // Levels.
        {"ElevenStars",
         "LevelSettings",
         [star](json& e) { Level(e, "S04")["stars"].push_back(star); },
         {L + "level \"S04\": stars: 11 stars; a level holds at most 10, the rest are left out"},
         [] { EXPECT_EQ(LoadedLevel("S04")->stars.size(), 10u); }},
        // Hoops and barriers are bodies that meet each other: 500 hoops never finished a level.
        {"FiveHundredHoops",
         "LevelSettings",
         [](json& e) {
             // A reference to the inner array, which stays valid while the loop appends to it. The
             // loop fills up to a fixed size, so the expected 500 does not depend on how many
             // hoops the level ships with.
             json& hoops = Level(e, "K05")["casketballHoops"];
             while (hoops.size() < 500)
                 hoops.push_back(hoops[0]);
         },
         {L + "level \"K05\": casketballHoops: 500 hoops; a level holds at most 10, the rest are left out"},
         [] { EXPECT_EQ(LoadedLevel("K05")->casketballHoops.size(), 10u); }},
        {"FiveThousandBarriers",
         "LevelSettings",
         [](json& e) {
             // As with the hoops, the surplus gives one line in all, with the total in it, and not
             // one line for each of the 4,980 barriers left out.
             json& barriers = Level(e, "K03")["barriers"];
             while (barriers.size() < 5000)
                 barriers.push_back(barriers[0]);
         },
         {L + "level \"K03\": barriers: 5000 barriers; a level holds at most 20, the rest are left out"},
         [] { EXPECT_EQ(LoadedLevel("K03")->barriers.size(), 20u); }},
        {"FirstTimeTwoStars",
         "LevelSettings",
         [](json& e) { Level(e, "FTUE")["stars"].erase(size_t{0}); },
         {L + "level \"FTUE\": stars: the first-time level has 2 stars; its cinematic stages 3"},
         nullptr},
        {"LevelDefinedTwice",
         "LevelSettings",
         [](json& e) {
             // The copy goes to the end and only the copy is altered, so a timer of 33 proves that
             // the later record was loaded. Levels differ here from packs, pages, daily rewards
             // and objectives, where the expected lines say that the first one is used.
             e.push_back(Level(e, "T04"));
             e.back()["timer"] = 33;
         },
         {L + "level \"T04\": LevelID: defined more than once; the last one is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T04")->timer, 33.0f); }},
        {"TimerNotANumber",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["timer"] = "long"; },
         {L + "level \"T02\": timer: expected a number, not a string; the record is left out",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in JSON/LevelSettings.json; the pack skips "
              "it"},
         [] {
             // A value of the wrong type costs the whole record, unlike a number out of range,
             // which is replaced and leaves the level in play.
             EXPECT_EQ(LoadedLevel("T02"), nullptr);
             // 100 - 1 = 99: the pack skips the one level and keeps its others.
             EXPECT_EQ(LoadedLevelCount(), kShippedLevels - 1);
         }},
        {"TimerBetweenZeroAndOne",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["timer"] = 0.5; },
         {L + "level \"T02\": timer: 0.5 is below 1; 60 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T02")->timer, 60.0f); }},
        {"TimerNegative",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["timer"] = -5; },
         {L + "level \"T02\": timer: -5 is below 1; 60 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T02")->timer, 60.0f); }},
        {"TimerHuge",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["timer"] = 1e9; },
         {L + "level \"T02\": timer: 1000000000.0 is above 600; 600 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T02")->timer, 600.0f); }},
        {"TimerBeyondAFloat",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["timer"] = 1e308; },
         {L + "level \"T02\": timer: 1e+308 is above 600; 600 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T02")->timer, 600.0f); }},
        {"TimerMissing",
         "LevelSettings",
         [](json& e) { Level(e, "T02").erase("timer"); },
         {L + "level \"T02\": timer: missing; 60 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("T02")->timer, 60.0f); }},
        {"RewardNegative",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["baseReward"] = -30; },
         {L + "level \"T02\": baseReward: -30 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->baseReward, 0); }},
        {"RewardFraction",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["baseReward"] = 30.5; },
         {L + "level \"T02\": baseReward: 30.5 is not a whole number; 30 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->baseReward, 30); }},
        {"RewardPast32Bits",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["baseReward"] = 2147483648LL; },
         {L + "level \"T02\": baseReward: 2147483648 is above 100000; 100000 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->baseReward, 100000); }},
        {"RewardPast64Bits",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["baseReward"] = 18446744073709551616.0; },
         {L + "level \"T02\": baseReward: 1.8446744073709552e+19 is above 100000; 100000 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->baseReward, 100000); }},
        {"StarBonusNegative",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["starBonus"][1] = -10; },
         {L + "level \"T02\": starBonus[1]: -10 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->starBonus.at(1), 0); }},
        {"BossHPHuge",
         "LevelSettings",
         [](json& e) { Level(e, "K07")["bossHP"] = 1e12; },
         {L + "level \"K07\": bossHP: 1000000000000.0 is above 1000; 1000 is used"},
         [] { EXPECT_EQ(LoadedLevel("K07")->bossHP, 1000); }},
        {"BossHPZero",
         "LevelSettings",
         [](json& e) { Level(e, "K07")["bossHP"] = 0; },
         {L + "level \"K07\": bossHP: 0 on a boss level; 1 is used"},
         [] { EXPECT_EQ(LoadedLevel("K07")->bossHP, 1); }},
        {"TargetHuge",
         "LevelSettings",
         [](json& e) { Level(e, "K05")["CatsketBallTarget"] = 1e9; },
         {L + "level \"K05\": CatsketBallTarget: 1000000000.0 is above 10; 10 is used"},
         [] { EXPECT_EQ(LoadedLevel("K05")->CatsketBallTarget, 10); }},
        // The designed difficulty: a share of attempts, 0 to 100, and a band of 1 to 100 points.
        {"DifficultyNegative",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["targetDifficulty"] = -5; },
         {L + "level \"T02\": targetDifficulty: -5 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->targetDifficulty, 0); }},
        {"DifficultyAboveAHundred",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["targetDifficulty"] = 180; },
         {L + "level \"T02\": targetDifficulty: 180 is above 100; 100 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->targetDifficulty, 100); }},
        {"DifficultyFraction",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["targetDifficulty"] = 72.5; },
         {L + "level \"T02\": targetDifficulty: 72.5 is not a whole number; 72 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->targetDifficulty, 72); }},
        {"DifficultyNotANumber",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["targetDifficulty"] = "hard"; },
         {L + "level \"T02\": targetDifficulty: expected a number, not a string; the record is left out",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in JSON/LevelSettings.json; the pack skips "
              "it"},
         [] { EXPECT_EQ(LoadedLevel("T02"), nullptr); }},
        // A NaN has no JSON spelling: a tool that writes one writes null.
        {"DifficultyNaN",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["targetDifficulty"] = std::nan(""); },
         {L + "level \"T02\": targetDifficulty: expected a number, not null; the record is left out",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in JSON/LevelSettings.json; the pack skips "
              "it"},
         [] { EXPECT_EQ(LoadedLevel("T02"), nullptr); }},
        {"BandZero",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["difficultyBand"] = 0; },
         {L + "level \"T02\": difficultyBand: 0 is below 1; 1 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->difficultyBand, 1); }},
        {"BandHuge",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["difficultyBand"] = 1e9; },
         {L + "level \"T02\": difficultyBand: 1000000000.0 is above 100; 100 is used"},
         [] { EXPECT_EQ(LoadedLevel("T02")->difficultyBand, 100); }},
        {"StarDelayNegative",
         "LevelSettings",
         [](json& e) { Level(e, "T04")["starSpawnDelay"] = -1; },
         {L + "level \"T04\": starSpawnDelay: -1 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedLevel("T04")->starSpawnDelay, 0.0f); }},
        {"NoStars",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["stars"] = json::array(); },
         {L + "level \"T02\": stars: an ordinary level needs at least one star; the record is left out",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in JSON/LevelSettings.json; the pack skips "
              "it"},
         [] { EXPECT_EQ(LoadedLevel("T02"), nullptr); }},
        {"NoProps",
         "LevelSettings",
         [](json& e) { Level(e, "T03")["props"] = json::array(); },
         {L + "level \"T03\": props: an empty list; the level's single prop is used instead"},
         [] { EXPECT_TRUE(LoadedLevel("T03")->props.empty()); }},
        {"StarWithoutLocation",
         "LevelSettings",
         [](json& e) { Level(e, "K01")["stars"][0].erase("location"); },
         {L + "level \"K01\": stars[0].location: missing; the placement is left out"},
         [] { EXPECT_EQ(LoadedLevel("K01")->stars.size(), 3u); }},
        {"StarOutsideTheRoom",
         "LevelSettings",
         [](json& e) { Level(e, "K01")["stars"][1]["location"]["x"] = 500; },
         {L + "level \"K01\": stars[1].location: (500, "},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("K01")->stars.at(1).location.x, 4.0f); }},
        {"StarLocationBeyondAFloat",
         "LevelSettings",
         [](json& e) { Level(e, "K01")["stars"][1]["location"]["y"] = 1e39; },
         {L + "level \"K01\": stars[1].location.y: 1e+39 is out of range for a number; the record is left "
              "out",
          P + "pack \"Kitchen\": levels: level \"K01\" is not in JSON/LevelSettings.json; the pack skips it"},
         [] { EXPECT_EQ(LoadedLevel("K01"), nullptr); }},
        {"StarCycleZero",
         "LevelSettings",
         [](json& e) { Level(e, "K02")["stars"][0]["cycleDuration"] = 0; },
         {L + "level \"K02\": stars[0].cycleDuration: 0 while the object has a movement; it does not move"},
         [] { EXPECT_EQ(LoadedLevel("K02")->stars.at(0).movement, Vector2(0.0f)); }},
        {"BarrierCycleZero",
         "LevelSettings",
         [](json& e) { Level(e, "L01")["barriers"][1]["cycleDuration"] = 0; },
         {L +
          "level \"L01\": barriers[1].cycleDuration: 0 while the object has a movement; it does not move"},
         [] { EXPECT_EQ(LoadedLevel("L01")->barriers.at(1).movement, Vector3(0.0f)); }},
        {"BarrierNegativeSize",
         "LevelSettings",
         [](json& e) { Level(e, "K03")["barriers"][0]["dimensions"]["y"] = -0.7; },
         {L +
          "level \"K03\": barriers[0].dimensions: (0.12, -0.7, 1.4) has a size of 0 or less; the barrier is "
          "left out"},
         [] { EXPECT_TRUE(LoadedLevel("K03")->barriers.empty()); }},
        {"GridWidthHuge",
         "LevelSettings",
         [](json& e) { Level(e, "K04")["coinRush"][0]["width"] = 1e8; },
         {L + "level \"K04\": coinRush[0].width: 100000000.0 is above 40; 40 is used"},
         [] { EXPECT_EQ(LoadedLevel("K04")->coinRush.at(0).width, 40); }},
        {"GridHeightNegative",
         "LevelSettings",
         [](json& e) { Level(e, "K04")["coinRush"][0]["height"] = -3; },
         {L + "level \"K04\": coinRush[0].height: -3 is below 1; 1 is used"},
         [] { EXPECT_EQ(LoadedLevel("K04")->coinRush.at(0).height, 1); }},
        {"GridSpacingZero",
         "LevelSettings",
         [](json& e) { Level(e, "L05")["coinRush"][1]["spacing"] = 0; },
         {L + "level \"L05\": coinRush[1].spacing: 0 is below 0.05; 0.05 is used"},
         [] { EXPECT_FLOAT_EQ(LoadedLevel("L05")->coinRush.at(1).spacing, 0.05f); }},
        {"BagAmountNegative",
         "LevelSettings",
         [](json& e) { Level(e, "K04")["coinRush"][0]["floatingCoinBags"][1]["amount"] = -8; },
         {L + "level \"K04\": coinRush[0].floatingCoinBags[1].amount: -8 is below 1; 1 is used"},
         [] { EXPECT_EQ(LoadedLevel("K04")->coinRush.at(0).floatingCoinBags.at(1).amount, 1); }},
        {"StaticBagValueHuge",
         "LevelSettings",
         [](json& e) { Level(e, "K04")["coinRush"][0]["staticCoinBags"][0]["z"] = 5e9; },
         {L + "level \"K04\": coinRush[0].staticCoinBags[0].z: 5000000000.0 is out of range for a whole "
              "number; "
              "the record is left out",
          P + "pack \"Kitchen\": levels: level \"K04\" is not in JSON/LevelSettings.json; the pack skips it"},
         [] { EXPECT_EQ(LoadedLevel("K04"), nullptr); }},
        {"LevelWithoutID",
         "LevelSettings",
         [](json& e) { Level(e, "T02")["LevelID"] = ""; },
         {L + "record 1: LevelID: a level needs an identifier; the record is left out",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in JSON/LevelSettings.json; the pack skips "
              "it"},
         [] { EXPECT_EQ(LoadedLevel("T02"), nullptr); }},
        // The daily-reward ladder: a faulty card is left out or mended, the others load.
        {"DailyDayMissing",
         "DailyRewardData",
         [](json& e) { e[4].erase("day"); },
         {D + "record \"Day4\": required field \"day\" is missing; the record is left out",
          D + "day 4: day: no record; its card shows nothing"},
         [day] {
             // The ladder begins at day 0, so e[4] is the record for day 4. Leaving it out empties
             // that one card, which accounts for the second expected line.
             EXPECT_EQ(day(4), nullptr);
             // The neighbour is still found under its own number: days are looked up by their
             // field, so the gap does not shift later ones.
             ASSERT_NE(day(5), nullptr);
         }},
        {"DailyCoinsMissing",
         "DailyRewardData",
         [](json& e) { e[2]["coins"].erase("x"); },
         {D + "record \"Day2\": coins: required field \"x\" is missing; the record is left out",
          D + "day 2: day: no record; its card shows nothing"},
         [day] { EXPECT_EQ(day(2), nullptr); }},
        {"DailyCoinsNegative",
         "DailyRewardData",
         [](json& e) { e[1]["coins"]["x"] = -5; },
         {D + "record \"Day1\": coins.x: -5 is below 0; 0 is used"},
         [day] { EXPECT_EQ(DailyRewardDatabase::Coins(*day(1), 0), 0); }},
        {"DailyCoinsHuge",
         "DailyRewardData",
         [](json& e) { e[6]["coins"]["y"] = 1000000000; },
         {D + "record \"Day6\": coins.y: 1000000000 is above 1e+06; 1e+06 is used"},
         [day] { EXPECT_EQ(DailyRewardDatabase::Coins(*day(6), 1000000), 1000000); }},
        {"DailyMostBelowFirst",
         "DailyRewardData",
         [](json& e) { e[5]["coins"].erase("y"); },
         {D + "record \"Day5\": coins.y: the most coins 0 is below the first cycle's 300; 300 is used"},
         [day] { EXPECT_EQ(DailyRewardDatabase::Coins(*day(5), 0), 300); }},
        {"DailyIdTwice",
         "DailyRewardData",
         [](json& e) { e[5]["id"] = "Day4"; },
         {D + "record \"Day4\": id: defined more than once; the first one is used",
          D + "day 5: day: no record; its card shows nothing"},
         [day] {
             // The renamed record is dropped whole on its repeated identifier, although no other
             // record gives day 5; the card for that day stays empty.
             EXPECT_EQ(day(5), nullptr);
             EXPECT_EQ(day(4)->id, "Day4");
         }},
        {"DailyDayTwice",
         "DailyRewardData",
         [](json& e) { e[6]["day"] = 5; },
         {D + "record \"Day6\": day: day 5 is already given by \"Day5\"; the first one is used",
          D + "day 6: day: no record; its card shows nothing"},
         [day] { EXPECT_EQ(day(5)->id, "Day5"); }},
        {"DailyDayOutsideTheWeek",
         "DailyRewardData",
         [](json& e) { e[6]["day"] = 9; },
         {D + "record \"Day6\": day: 9 is not a day of the ladder (0 to 7); the record is left out",
          D + "day 6: day: no record; its card shows nothing"},
         [day] { EXPECT_EQ(day(6), nullptr); }},
        {"DailyUnknownKind",
         "DailyRewardData",
         [](json& e) { e[3]["unlockItems"][0]["x"] = 7; },
         {D + "record \"Day3\": unlockItems[0].x: 7 is not a kind of item (0 skin, 1 hat, 2 dance); cycle 0 "
              "pays coins instead"},
         [day] {
             // Kind 7 does not exist, so cycle 0 has no item and falls back to coins.
             EXPECT_FALSE(day(3)->HasItem(0));
             // The refused entry keeps its place in the list. Positions in unlockItems are cycle
             // numbers, so erasing it would move a later cycle's item forward.
             EXPECT_EQ(day(3)->unlockItems.size(), 1u);
         }},
        {"DailyNotJson",
         "DailyRewardData",
         nullptr,
         {D + "malformed JSON, no records read: "},
         [day] { EXPECT_EQ(day(0), nullptr); },
         "day 0: 50 coins"},
        // Customization pages.
        {"TabsMissing",
         "TabSettingsData",
         nullptr,
         {T + "cannot read "},
         [] { EXPECT_EQ(LoadedPage(0, 0), nullptr); },
         nullptr,
         true},
        {"TabsEmptyFile",
         "TabSettingsData",
         nullptr,
         {T + "malformed JSON, no records read: "},
         [] { EXPECT_EQ(LoadedPage(0, 0), nullptr); },
         ""},
        {"TabsNotJson",
         "TabSettingsData",
         nullptr,
         {T + "malformed JSON, no records read: "},
         [] { EXPECT_EQ(LoadedPage(0, 0), nullptr); },
         "tab 0, page 0: 9 skins"},
        // Nesting past the reader's bound is refused before it is parsed (it cost 75 bytes of
        // memory a byte).
        {"TabsNestedTooDeep",
         "TabSettingsData",
         nullptr,
         {T + "malformed JSON, no records read: nested deeper than 64 levels"},
         [] { EXPECT_EQ(LoadedPage(0, 0), nullptr); },
         DeepText()},
        // A number beyond a double is refused by the JSON library itself; the file is skipped,
        // not the game stopped.
        {"TabsNumberBeyondADouble",
         "TabSettingsData",
         nullptr,
         {T + "malformed JSON, no records read: "},
         [] { EXPECT_EQ(LoadedPage(0, 0), nullptr); },
         R"({"Entries": [{"count": 1e400}]})"},
        {"TabsNoPages",
         "TabSettingsData",
         [](json& e) { e = json::array(); },
         {T + "tab 0: page: no active page 0; the tab shows no items",
          T + "tab 1: page: no active page 0; the tab shows no items",
          T + "tab 2: page: no active page 0; the tab shows no items"},
         [] { EXPECT_EQ(LoadedPage(1, 0), nullptr); }},
        {"TabCountHuge",
         "TabSettingsData",
         [](json& e) { e[0]["count"] = 1e9; },
         {T + "page 0.0: count: 1000000000.0 is above 100; 100 is used"},
         [] { EXPECT_EQ(LoadedPage(0, 0)->count, 100); }},
        {"TabCountNegative",
         "TabSettingsData",
         [](json& e) { e[2]["count"] = -3; },
         {T + "page 1.0: count: -3 is below 1; 1 is used"},
         [] { EXPECT_EQ(LoadedPage(1, 0)->count, 1); }},
        {"TabFreeUnlocksPastItems",
         "TabSettingsData",
         [](json& e) { e[0]["freeUnlocks"] = 12; },
         {T + "page 0.0: freeUnlocks: 12 is more than the page's 9 items; 9 is used"},
         [] { EXPECT_EQ(LoadedPage(0, 0)->freeUnlocks, 9); }},
        {"TabCostPast32Bits",
         "TabSettingsData",
         [](json& e) { e[4]["baseCost"] = 4294967296LL; },
         {T + "page 2.0: baseCost: 4294967296 is above 1e+06; 1e+06 is used"},
         [] { EXPECT_EQ(LoadedPage(2, 0)->baseCost, 1000000); }},
        {"TabCostStepNegative",
         "TabSettingsData",
         [](json& e) { e[0]["costIncrease"] = -250; },
         {T + "page 0.0: costIncrease: -250 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedPage(0, 0)->costIncrease, 0); }},
        {"TabUnknown",
         "TabSettingsData",
         [](json& e) { e[1]["tab"] = 7; },
         {T + "page 7.1: tab: 7 is not a tab (0 to 2); the record is left out"},
         [] { EXPECT_EQ(LoadedPage(0, 1), nullptr); }},
        {"TabPageTwice",
         "TabSettingsData",
         [](json& e) {
             // Appends a second page 1.1 and then alters only the copy. The loaded count of 6 is
             // the first record's; a count of 2 would mean that the later one had won.
             e.push_back(e[3]);
             e.back()["count"] = 2;
         },
         {T + "page 1.1: page: defined more than once; the first one is used"},
         [] { EXPECT_EQ(LoadedPage(1, 1)->count, 6); }},
        // The objectives.
        {"ObjectiveFieldMissing",
         "ObjectiveData",
         [](json& e) { Find(e, "id", "BreakObjects").erase("reward"); },
         {J + "record \"BreakObjects\": reward: missing; the record is left out",
          J + "objective \"BreakObjects\": not defined; the game reports progress on it, which is lost"},
         [] {
             // A missing reward leaves the objective out. The game still reports progress under
             // that identifier, hence the second expected line.
             EXPECT_EQ(LoadedObjective("BreakObjects"), nullptr);
             // Another objective from the same file shows that one bad record does not take the
             // rest with it.
             EXPECT_NE(LoadedObjective("JabObjects"), nullptr);
         }},
        {"ObjectiveCategoryUnknown",
         "ObjectiveData",
         [](json& e) { Find(e, "id", "CollectKeys")["category"] = "Luck"; },
         {J + "record \"CollectKeys\": category: unknown category \"Luck\" (Progression, Skill or "
              "Deliberation); the record is left out"},
         [] { EXPECT_EQ(LoadedObjective("CollectKeys"), nullptr); }},
        // A value is echoed cut short: one line held all 100,000 characters of it (2,000 here
        // keep the case quick).
        {"ObjectiveCategoryHuge",
         "ObjectiveData",
         [](json& e) { Find(e, "id", "CollectKeys")["category"] = std::string(2000, 'L'); },
         {J + "record \"CollectKeys\": category: unknown category \"" + std::string(80, 'L') +
          "...(1920 more bytes)\" (Progression, Skill or Deliberation); the record is left out"},
         [] { EXPECT_EQ(LoadedObjective("CollectKeys"), nullptr); }},
        {"LevelIDHuge",
         "LevelSettings",
         [](json& e) {
             // Renaming the level also breaks the pack's listing of "T02", which gives the second
             // expected line.
             Level(e, "T02")["LevelID"] = std::string(2000, 'T');
             // The record must now be looked up by its new identifier. The bad timer is there to
             // make the check print a line with that identifier in it: 2000 characters are cut to
             // the first 80, and 2000 - 80 = 1920 are reported as left over.
             Level(e, std::string(2000, 'T'))["timer"] = -5;
         },
         {L + "level \"" + std::string(80, 'T') + "...(1920 more bytes)\": timer: -5 is below 1; 60 is used",
          P + "pack \"Tutorial\": levels: level \"T02\" is not in"},
         nullptr},
        {"ObjectiveRewardNegative",
         "ObjectiveData",
         [](json& e) { Find(e, "id", "JabObjects")["reward"] = -50; },
         {J + "record \"JabObjects\": reward: -50 is below 0; 0 is used"},
         [] { EXPECT_EQ(LoadedObjective("JabObjects")->reward, 0); }},
        {"ObjectiveAmountsHuge",
         "ObjectiveData",
         [](json& e) {
             // Two bad amounts in one record: each gets a line of its own, and the record is kept
             // with both cut to 100000.
             json& o = Find(e, "id", "EarnStars");
             o["reward"] = 1e12;
             o["values"][0]["y"] = 1e30;
         },
         {J + "record \"EarnStars\": reward: 1000000000000.0 is above 100000; 100000 is used",
          J + "record \"EarnStars\": values[0].y: 1e+30 is above 100000; 100000 is used"},
         [] {
             EXPECT_EQ(LoadedObjective("EarnStars")->reward, 100000);
             // An exact comparison works on this float because 100000 is a whole number that a
             // float represents exactly.
             EXPECT_EQ(LoadedObjective("EarnStars")->values[0].y, 1.0e5f);
         }},
        {"ObjectiveTargetNegative",
         "ObjectiveData",
         [](json& e) { Find(e, "id", "BeatLevels")["values"][0]["x"] = -3; },
         {J + "record \"BeatLevels\": values[0].x: -3 is below 0.01; 0.01 is used"},
         [] { EXPECT_EQ(LoadedObjective("BeatLevels")->values[0].x, 0.01f); }},
        {"ObjectiveTwice",
         "ObjectiveData",
         [](json& e) {
             // A copy by value and not a reference, so the change below leaves the first record
             // alone and the append cannot invalidate what it is appending.
             json copy = Find(e, "id", "JabObjects");
             // 5000 against the first record's 50 shows which of the two was loaded.
             copy["reward"] = 5000;
             e.push_back(copy);
         },
         {J + "record \"JabObjects\": id: defined more than once; the first one is used"},
         [] { EXPECT_EQ(LoadedObjective("JabObjects")->reward, 50); }},
    };
}

// Each corruption is reported by the check and handled by the game's loader the same way: the
// loader logs the same line, the game boots to the front end, and holds the record left out or
// the value changed as the line says.
class ContentRuleTest : public EngineFixture, public ::testing::WithParamInterface<RuleCase> {
protected:
    // Builds the case's own content folder: all the shipped files, still unchanged, since Corrupt
    // runs in the test body. The statics are reset last, so the boot does not start from what an
    // earlier test left behind.
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() / ("rules-" + std::string(GetParam().name));
        // Clears what an interrupted run may have left; copy_file reports an error when its target
        // already exists.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "JSON");
        // Becomes the game's persistent data folder in the test. It starts empty, so no earlier
        // save or preference takes part in the boot.
        fs::create_directories(m_Dir / "data");
        for (const char* name : kFiles)
            fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"), File(name));
        ResetStatics();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetStatics();
        // The streaming path is static and outlives the case. It goes back to the shipped folder
        // before the scratch folder is deleted, or a later test that does not set it would read
        // from a path that is gone.
        Application::SetStreamingAssetsPath(Shipped.string());
        fs::remove_all(m_Dir);
    }
    // These live outside the engine fixture and keep their values from one test to the next. Game
    // state that a boot leaves in a static belongs in this list, or cases start to depend on their
    // order.
    static void ResetStatics() {
        Gameflow::ResetForTests();
        GameInstance::ResetForTests();
        MainThreadRunner::ResetForTests();
        PlayerData::SetInstance(nullptr);
    }
    fs::path File(const std::string& name) const { return m_Dir / "JSON" / (name + ".json"); }

    // Applies one of three changes, tried in this order: remove the file, replace its text, or
    // edit its records. The last goes through a JSON parse and dump, so text that is not valid
    // JSON can only be written by way of `text`.
    void Corrupt(const RuleCase& c) {
        if (c.remove) {
            fs::remove(File(c.file));
        } else if (c.text) {
            // The temporary stream is flushed and closed at the end of the statement, so the file
            // is complete before the check opens it. Opening with trunc empties the file even when
            // the text is "".
            std::ofstream(File(c.file), std::ios::trunc) << c.text;
        } else {
            json root = json::parse(std::ifstream(File(c.file)));
            // The array is passed by reference and still belongs to `root`, so the dump below
            // picks up the change, also when a case assigns a whole new array.
            c.change(root["Entries"]);
            // The dump settles how a number is spelled in the file. A change to 1e9 is stored as a
            // double and written as 1000000000.0, the form that the expected lines quote.
            std::ofstream(File(c.file), std::ios::trunc) << root.dump(2);
        }
    }

    // Root of the case's scratch content, with JSON/ for the content and data/ for what the game
    // saves.
    fs::path m_Dir;
};

// Works in two halves on one corrupted folder. The check runs first and its lines are compared
// with the table; then the game boots, and the lines just printed are looked up in its log. The
// table thus pins the wording once and the log is held to the same text.
TEST_P(ContentRuleTest, TheCheckAndTheLoaderAgree) {
    const RuleCase& c = GetParam();
    Corrupt(c);

    std::ostringstream out;
    // The return code is 1 whether one line or several are printed; compare 0 for content that
    // passes.
    EXPECT_EQ(RunContentCheck(m_Dir.string(), out), 1);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // The exact number matters as much as the text: a fault reported twice, or a side effect that
    // the table does not list, fails here even though every expected start is found below.
    EXPECT_EQ(lines.size(), c.lines.size()) << out.str();
    // Finding the text at position 0 with rfind is a starts-with test. The tail after it may vary,
    // such as a path after "cannot read " or the parser's own words after "no records read: ".
    for (const std::string& expected : c.lines)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(expected, 0) == 0; }))
            << "expected: " << expected << "\ngot:\n"
            << out.str();

    // The game on the same content.
    Application::SetPersistentDataPath((m_Dir / "data").string());
    // Both paths are set before the preferences load and the boot, so the game reads this case's
    // content and keeps its data in the scratch folder.
    Application::SetStreamingAssetsPath(m_Dir.string());
    Preferences::Load();
    content::RegisterAll();
    SceneManager::LoadScene("Boot");
    QelBootstrap::Bootstrap::AutoLoad();
    // Runs the game on for long enough that Boot has handed over to the scene "Game", which is
    // checked below. The loader's lines are in the log by then.
    Simulate(3.0);
    // Goes over the lines as the check printed them, not the shortened ones of the table, so the
    // log must hold the full text, tail included.
    for (const std::string& line : lines) {
        // Matches on text, so the two cases with an unknown objective category are skipped here as
        // well. Their `loaded` functions still check that the objective was left out.
        if (line.find(": unknown ") != std::string::npos)
            continue; // names are the check's; the game names what it cannot find where it uses it
        // A file that cannot be opened is worded differently on the two sides, so the game's own
        // sentence is looked for, with the path that it built for this case's file.
        if (line.find(": cannot read ") != std::string::npos)
            EXPECT_TRUE(m_Log->Contains(
                LogLevel::Error, "no content was read from '" +
                                     FileUtil::Join(m_Dir.string(), "JSON/" + std::string(c.file) + ".json") +
                                     "'"))
                << line;
        else
            EXPECT_TRUE(m_Log->Contains(LogLevel::Error, line)) << line;
    }
    // The front end must come up whatever was broken, even in the cases that leave no level to
    // play.
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Game");
    // Counts log messages by their text; `second` is the message in each logged pair.
    const int noLevel =
        static_cast<int>(std::count_if(m_Log->Lines().begin(), m_Log->Lines().end(), [](const auto& l) {
            return l.second.find("No Current level") != std::string::npos;
        }));
    EXPECT_LE(noLevel, 1) << "a missing level is one line, not one a frame";
    // Comes after the boot because it reads databases that exist only once the game has loaded its
    // content.
    if (c.loaded)
        c.loaded();
}

// Makes one test for each table entry and names it after the case, so a single one can be picked
// with a filter that ends in, say, "/TimerHuge". Without the name function they would be numbered,
// and the numbers would shift with each insertion.
INSTANTIATE_TEST_SUITE_P(Corruptions, ContentRuleTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

// The content's collector is read by the check with the uploader's own rule: each URL that
// crashed the game, or that it would not take, is one line.
TEST(ContentCheckerCollector, AUrlTheUploaderWouldRefuseIsOneLine) {
    const fs::path dir = TempRoot() / "pz-check-collector";
    struct Case {
        // The complete text of Collector.json, malformed in the last case on purpose.
        std::string text;
        const char* line; // null: passes
    };
    const std::vector<Case> cases = {
        {R"({"collectorUrl": ""})", nullptr},
        {R"({"collectorUrl": "http://127.0.0.1:8080/events"})", nullptr},
        {R"({"collectorUrl": "http://127.0.0.1:99999999999/"})",
         "JSON/Collector.json: collectorUrl has a port that is not a number from 1 to 65535"},
        {R"({"collectorUrl": "http://)" + std::string(30000, 'a') + R"(/"})",
         "JSON/Collector.json: collectorUrl is 30008 characters long, more than 2048"},
        {R"({"collectorUrl": "ftp://host/"})",
         "JSON/Collector.json: collectorUrl is not a http:// or https:// URL"},
        {R"({"collectorUrl": 5})", "JSON/Collector.json: holds no string \"collectorUrl\""},
        {R"({"collectorUrl": )", "JSON/Collector.json: parse error"},
    };
    for (const Case& c : cases) {
        // The folder is shared by the cases and rebuilt for each, so one case's Collector.json
        // does not reach the next.
        fs::remove_all(dir);
        fs::create_directories(dir / "JSON");
        for (const char* name : kFiles)
            fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                          dir / "JSON" / (std::string(name) + ".json"));
        // Written beside the copied files because it is not among kFiles; the temporary stream
        // closes at the end of the statement, before the check runs.
        std::ofstream(dir / "JSON" / "Collector.json") << c.text;
        std::ostringstream out;
        const int code = RunContentCheck(dir.string(), out);
        // Cut to 50 characters so that a failure of the 30000-letter case does not fill the test's
        // output.
        const std::string label = c.text.substr(0, 50);
        // Cases without a line end here; the checks below would compare against a null pointer.
        if (!c.line) {
            EXPECT_EQ(code, 0) << label << "\n" << out.str();
            continue;
        }
        const std::string text = out.str();
        EXPECT_EQ(code, 1) << label;
        EXPECT_EQ(text.rfind(c.line, 0), 0u) << label << "\n" << text;
        // Exactly one line break means one line in all: a refused URL sets off no further
        // complaint, and no summary of a passed check follows it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    fs::remove_all(dir);
}

// Checks names against the templates registered in the engine in place of the designers' guide.
// "mug" and "VASE" are registered in a case the content does not use, and no line complains of
// them.
TEST(ContentCheckerNames, RegisteredTemplatesAreMatchedIgnoringCase) {
    const fs::path dir = TempRoot() / "pz-check-registered";
    fs::remove_all(dir);
    fs::create_directories(dir / "JSON");
    for (const char* name : kFiles)
        fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                      dir / "JSON" / (std::string(name) + ".json"));
    // This test has no fixture, so it makes its own engine before registering templates. The
    // registered functions do nothing: the check asks only whether a name is known.
    Engine engine;
    // Every name the content uses but one boss and the palettes, some spelled in another case.
    for (const char* name : {"mug", "VASE", "Book", "Bottle", "PlantPot", "Glass", "ToyBall", "Lamp",
                             "OwnerAlex", "ownersam", "OwnerRobin", "RoboVacuum"})
        Resources::RegisterTemplate(name, [](GameObject&) {});
    ContentCheckOptions options;
    // Changes where names are looked up, and with it the reason in the line: "no such template is
    // registered" where the default says "not listed in the designers' guide".
    options.TemplatesRegistered = true;
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(dir.string(), out, options), 1);
    // "Pigeon" is the one boss not registered above, so it gives a line for each of the six levels
    // that use it, with no merging of repeats. No palettes are registered, so the three locations
    // follow with one line each. Comparing the whole text also fixes the order, levels before
    // locations.
    EXPECT_EQ(out.str(),
              "JSON/LevelSettings.json: level \"L07\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LevelSettings.json: level \"S11\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LevelSettings.json: level \"L17\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LevelSettings.json: level \"S21\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LevelSettings.json: level \"L27\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LevelSettings.json: level \"L32\": bossID: unknown boss \"Pigeon\" (no such template is "
              "registered)\n"
              "JSON/LocationSettings.json: location \"Kitchen\": palettes[0]: unknown palette "
              "\"KitchenPalette\" (no "
              "such palette association is registered)\n"
              "JSON/LocationSettings.json: location \"LivingRoom\": palettes[0]: unknown palette "
              "\"LivingRoomPalette\" "
              "(no such palette association is registered)\n"
              "JSON/LocationSettings.json: location \"Study\": palettes[0]: unknown palette \"StudyPalette\" "
              "(no such "
              "palette association is registered)\n");
    fs::remove_all(dir);
}

} // namespace
} // namespace pz::test

namespace pz::test {
namespace {

// The check alone knows the catalogue when it reads the ladder: an item on no page of it is one
// line (the game pays that cycle's coins instead).
TEST(ContentCheckerDailyItems, AnItemTheCatalogueLacksIsOneLine) {
    const fs::path dir = TempRoot() / "pz-check-daily-items";
    fs::remove_all(dir);
    fs::create_directories(dir / "JSON");
    for (const char* name : kFiles)
        fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                      dir / "JSON" / (std::string(name) + ".json"));
    const fs::path file = dir / "JSON" / "DailyRewardData.json";
    json root = json::parse(std::ifstream(file));
    // The three numbers of an unlock item are the kind, the page and the item on it. This one asks
    // for item 3 of page 2.1, one past its end, since items count from 0.
    root["Entries"][7]["unlockItems"][1]["z"] = 3; // the page holds items 0 to 2
    root["Entries"][3]["unlockItems"][0]["y"] = 4; // no such page
    std::ofstream(file, std::ios::trunc) << root.dump(2);

    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(dir.string(), out), 1);
    // The lines follow the order of the records, Day3 before Day7, not the order of the edits
    // above. The position in unlockItems is also the cycle that pays coins: unlockItems[1] is
    // cycle 1.
    EXPECT_EQ(out.str(),
              "JSON/DailyRewardData.json: record \"Day3\": unlockItems[0]: no item 0 on page 2.4 of the "
              "catalogue; cycle 0 pays coins instead\n"
              "JSON/DailyRewardData.json: record \"Day7\": unlockItems[1]: no item 3 on page 2.1 of the "
              "catalogue; cycle 1 pays coins instead\n");
    fs::remove_all(dir);
}

// A walk along -x behind the table, as the owner's, and pickups planted on it and beside it.
TEST(ContentCheckerOwnerWalk, APickupOnTheOwnersWalkIsNamedWithItsLevelAndPlace) {
    const fs::path dir = TempRoot() / "pz-check-owner-walk";
    fs::remove_all(dir);
    fs::create_directories(dir / "JSON");
    for (const char* name : kFiles)
        fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                      dir / "JSON" / (std::string(name) + ".json"));
    ContentCheckOptions options;
    // The path runs from x = 3 to x = -1 at z = 0.5. Of the last two numbers, 0.35 is the reach of
    // the body around the line and 1.8 its height: standing on -0.9, the head is at 0.9.
    options.OwnerWalk = OwnerWalkPath{{3.0f, -0.9f, 0.5f}, {-1.0f, -0.9f, 0.5f}, 0.35f, 1.8f};
    {
        // The shipped pickups float in the z = 0 plane; this walk passes half a unit behind it,
        // which is clear of a pickup's radius only with its body's half depth counted.
        std::ostringstream out;
        EXPECT_EQ(RunContentCheck(dir.string(), out, options), 1);
        // Looks for the phrase only, since which shipped pickups lie on this walk depends on the
        // content.
        EXPECT_NE(out.str().find("lies on the owner's walk"), std::string::npos) << out.str();
    }
    // The same walk moved back to z = 2, two units behind the pickups. A return code of 0 shows
    // that the lines above came from the walk and not from the files.
    options.OwnerWalk = OwnerWalkPath{{3.0f, -0.9f, 2.0f}, {-1.0f, -0.9f, 2.0f}, 0.35f, 1.8f};
    {
        std::ostringstream out;
        EXPECT_EQ(RunContentCheck(dir.string(), out, options), 0) << out.str();
    }
    // Put the walk through the z = 0 plane at x = -3 (walking along z, left of every shipped
    // pickup), then plant pickups: a star right on it, a key that swings into it, a star above the
    // owner's head and one beside the walk, a row of coins whose second stands on it.
    options.OwnerWalk = OwnerWalkPath{{-3.0f, -0.9f, 3.0f}, {-3.0f, -0.9f, -1.0f}, 0.35f, 1.8f};
    json root = json::parse(std::ifstream(dir / "JSON" / "LevelSettings.json"));
    // References into the root's entries. The code below appends to arrays inside these levels and
    // not to "Entries" itself, so both this one and `second` stay valid.
    json& first = root["Entries"][0];
    // Sizes taken before anything is added are the indices that the planted pickups will get, so
    // the expected text holds however many the level ships with. A level may have no "keys" field
    // at all, which counts as empty.
    const size_t star = first["stars"].size(), key = first.value("keys", json::array()).size();
    // Only the first star is on the walk, 0.1 from its line at x = -3. The second is in line with
    // it but at y = 1.5, above the head at 0.9; the third is 1.5 to the side.
    for (const auto& [x, y] : {std::pair{-2.9, 0.5}, {-3.0, 1.5}, {-1.5, 0.5}})
        first["stars"].push_back({{"location", {{"x", x}, {"y", y}}}});
    // Rests at x = -1.5, clear of the walk, and swings by -2.0 to x = -3.5, which takes it across
    // the line at -3. Checking the resting place alone would miss it.
    first["keys"].push_back({{"location", {{"x", -1.5}, {"y", 0.2}}},
                             {"movement", {{"x", -2.0}, {"y", 0.0}}},
                             {"cycleDuration", 3.0}});
    json& second = root["Entries"][1];
    const size_t grid = second.value("coinRush", json::array()).size();
    // Three coins at a spacing of 1 from x = -4 stand at -4, -3 and -2. Only the middle one,
    // column 1 of row 0, is on the walk; the outer two are a full unit away.
    second["coinRush"].push_back({{"bottomleft", {{"x", -4.0}, {"y", -0.5}, {"z", 0.0}}},
                                  {"width", 3},
                                  {"height", 1},
                                  {"spacing", 1.0}});
    std::ofstream(dir / "JSON" / "LevelSettings.json", std::ios::trunc) << root.dump(2);
    // Read from the content, so the expected lines do not depend on which levels come first in the
    // file.
    const std::string firstId = first["LevelID"], secondId = second["LevelID"];
    const std::string walk = " lies on the owner's walk from (-3.00, -0.90, 3.00) to (-3.00, -0.90, -1.00); "
                             "move it off the walk\n";
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(dir.string(), out, options), 1);
    // Exactly three lines, so the two clear stars and the outer coins must go unmentioned. The key
    // is named at a point on its swing, x = -2.38, and not at its resting place of -1.5.
    EXPECT_EQ(out.str(), "JSON/LevelSettings.json: level \"" + firstId + "\": stars[" + std::to_string(star) +
                             "] at (-2.90, 0.50, 0.00)" + walk + "JSON/LevelSettings.json: level \"" +
                             firstId + "\": keys[" + std::to_string(key) + "] at (-2.38, 0.20, 0.00)" + walk +
                             "JSON/LevelSettings.json: level \"" + secondId + "\": coinRush[" +
                             std::to_string(grid) + "] coin (1, 0) at (-3.00, -0.50, 0.00)" + walk);
    fs::remove_all(dir);
}

// A swing written to end on the room's edge stays as written, however its sum rounds in floats;
// one that ends past the edge is still named and cut back to it.
TEST(ContentCheckerPlacements, ASwingEndingOnTheRoomsEdgeIsInside) {
    // Held as doubles, as the JSON stores them; the rounding in question appears when they are
    // read as floats.
    struct Case {
        double x, y, moveX, moveY;
        const char* fault; // the line's end, or nullptr for none
    };
    // A movement is added to the location to give the far end of the swing. 0.3 - 1.2 = -0.9 is
    // the floor's edge and 0.7 + 3.3 = 4.0 the right wall, so both pass. 0.3 - 1.25 = -0.95 is
    // 0.05 too low, and the movement is cut to -1.2.
    const Case cases[] = {
        {0.0, 0.3, 0.0, -1.2, nullptr}, // 0.3f - 1.2f is a hair below -0.9f
        {0.7, 0.3, 3.3, 0.0, nullptr},  // to the right wall
        {0.0, -0.9, 0.0, 0.5, nullptr}, // from the floor's edge
        {0.0, 0.3, 0.0, -1.25, "stars[1].movement: (0, -1.25) swings outside the room; (0, -1.2) is used"},
    };
    const fs::path dir = TempRoot() / "pz-check-room-edge";
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir / "JSON");
        for (const char* name : kFiles)
            fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                          dir / "JSON" / (std::string(name) + ".json"));
        json root = json::parse(std::ifstream(dir / "JSON" / "LevelSettings.json"));
        // Replaces the second star outright, so no field of the shipped one is left over, and the
        // index stays 1 as in the expected text. The cycle is above 0 because a movement with a
        // cycle of 0 is reported on its own.
        Level(root["Entries"], "K01")["stars"][1] = {{"location", {{"x", c.x}, {"y", c.y}}},
                                                     {"movement", {{"x", c.moveX}, {"y", c.moveY}}},
                                                     {"cycleDuration", 3.0}};
        std::ofstream(dir / "JSON" / "LevelSettings.json", std::ios::trunc) << root.dump(2);
        std::ostringstream out;
        const int code = RunContentCheck(dir.string(), out);
        // The case past the edge is matched by its line within the output; the others must pass
        // with no line at all, so a complaint about the edge itself fails them.
        if (c.fault) {
            EXPECT_EQ(code, 1) << out.str();
            EXPECT_NE(out.str().find(std::string("level \"K01\": ") + c.fault), std::string::npos)
                << out.str();
        } else {
            EXPECT_EQ(code, 0) << c.x << ", " << c.y << " + " << c.moveX << ", " << c.moveY << ":\n"
                               << out.str();
        }
    }
    fs::remove_all(dir);
}

// A level that plays like another is named with both, on the check alone (the game plays it).
TEST(ContentCheckerNearCopies, ALevelThatPlaysLikeAnotherIsNamedWithTheOne) {
    const fs::path dir = TempRoot() / "pz-check-near-copies";
    fs::remove_all(dir);
    fs::create_directories(dir / "JSON");
    for (const char* name : kFiles)
        fs::copy_file(Shipped / "JSON" / (std::string(name) + ".json"),
                      dir / "JSON" / (std::string(name) + ".json"));
    json root = json::parse(std::ifstream(dir / "JSON" / "LevelSettings.json"));
    // T03 again, its stars 0.1 higher and its timer 2 s longer; and once more with the stars 0.5
    // higher, which is a level of its own.
    json copy = Level(root["Entries"], "T03");
    // A new identifier is needed, or the record would be reported as a second definition of T03
    // and not as a near-copy.
    copy["LevelID"] = "T03B";
    copy["timer"] = copy["timer"].get<double>() + 2.0;
    // Copied after the timer was raised, so both new levels differ from T03 by the same 2 seconds
    // and only the height of the stars sets them apart.
    json other = copy;
    other["LevelID"] = "T03C";
    // Raising each star by 0.1 gives a mean distance of 0.10 from T03, under the limit of 0.35.
    for (auto& star : copy["stars"])
        star["location"]["y"] = star["location"]["y"].get<double>() + 0.1;
    // At 0.5 above T03 these stars are over the limit. They are also 0.5 - 0.1 = 0.4 from those of
    // T03B, so the two new levels are not near-copies of each other either.
    for (auto& star : other["stars"])
        star["location"]["y"] = star["location"]["y"].get<double>() + 0.5;
    // Appended without being listed in any pack: the comparison covers the records of
    // LevelSettings, whether or not the progression reaches them.
    root["Entries"].push_back(copy);
    root["Entries"].push_back(other);
    std::ofstream(dir / "JSON" / "LevelSettings.json", std::ios::trunc) << root.dump(2);
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(dir.string(), out), 1);
    // One line for the pair, placed on the later record and naming the earlier one. T03C must not
    // appear, which the comparison of the whole text makes sure of.
    EXPECT_EQ(out.str(),
              "JSON/LevelSettings.json: level \"T03B\": a near-copy of level \"T03\": the same mode "
              "(stars), props and placements: stars a mean 0.10 m apart (under 0.35), timers 50 and "
              "52 s; move its placements or change its props\n");
    fs::remove_all(dir);
}

} // namespace
} // namespace pz::test
