/*
 * Follows JSON content from a record type's name to the loaded records: the type gives the
 * resource path, the text is parsed into a list, and a key picks one record from it. The first
 * tests work on names and text in memory. The loader tests write files through the fixture and
 * read them back, which goes through the main-thread runner, so that runner has to exist before a
 * load can succeed. Failures do not throw to the caller; they show up as log errors together with
 * an empty or shortened list.
 */
#include <gtest/gtest.h>

#include "game/data/JsonDTO.h"
#include "game/data/LevelSettings.h"
#include "game/data/ProgressionSettings.h"
#include "tests/game/data/DataContentFixture.h"
#include "tests/support/BoundedWait.h"

namespace pz::DTO {
// A record of the DTO namespace, as the meta collections are.
struct NamespacedRecord {
    int value = 0;
};
// Has to stand in the record's own namespace, because the JSON library finds from_json by
// argument-dependent lookup.
inline void from_json(const nlohmann::json& j, NamespacedRecord& r) {
    ReadField(j, "value", r.value);
}
} // namespace pz::DTO

namespace pz::test {
namespace {

// A JsonTypeName member takes the place of the name derived from the type. The same trimming
// applies to it: "DTO." is dropped in front and "+Page" behind, which leaves Catalogue.
struct NamedByHand {
    static constexpr std::string_view JsonTypeName = "DTO.Catalogue+Page";
};

TEST(JsonDTOTest, FileNameFollowsTheRecordTypeName) {
    EXPECT_EQ(JsonDTO<LevelSettings>::GetJsonResourcePath(), "JSON/LevelSettings");
    EXPECT_EQ(JsonDTO<ProgressionSettings>::GetJsonResourcePath(), "JSON/ProgressionSettings");
    // Nested types map to their outermost name; the DTO namespace is dropped.
    EXPECT_EQ(JsonDTO<LevelSettings::StarSetup>::GetJsonResourcePath(), "JSON/LevelSettings");
    EXPECT_EQ(JsonDTO<DTO::NamespacedRecord>::GetJsonResourcePath(), "JSON/NamespacedRecord");
    EXPECT_EQ(JsonDTO<NamedByHand>::GetJsonResourcePath(), "JSON/Catalogue");
}

TEST(JsonDTOTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    std::vector<std::string> errors;
    // Level A leaves out most fields to show the defaults, and level B sets some of the same
    // fields to show that they are read. The file name passed along is a label for error lines;
    // nothing is opened here.
    const auto levels = JsonDTO<LevelSettings>::ParseCollection(R"({"Entries": [
        {"LevelID": "A", "mystery": [1, 2], "stars": [{"location": {"x": 2.5}}], "timer": 20,
         "coinRush": [{"width": 3, "staticCoinBags": [{"x": 1, "y": 0, "z": 5}]}]},
        {"LevelID": "B", "enableCoinFeed": false, "starSpawnDelay": 2.5, "timer": 30,
         "stars": [{"location": {"x": 2, "y": 1}}]}
    ]})",
                                                                "JSON/LevelSettings.json", errors);
    // The message is evaluated only when the assertion fails, and then the list has at least one
    // entry for front() to return.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(levels.size(), 2u);
    const LevelSettings& a = levels[0];
    EXPECT_TRUE(a.enableCoinFeed);
    EXPECT_FLOAT_EQ(a.starSpawnDelay, 1.0f);
    EXPECT_EQ(a.bossHP, 0);
    EXPECT_FALSE(a.loopProps);
    EXPECT_TRUE(a.props.empty());
    ASSERT_EQ(a.stars.size(), 1u);
    // The location gives x alone, so y keeps its default of 0.
    EXPECT_EQ(a.stars[0].location, Vector2(2.5f, 0.0f));
    EXPECT_EQ(a.stars[0].cycleDuration, 0.0f);
    ASSERT_EQ(a.coinRush.size(), 1u);
    EXPECT_EQ(a.coinRush[0].height, 0);
    EXPECT_EQ(a.coinRush[0].staticCoinBags.at(0), Vector3Int(1, 0, 5));
    EXPECT_FALSE(levels[1].enableCoinFeed);
    EXPECT_FLOAT_EQ(levels[1].starSpawnDelay, 2.5f);
    EXPECT_FLOAT_EQ(levels[1].timer, 30.0f);
}

TEST(JsonDTOTest, CoinValuesOfAGrid) {
    LevelSettings::CoinRushSetup grid;
    grid.width = 3;
    grid.height = 2;
    // A bag is a cell and its value: x and y name the cell, z is what it pays. On this 3 by 2 grid
    // cell (1, 0) pays 5, a cell without a bag pays 1, and a cell outside, such as (3, 0) or (0,
    // 2), pays 0.
    grid.staticCoinBags = {{1, 0, 5}, {1, 0, 9}}; // the first bag listed for a cell wins
    const struct {
        int x, y, value;
    } cases[] = {{1, 0, 5}, {0, 0, 1}, {2, 1, 1}, {3, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(grid.GetCoinValue(c.x, c.y), c.value) << c.x << "," << c.y;
}

// Adds nothing to the fixture; it gives the tests that touch files a suite of their own.
class JsonLoaderTest : public DataContentFixture {};

TEST_F(JsonLoaderTest, KeyedLookupFindsTheFirstMatchOrResets) {
    WriteJson("LevelSettings", R"({"Entries": [{"LevelID": "A", "timer": 10, "stars": [{"location": {}}]},
                                               {"LevelID": "B", "timer": 20, "stars": [{"location": {}}]},
                                               {"LevelID": "B", "timer": 30, "stars": [{"location": {}}]}]})");
    // These records have no identifier to match, and the lookup below returns the first of them,
    // P0 and P1, not X.
    WriteJson("ProgressionSettings",
              R"({"Entries": [{"levelPackIDs": ["P0", "P1"]}, {"levelPackIDs": ["X"]}]})");
    LevelSettings level;
    ASSERT_TRUE(JsonDTO<LevelSettings>::LoadFromJSON("B", level));
    EXPECT_FLOAT_EQ(level.timer, 20.0f);
    // The record still holds level B from the call before. A failed lookup must put the defaults
    // back, or the caller would go on with the wrong level.
    EXPECT_FALSE(JsonDTO<LevelSettings>::LoadFromJSON("C", level));
    EXPECT_TRUE(level.LevelID.empty());
    EXPECT_FLOAT_EQ(level.starSpawnDelay, 1.0f);
    ProgressionSettings progression;
    ASSERT_TRUE(JsonDTO<ProgressionSettings>::LoadFromJSON("", progression));
    EXPECT_EQ(progression.levelPackIDs, (std::vector<std::string>{"P0", "P1"}));
}

