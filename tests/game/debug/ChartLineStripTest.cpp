/*
 * Checks the geometry that turns a series of values into a line of quads. SetValues takes a
 * rectangle, the values, the index of the oldest one, the value range and the thickness, and n
 * drawable values give n - 1 segments with four vertices and six indices each. The constructor
 * argument limits how many values are drawn. The tests mostly compare centre lines, which do not
 * depend on the thickness.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "game/debug/ChartLineStrip.h"

namespace pz {
namespace {

// Left end of segment k: the centre between its first two vertices.
Vector3 SegmentStart(const ChartLineStrip& strip, size_t k) {
    // Averaging the two vertices cancels the thickness offset: (0, 7) and (0, 3) give the centre
    // (0, 5). Segment k must exist, as the index is not checked.
    return (strip.Vertices()[4 * k] + strip.Vertices()[4 * k + 1]) * 0.5f;
}
// The right end lies between the third and fourth vertices of the segment, in the same way.
Vector3 SegmentEnd(const ChartLineStrip& strip, size_t k) {
    return (strip.Vertices()[4 * k + 2] + strip.Vertices()[4 * k + 3]) * 0.5f;
}

// Three values give two segments, hence 8 vertices and 4 triangles. An empty series leaves that
// mesh as it was, while a single value is a real series with no segment and clears it.
TEST(ChartLineStripTest, OneValueBuildsNoSegmentAndAnEmptySeriesChangesNothing) {
    ChartLineStrip strip(8);
    const std::vector<float> three{1, 2, 3};
    strip.SetValues({0, 0, 100, 50}, three, 0, 0, 4, 2);
    ASSERT_EQ(strip.GetMesh()->VertexCount(), 8u);
    ASSERT_EQ(strip.GetMesh()->TriangleCount(), 4u);

    strip.SetValues({0, 0, 100, 50}, std::vector<float>{}, 0, 0, 4, 2);
    EXPECT_EQ(strip.GetMesh()->VertexCount(), 8u) << "no values: the last chart stays";

    const std::vector<float> one{5};
    strip.SetValues({0, 0, 100, 50}, one, 0, 0, 4, 2);
    EXPECT_EQ(strip.GetMesh()->VertexCount(), 0u);
    EXPECT_EQ(strip.GetMesh()->TriangleCount(), 0u);
    EXPECT_TRUE(strip.Vertices().empty());
}

// Height is y + height * (1 - (value - min) / range), so the largest value lies at the rectangle's
// y. With y = 10, height 50 and range 0 to 10, the value 5 lands on 35. When max is not above min
// the range becomes 0.1, so 2.05 over a minimum of 2 is half way and also lands on 35.
TEST(ChartLineStripTest, ValuesSpanTheRectangleWithLargerValuesNearItsY) {
    struct Case {
        const char* name;
        std::vector<float> values;
        float min, max;
        std::vector<float> expectedY; // one per value
    };
    const Case cases[] = {
        {"range max - min", {0, 10, 5}, 0, 10, {60, 10, 35}},
        {"max equal to min gives the range 0.1", {2, 2.05f}, 2, 2, {60, 35}},
        {"max below min gives the range 0.1", {2, 2.1f}, 2, 1, {60, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLineStrip strip(16);
        strip.SetValues({20, 10, 90, 50}, c.values, 0, c.min, c.max, 1);
        // One fewer than the values, which also spaces them: with three values the middle one lies
        // at x = 20 + 90 / 2 = 65.
        const size_t segments = c.values.size() - 1;
        ASSERT_EQ(strip.Vertices().size(), 4 * segments);
        for (size_t k = 0; k < segments; ++k) {
            EXPECT_NEAR(SegmentStart(strip, k).x, 20 + 90.0f * k / segments, 1e-3);
            EXPECT_NEAR(SegmentStart(strip, k).y, c.expectedY[k], 1e-3);
            EXPECT_NEAR(SegmentEnd(strip, k).y, c.expectedY[k + 1], 1e-3);
        }
        EXPECT_NEAR(SegmentEnd(strip, segments - 1).x, 110, 1e-3) << "the last value sits on the right edge";
    }
}

TEST(ChartLineStripTest, TheRingBuffersOldestEntryComesFirst) {
    const std::vector<float> ring{30, 10, 20}; // oldest at 1: the series is 10, 20, 30
    // The start index wraps in both directions: 4 - 3 and -2 + 3 are both 1, so the three runs
    // must draw the same line.
    for (const int start : {1, 4, -2}) {
        SCOPED_TRACE(start);
        ChartLineStrip strip(3);
        strip.SetValues({0, 0, 2, 30}, ring, start, 0, 30, 1);
        ASSERT_EQ(strip.Vertices().size(), 8u);
        EXPECT_NEAR(SegmentStart(strip, 0).y, 20, 1e-3); // 10
        EXPECT_NEAR(SegmentStart(strip, 1).y, 10, 1e-3); // 20
        EXPECT_NEAR(SegmentEnd(strip, 1).y, 0, 1e-3);    // 30
    }
}

// The value 1 in the range 0 to 2 lies at y = 5, and thickness 4 puts the edges 2 to each side, at
// 7 and 3.
TEST(ChartLineStripTest, EachSegmentIsAQuadOfTheThicknessAcrossItsDirection) {
    ChartLineStrip strip(4);
    const std::vector<float> flat{1, 1};
    strip.SetValues({0, 0, 10, 10}, flat, 0, 0, 2, 4);
    const std::vector<Vector3> expected{{0, 7, 0}, {0, 3, 0}, {10, 7, 0}, {10, 3, 0}};
    ASSERT_EQ(strip.Vertices().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(strip.Vertices()[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(strip.Vertices()[i].y, expected[i].y, 1e-4) << i;
    }
    // The two triangles share the diagonal from vertex 0 to vertex 3 and turn the same way, so
    // both face the same side.
    EXPECT_EQ(strip.Indices(), (std::vector<uint32_t>{0, 3, 2, 0, 1, 3}));

    // Indices of the second segment start at its own four vertices.
    const std::vector<float> three{0, 1, 2};
    strip.SetValues({0, 0, 10, 10}, three, 0, 0, 2, 1);
    EXPECT_EQ(strip.Indices(), (std::vector<uint32_t>{0, 3, 2, 0, 1, 3, 4, 7, 6, 4, 5, 7}));
}

// When the series exceeds the capacity, the oldest values are left out. The first point drawn is
// then 3, at y = 10 - 3 = 7, and the last is 5, at y = 5.
TEST(ChartLineStripTest, AnOverlongSeriesDrawsItsNewestValuesAndAFlatOneStaysFinite) {
    ChartLineStrip strip(3);
    const std::vector<float> five{1, 2, 3, 4, 5}; // room for three: 3, 4, 5
    strip.SetValues({0, 0, 2, 10}, five, 0, 0, 10, 1);
    ASSERT_EQ(strip.Vertices().size(), 8u);
    EXPECT_NEAR(SegmentStart(strip, 0).y, 7, 1e-3);
    EXPECT_NEAR(SegmentEnd(strip, 1).y, 5, 1e-3);

    // A rectangle with no width puts both ends of a segment on one point: no direction, no NaN.
    const std::vector<float> same{3, 3};
    // Both points fall on (5, 12), so the segment has length zero and dividing by that length
    // would give NaN.
    strip.SetValues({5, 5, 0, 10}, same, 0, 0, 10, 2);
    for (const Vector3& v : strip.Vertices())
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

} // namespace
} // namespace pz
