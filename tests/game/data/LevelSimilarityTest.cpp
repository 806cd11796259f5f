#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileUtil.h"
#include "game/data/LevelContent.h"
#include "game/data/LevelSimilarity.h"

namespace pz::test {
namespace {

// A star level of three stars, a key, a barrier: the fixture each case changes one thing of.
LevelSettings StarLevel() {
    LevelSettings l;
    l.LevelID = "A";
    l.props = {"Mug", "Book", "Vase"};
    l.timer = 60.0f;
    l.stars = {{{1.6f, 0.2f}}, {{2.2f, 0.6f}}, {{2.8f, 0.3f}}};
    l.keys = {{{2.4f, 1.0f}}};
    LevelSettings::BarrierSetup barrier;
    barrier.dimensions = {0.2f, 0.6f, 1.0f};
    barrier.location = {2.0f, 0.0f, 0.0f};
    l.barriers = {barrier};
    return l;
}

TEST(LevelSimilarityTest, ALevelIsANearCopyOnlyWhenModePropsCountsPlacesAndTimerAllAgree) {
    const struct {
        const char* what;
        std::function<void(LevelSettings&)> change;
        bool nearCopy;
    } cases[] = {
        {"the same record", [](LevelSettings&) {}, true},
        // Stars listed in another order and moved 0.1 each, props in another order and cased
        // otherwise, a timer 4 s longer: the same level to a player.
        {"reordered and nudged",
         [](LevelSettings& l) {
             l.stars = {{{2.9f, 0.3f}}, {{1.6f, 0.3f}}, {{2.2f, 0.7f}}};
             l.props = {"vase", "Mug", "BOOK"};
             l.timer = 64.0f;
         },
         true},
        {"timers 5 s apart", [](LevelSettings& l) { l.timer = 65.0f; }, true},
        {"timers 5.5 s apart", [](LevelSettings& l) { l.timer = 54.5f; }, false},
        {"another prop",
         [](LevelSettings& l) {
             l.props = {"Mug", "Book", "Glass"};
         },
         false},
        {"a prop more", [](LevelSettings& l) { l.props.push_back("Mug"); }, false},
        {"a star more",
         [](LevelSettings& l) {
             l.stars.push_back({{3.2f, 0.8f}});
         },
         false},
        {"no key", [](LevelSettings& l) { l.keys.clear(); }, false},
        // One star 1.2 m away: the three stars' mean is 0.4 m, at least 0.35.
        {"a star far off",
         [](LevelSettings& l) {
             l.stars[2].location = {2.8f, 1.5f};
         },
         false},
        // Each of the three 0.3 m off: a mean under 0.35 m.
        {"every star a little off",
         [](LevelSettings& l) {
             for (auto& s : l.stars)
                 s.location.y += 0.3f;
         },
         true},
        {"the key 0.5 m off", [](LevelSettings& l) { l.keys[0].location.x -= 0.5f; }, false},
        {"the barrier 0.5 m off", [](LevelSettings& l) { l.barriers[0].location.z = 0.5f; }, false},
        {"hoops instead of stars",
         [](LevelSettings& l) {
             l.casketballHoops = l.stars;
             l.stars.clear();
             l.CatsketBallTarget = 3;
         },
         false},
    };
    const LevelSettings a = StarLevel();
    for (const auto& c : cases) {
        LevelSettings b = StarLevel();
        b.LevelID = "B";
        c.change(b);
        std::string why;
        EXPECT_EQ(LevelSimilarity::NearCopies(a, b, &why), c.nearCopy) << c.what << ": " << why;
        EXPECT_EQ(LevelSimilarity::NearCopies(b, a), c.nearCopy) << c.what << ": the other way round";
    }
}

TEST(LevelSimilarityTest, PlacementsAreMatchedNearestPairFirstTheSameWayFromEitherSide) {
    // The nearest pair of all (2.1 and 2.0) is matched first, then 0 with -0.8: a mean of 0.45.
    // In list order 0 would take 2.0 and 2.1 take -0.8, a mean of 2.45.
    const std::vector<Vector3> a = {{0.0f, 0.0f, 0.0f}, {2.1f, 0.0f, 0.0f}};
    const std::vector<Vector3> b = {{2.0f, 0.0f, 0.0f}, {-0.8f, 0.0f, 0.0f}};
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(a, b), 0.45f, 1e-5f);
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(b, a), 0.45f, 1e-5f);
    // Greedy, not the best match: 2.1 takes 2.0 and leaves 0 to 5.0.
    const std::vector<Vector3> c = {{2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(a, c), 2.55f, 1e-5f);
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(c, a), 2.55f, 1e-5f);
    EXPECT_EQ(LevelSimilarity::MeanMatchedDistance({}, {}), 0.0f);
    // Two pairs 1 apart tie (1 with 0, -1 with 0); whichever list comes first, -1 takes 0 and 1
    // takes 3 (a mean of 1.5, not 2.5).
    const std::vector<Vector3> d = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    const std::vector<Vector3> e = {{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(d, e), 1.5f, 1e-5f);
    EXPECT_NEAR(LevelSimilarity::MeanMatchedDistance(e, d), 1.5f, 1e-5f);
}

// The proof over the content that ships: no two of its levels are near-copies.
TEST(LevelSimilarityTest, NoTwoShippedLevelsAreNearCopies) {
    std::vector<std::string> faults;
    const LevelContent content = LevelContent::Read(
        [](const std::string& file) {
            return FileUtil::ReadAll(FileUtil::Join(std::string(PAWZOLLA_SOURCE_DIR) + "/content", file));
        },
        faults);
    ASSERT_GT(content.Levels.size(), 1u);
    for (size_t i = 0; i < content.Levels.size(); ++i)
        for (size_t k = 0; k < i; ++k) {
            std::string why;
            EXPECT_FALSE(LevelSimilarity::NearCopies(content.Levels[k], content.Levels[i], &why))
                << content.Levels[i].LevelID << " is a near-copy of " << content.Levels[k].LevelID << ": "
                << why;
        }
}

} // namespace
} // namespace pz::test