TEST_F(JsonLoaderTest, FailedReadsSayNoContentWasRead) {
    // No file has been written yet, so this load fails at the file itself, with a single error
    // that gives the full path.
    EXPECT_TRUE(JsonDTO<LevelSettings>::LoadFromJSON().empty());
    ASSERT_EQ(m_Log->Count(LogLevel::Error), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no content was read from '" +
                                                     (m_Dir / "JSON" / "LevelSettings.json").string() + "'"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "file not found"));

    // Before the main-thread runner exists the read is skipped, and still ends.
    m_Log->Clear();
    // The file now exists, so the empty result below can only come from the missing runner.
    WriteJson("LevelSettings", R"({"Entries": [{"LevelID": "A"}]})");
    MainThreadRunner::ResetForTests();
    EXPECT_TRUE(JsonDTO<LevelSettings>::LoadFromJSON().empty());
    EXPECT_TRUE(
        m_Log->Contains(LogLevel::Error, "### ERROR: ACCESSING MAINTHREAD BEFORE ITS INITIALIZATION ###"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no content was read"));
}

TEST_F(JsonLoaderTest, BadTextIsReportedWithFileAndPlace) {
    // The first three texts fail as a whole and keep 0 records. In the others a faulty record is
    // dropped alone, so level B survives and 1 is kept. The last two rows share one text because
    // it causes two errors, and each row looks for one of them. Records without a readable
    // identifier are named by position from zero, so the 7 is "record 1".
    const struct {
        const char* text;
        const char* message;
        size_t kept;
    } cases[] = {
        {"{\"Entries\": [\n  {\"LevelID\": \"A\",}\n]}", "line 2, column", 0},
        {"[1, 2]", "must hold a JSON object", 0},
        {R"({"entries": []})", "no \"Entries\" array", 0},
        // A wrong-typed field leaves that record out, names it and the field, keeps the rest.
        {R"({"Entries": [{"LevelID": "A", "timer": "soon"}, {"LevelID": "B", "timer": 9, "bossID": "X", "bossHP": 3}]})",
         "level \"A\": timer: expected a number, not a string; the record is left out", 1},
        {R"({"Entries": [{"LevelID": "A", "stars": [{"location": 3}]}, 7, {"LevelID": "B", "timer": 9, "CatsketBallTarget": 2}]})",
         "level \"A\": stars[0].location: a 2D vector must be a JSON object, not number; the record is left "
         "out",
         1},
        {R"({"Entries": [{"LevelID": "A", "stars": [{"location": 3}]}, 7, {"LevelID": "B", "timer": 9, "CatsketBallTarget": 2}]})",
         "record 1: a record must be a JSON object, not number; the record is left out", 1},
    };
    for (const auto& c : cases) {
        // Without this, a message logged for an earlier row could satisfy the checks of a later
        // one.
        m_Log->Clear();
        WriteJson("LevelSettings", c.text);
        const auto levels = JsonDTO<LevelSettings>::LoadFromJSON();
        EXPECT_EQ(levels.size(), c.kept) << c.text;
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "JSON/LevelSettings.json")) << c.text;
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, c.message)) << c.text;
    }
}

// The worker's read waits for a frame of the main thread. The main thread steps only once the
// read is queued, so the case is the same however the two threads are scheduled.
TEST_F(JsonLoaderTest, AWorkerThreadReadsThroughTheMainThread) {
    WriteJson("LevelSettings", R"({"Entries": [{"LevelID": "A", "timer": 5, "bossID": "X", "bossHP": 3},
                                               {"LevelID": "B", "timer": 5, "bossID": "X", "bossHP": 3}]})");
    // Filled by the worker through a reference, so it is declared before the thread and read only
    // after the join.
    std::vector<LevelSettings> levels;
    BoundedThread worker([&] { levels = JsonDTO<LevelSettings>::LoadFromJSON(); });
    ASSERT_TRUE(YieldUntil([] { return MainThreadRunner::QueuedCount() == 1; }))
        << "the worker never queued its read";
    // No frame has run since the read was queued, so a worker that has already ended cannot have
    // waited for the main thread.
    EXPECT_FALSE(worker.Ended()) << "the read returned before the main thread ran it";
    // Runs the queued read on this thread, which lets the worker's load return.
    Step();
    // Ending the runner releases a worker still waiting, should the frame not have run its read.
    ASSERT_TRUE(worker.Join("the worker's read did not return after the frame that ran it",
                            [] { MainThreadRunner::ResetForTests(); }));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].LevelID, "B");
}

} // namespace
} // namespace pz::test
