/*
 * Feeds a quality governor made-up frame times, with no window and no real clock, and checks the
 * levels it moves to; the last test checks level names, settings and the level chosen for a
 * renderer name. Feed pushes frames into a governor the test owns, so time and level built up by
 * one call carry into the next. Two simulated machines instead take each frame's length from the
 * level in force, closing the loop between level and speed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

using namespace pz;
using Level = RenderQuality::Level;

namespace {
// Feeds `seconds` of frames each `frame` long; returns the levels it changed to, in order.
std::vector<Level> Feed(QualityGovernor& governor, double frame, double seconds) {
    std::vector<Level> changes;
    Level last = governor.Current();
    // Only simulated time counts: 0.3 s frames for 8 s make 27 calls, the last at 7.8. The frame
    // length must be above zero or the loop would not end.
    for (double t = 0; t < seconds; t += frame) {
        const Level now = governor.AddFrame(frame);
        if (now != last)
            changes.push_back(now);
        last = now;
    }
    return changes;
}
} // namespace

TEST(QualityGovernorTest, StepsDownOnlyOnSustainedLongFrames) {
    struct Case {
        const char* what;
        double frame;   // seconds each
        double seconds; // fed for this long
        std::vector<Level> changes;
    };
    const Case cases[] = {
        {"60 frames a second stay", 1.0 / 60, 30, {}},
        {"55 a second are close enough", 1.0 / 55, 30, {}},
        {"20 a second step down twice", 1.0 / 20, 30, {Level::Medium, Level::Low}},
        {"3 a second step down within seconds", 0.3, 8, {Level::Medium, Level::Low}},
        {"one slow window is not enough", 1.0 / 20, 0.6, {}},
        {"frames over a second (loads) are not counted", 1.5, 30, {}},
    };
    for (const Case& c : cases) {
        // A fresh governor for each row, since the level reached by one row would otherwise be the
        // start of the next.
        QualityGovernor governor(Level::High);
        EXPECT_EQ(Feed(governor, c.frame, c.seconds), c.changes) << c.what;
    }
}

TEST(QualityGovernorTest, OneStallAmongSmoothFramesIsNotSlow) {
    QualityGovernor governor(Level::High);
    // Each round is about 54 frames of 17 ms and one of 400 ms. Their plain mean, 1.3 s over 55
    // frames, is some 24 ms, slower than the 18 ms frames accepted above, yet the level must hold.
    for (int second = 0; second < 20; ++second) {
        Feed(governor, 1.0 / 60, 0.9);
        governor.AddFrame(0.4); // a hitch every second
    }
    EXPECT_EQ(governor.Current(), Level::High);
}

TEST(QualityGovernorTest, StepsUpOnlyAfterLongFastRunsAndNeverFlaps) {
    QualityGovernor governor(Level::Low);
    EXPECT_TRUE(Feed(governor, 1.0 / 70, 60).empty()) << "at the target, not far under it: no step up";
    EXPECT_TRUE(Feed(governor, 1.0 / 200, 3).empty()) << "a few fast seconds are not enough";
    // The same governor is fed on, so 3 and 4 seconds make 7 fast seconds in a row, which earn
    // exactly one step.
    EXPECT_EQ(Feed(governor, 1.0 / 200, 4), std::vector<Level>{Level::Medium});

    // A machine where High is slow and Medium very fast: High is tried again once, then never.
    QualityGovernor flapping(Level::High);
    int ups = 0, downs = 0;
    Level last = flapping.Current();
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // The length follows the level returned for the previous frame. The path is High, Medium,
        // High, Medium: two steps down and one up.
        const Level now = flapping.AddFrame(last == Level::High ? 1.0 / 30 : 1.0 / 200);
        ups += now > last ? 1 : 0;
        downs += now < last ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(flapping.Current(), Level::Medium);

    // Low very fast, Medium just short of the target (52 a second, within the slow margin): the
    // step up is taken back at once, and Medium is not tried again.
    QualityGovernor trial(Level::Low);
    std::vector<Level> changes;
    last = trial.Current();
    for (int frame = 0; frame < 60 * 120; ++frame) {
        const Level now = trial.AddFrame(last == Level::Low ? 1.0 / 150 : 1.0 / 52);
        if (now != last)
            changes.push_back(now);
        last = now;
    }
    EXPECT_EQ(changes, (std::vector<Level>{Level::Medium, Level::Low}));
}

TEST(RenderQualityTest, LevelsNamesAndStartingPoints) {
    for (Level level : {Level::Low, Level::Medium, Level::High})
        EXPECT_EQ(RenderQuality::Parse(RenderQuality::Name(level)), level);
    for (const char* bad : {"", "HIGH", "ultra", "auto"})
        EXPECT_FALSE(RenderQuality::Parse(bad).has_value()) << bad;

    const RenderQualitySettings low = RenderQuality::Settings(Level::Low);
    const RenderQualitySettings high = RenderQuality::Settings(Level::High);
    EXPECT_EQ(high.shadowMapSize, 2048) << "the full look is the one a desktop GPU always drew";
    EXPECT_EQ(high.shadowTaps, 9);
    EXPECT_EQ(high.msaaSamples, 4);
    EXPECT_EQ(high.renderScale, 1.0f);
    // Size times taps stands for the cost of shadows, so Low may save on either.
    EXPECT_LT(low.shadowMapSize * low.shadowTaps, high.shadowMapSize * high.shadowTaps);
    EXPECT_LT(low.renderScale, 1.0f);

    struct Case {
        const char* renderer;
        Level start;
    };
    // A word alone does not decide: the Radeon name contains LLVM and still starts High, and ANGLE
    // starts Low or High by the device it wraps.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Level::Low},
        {"softpipe", Level::Low},
        {"Google SwiftShader", Level::Low},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", Level::Low},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Level::High},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", Level::High},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", Level::High},
        // A browser's generic name says nothing of the device: one step from either end.
        {"WebKit WebGL", Level::Medium},
        {"Mozilla", Level::Medium},
        {" WebGL ", Level::Medium},
        {"", Level::Medium},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", Level::High},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderQuality::StartLevel(c.renderer), c.start) << c.renderer;
}
