/*
 * Checks level generation from two sides. In process, LevelProposal objects are built from the
 * source tree's content JSON, and the records they give for a dial between 0 and 1 are compared
 * with each other, with fixed bounds and with the level they start from. From outside, Generate
 * runs the command as a child process, and its exit code, error text and output file are judged.
 * The last test joins the two ends: it works on a private copy of the content, generates a level
 * into a file, adds that level to the copy and reads everything back through the content loader.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelProposal.h"
#include "app/SolvePlan.h"
#include "engine/core/FileUtil.h"
#include "game/data/LevelContent.h"
#include "game/data/LevelSimilarity.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace pz::app;

struct Outcome {
    // Starts at a value that is neither success nor one of the codes expected here, so an unset
    // result cannot pass.
    int code = -1;
    std::string output; // standard error (standard output goes to --out)
};

// One bounded run of `pawzolla generate`, its standard output thrown away.
Outcome Generate(const std::string& args) {
    Outcome r;
    // The redirection sits inside the braces, so it holds for the command itself whatever is put
    // around the group: only standard error can reach the output string.
    r.code = pz::test::RunBounded("{ " + pz::test::PawzollaCommand("generate " + args) + " >/dev/null; }",
                                  &r.output);
    return r;
}

// A file that cannot be opened gives an empty string and no error. Callers that parse the text
// still notice, because json::parse throws on empty input.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads from the source tree, so the tests that use it follow the shipped levels as they change.
// The ordered json type keeps the keys in file order, which lets later comparisons of dump() text
// cover the order too. A file without "Entries" would give null here, not an exception.
json Entries(const std::string& file) {
    return json::parse(Text(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON/" + file))["Entries"];
}

TEST(GenerateCommandTest, BadOptionsAreOneClearLineAndExitCode2AndAnUnreachableTargetIsExplained) {
    const std::string base = "--location Kitchen --target 50 ";
    // Rows with code 2 spoil one option and keep the others valid, so the message has to name that
    // one. The nan row matters because each ordered comparison with nan is false: a check written
    // as "below 0 or above 100" would let it through.
    const struct {
        std::string args;
        // 2 is for options that are wrong in themselves, 1 for a sound request that cannot be met.
        // In the coin-rush row the band is 50 +- 10, so 40 to 60, and a measure of 100 lies
        // outside it.
        int code;
        std::string message;
    } cases[] = {
        {base + "--mode puzzle", 2,
         "pawzolla generate: unknown mode 'puzzle' (stars, coin-rush, hoops, table-cloth or boss)\n"},
        {"--mode stars --location Attic --target 50", 2,
         "pawzolla generate: unknown location 'Attic' (Kitchen, LivingRoom, Study)\n"},
        {"--mode stars --location Kitchen --target 101", 2,
         "pawzolla generate: --target must be a share from 0 to 100, not 101.000000\n"},
        {"--mode stars --location Kitchen --target -1", 2,
         "pawzolla generate: --target must be a share from 0 to 100, not -1.000000\n"},
        {"--mode stars --location Kitchen --target nan", 2,
         "pawzolla generate: --target must be a share from 0 to 100, not nan\n"},
        {base + "--mode stars --rounds 0", 2, "pawzolla generate: --rounds must be at least 1, not 0\n"},
        {base + "--mode stars --band 0", 2,
         "pawzolla generate: --band must be more than 0 and at most 100 points, not 0.000000\n"},
        // Not a bad option, but a level no proposal can reach: said before anything is played.
        {base + "--mode coin-rush", 1,
         "generate: a coin rush is won whenever its timer runs out, so every one measures 100; a target "
         "of 50 +- 10 cannot be reached\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = Generate(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        // Compared whole, line break included, so one extra line of output fails the case as well.
        EXPECT_EQ(r.output, c.message) << c.args;
    }
    // The wording for an absent --target is left open: only the prefix at position 0 and a single
    // line break are required.
    const Outcome missing = Generate("--mode stars --location Kitchen");
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.output.rfind("pawzolla generate: ", 0), 0u) << missing.output;
    EXPECT_EQ(std::count(missing.output.begin(), missing.output.end(), '\n'), 1) << missing.output;
}

TEST(LevelProposalTest, ASeedProposesOneLevelAndTheDialMakesItHarderWithinTheShippedBounds) {
    const json levels = Entries("LevelSettings.json"), packs = Entries("LevelPackSettings.json");
    // Two separate objects from equal arguments, so the comparison also catches randomness that
    // does not come from the seed.
    const LevelProposal a(levels, packs, "stars", "Study", 3), again(levels, packs, "stars", "Study", 3);
    ASSERT_TRUE(a.Ok()) << a.Why();
    EXPECT_EQ(a.Record(0.4, "G").dump(), again.Record(0.4, "G").dump()) << "the same seed, the same record";
    bool differs = false;
    // Tries seeds 4 to 7 and stops at the first that differs. One is enough, and two seeds that
    // happen to agree do not fail the test.
    for (uint32_t seed = 4; seed < 8 && !differs; ++seed)
        differs = LevelProposal(levels, packs, "stars", "Study", seed).Record(0.4, "G").dump() !=
                  a.Record(0.4, "G").dump();
    EXPECT_TRUE(differs) << "other seeds propose other levels";

    // Both ends of the dial come from the same proposal, so what differs between them is due to
    // the dial and not to the seed.
    const json easy = a.Record(0.0, "G"), hard = a.Record(1.0, "G");
    EXPECT_LT(easy["stars"].size(), hard["stars"].size());
    EXPECT_GT(easy["timer"].get<double>(), hard["timer"].get<double>());
    // Counts stars that carry a "movement" key, whatever its values are.
    const auto swinging = [](const json& r) {
        return std::count_if(r["stars"].begin(), r["stars"].end(),
                             [](const json& s) { return s.contains("movement"); });
    };
    EXPECT_EQ(swinging(easy), 0);
    // Every star inside the span of the shipped stars levels' stars.
    for (const json& s : hard["stars"]) {
        // The 1e-9 margin forgives floating-point rounding for a star placed exactly on the
        // border.
        EXPECT_GE(s["location"]["x"].get<double>(), 1.5 - 1e-9) << s.dump();
        EXPECT_LE(s["location"]["x"].get<double>(), 3.4 + 1e-9) << s.dump();
        EXPECT_LE(s["location"]["y"].get<double>(), 1.4 + 1e-9) << s.dump();
    }

    // Built twice with the same seed, so the hit points can differ only through the dial.
    const json bossEasy = LevelProposal(levels, packs, "boss", "Kitchen", 1).Record(0.0, "G");
    const json bossHard = LevelProposal(levels, packs, "boss", "Kitchen", 1).Record(1.0, "G");
    EXPECT_LT(bossEasy["bossHP"].get<int>(), bossHard["bossHP"].get<int>());
    EXPECT_TRUE(bossEasy.contains("bossSpawnPosition")) << "the boss comes with its shipped level";
}

// A proposal is a level of its own: whatever the seed and the dial, never a near-copy of the
// shipped level it starts from (a coin rush or a boss changes little else along the dial), and
// every placement of it inside the room.
TEST(LevelProposalTest, AProposalIsNeverANearCopyOfTheLevelItStartsFrom) {
    const json levels = Entries("LevelSettings.json"), packs = Entries("LevelPackSettings.json");
    const auto read = [](const json& record) {
        pz::LevelSettings l;
        // The record goes through text to turn the ordered json into the plain nlohmann::json that
        // is handed to from_json.
        from_json(nlohmann::json::parse(record.dump()), l);
        return l;
    };
    // The modes come from LevelProposal itself, so a mode added there is tried here too. Each mode
    // gets 3 locations x 3 seeds x 3 dial settings, 27 records.
    for (const std::string& mode : LevelProposal::Modes())
        for (const char* location : {"Kitchen", "LivingRoom", "Study"})
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                const LevelProposal p(levels, packs, mode, location, seed);
                ASSERT_TRUE(p.Ok()) << mode << " " << p.Why();
                // Finds the shipped level the proposal names as its template. An entry without an
                // id counts as "" and does not throw.
                const auto from = std::find_if(levels.begin(), levels.end(), [&](const json& l) {
                    return l.value("LevelID", "") == p.TemplateId();
                });
                // Ends the test before the iterator is dereferenced below.
                ASSERT_NE(from, levels.end());
                for (double hardness : {0.0, 0.5, 1.0}) {
                    // Every placement stays in the room all along its swing, so the record
                    // loads without a fault.
                    const json record = p.Record(hardness, "G");
                    // A record need not have all three lists; an absent one is read as an empty
                    // array and adds no checks.
                    for (const char* key : {"stars", "casketballHoops", "keys"})
                        for (const json& s : record.value(key, json::array())) {
                            const double x = s["location"]["x"], y = s["location"]["y"];
                            // Stands in for the movement of a placement that has none. It must
                            // outlive the reference m, which may be bound to it, and contains()
                            // has to come first because operator[] on a const json may not be
                            // asked for an absent key.
                            const json none = {{"x", 0.0}, {"y", 0.0}};
                            const json& m = s.contains("movement") ? s["movement"] : none;
                            // The end of the swing is the location plus the movement: x 3.4 with a
                            // movement of 0.5 ends at 3.9, inside the limit of 4.0, while 0.7
                            // would end at 4.1 and fail.
                            const double ex = x + m["x"].get<double>(), ey = y + m["y"].get<double>();
                            EXPECT_TRUE(ex >= -4.0 && ex <= 4.0 && ey >= -0.9 && ey <= 3.0)
                                << mode << " at " << location << ", seed " << seed << ", hardness "
                                << hardness << ": " << key << " " << s.dump();
                        }
                    std::string why;
                    EXPECT_FALSE(
                        pz::LevelSimilarity::NearCopies(read(*from), read(p.Record(hardness, "G")), &why))
                        << mode << " at " << location << ", seed " << seed << ", hardness " << hardness
                        << ": " << why;
                }
            }
}

TEST(GenerateCommandTest, TheRecordIsTheSameForASeedAndLoadsThroughTheContentLoader) {
    // A coin rush is won by any play, so one round of two tries solves it; the shipped coin rushes
    // are cut to a few seconds so the plays are quick.
    const fs::path root = pz::test::TempRoot() / "generate-record";
    fs::remove_all(root);
    // The parent must exist before the copy, since a recursive fs::copy creates only the target
    // directory itself.
    fs::create_directories(root / "content");
    fs::copy(std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON", root / "content" / "JSON",
             fs::copy_options::recursive);
    json levels = json::parse(Text(root / "content" / "JSON" / "LevelSettings.json"));
    for (json& level : levels["Entries"])
        if (level.contains("coinRush"))
            level["timer"] = 3;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(root / "content" / "JSON" / "LevelSettings.json") << levels.dump(2);

    // A coin rush measures 100, which is 5 points from the target of 95 and so within the 10
    // points allowed when no --band is given. The string ends in "--out " so that each run can
    // append its own file.
    const std::string args = "--mode coin-rush --location Study --target 95 --seed 5 --tries 2 --plays 2 "
                             "--jobs 2 --rounds 1 --content " +
                             (root / "content").string() + " --out ";
    const Outcome first = Generate(args + (root / "a.json").string());
    const Outcome second = Generate(args + (root / "b.json").string());
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(first.output.find("a typical player wins 2 of 2 (100.0 %"), std::string::npos) << first.output;
    const std::string record = Text(root / "a.json");
    EXPECT_EQ(record, Text(root / "b.json")) << "the same seed, the same record";

    // Added to the content as a designer would add it, the loader takes it without a fault.
    const json r = json::parse(record);
    const std::string id = r["LevelID"];
    levels["Entries"].push_back(r);
    std::ofstream(root / "content" / "JSON" / "LevelSettings.json") << levels.dump(2);
    json packs = json::parse(Text(root / "content" / "JSON" / "LevelPackSettings.json"));
    // The pack ties the new level to Study, the location it was generated for.
    packs["Entries"].push_back({{"LevelPackID", "Mine"}, {"location", "Study"}, {"levels", {id}}});
    std::ofstream(root / "content" / "JSON" / "LevelPackSettings.json") << packs.dump(2);
    std::vector<std::string> faults;
    const auto content = pz::LevelContent::Read(
        [&](const std::string& file) {
            return pz::FileUtil::ReadAll(pz::FileUtil::Join((root / "content").string(), file));
        },
        faults);
    // faults.front() is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(faults.empty()) << faults.front();
    const auto level = std::find_if(content.Levels.begin(), content.Levels.end(),
                                    [&](const pz::LevelSettings& l) { return l.LevelID == id; });
    ASSERT_NE(level, content.Levels.end());
    EXPECT_TRUE(LevelTargets::From(*level).alwaysWon);
    // Read as float so that both sides are rounded alike;
    EXPECT_EQ(level->timer, r["timer"].get<float>());
}

} // namespace
