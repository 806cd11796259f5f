#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FramePacer.h"

using namespace pz;

// Frames whose work ends at the given times (seconds): the waits the pacer asks for, on a grid of
// 10 ms that a late frame moves and a fast one never leaves early.
TEST(FramePacerTest, WaitsFastFramesOntoAGridAndRestartsItAfterALateOne) {
    struct Case {
        const char* what;
        std::vector<double> ends;  // when each frame's swap returned, measured from the previous wait's end
        std::vector<double> waits; // expected
    };
    const Case cases[] = {
        {"fast frames wait out the interval", {0.0, 0.004, 0.002}, {0.0, 0.006, 0.008}},
        {"a late frame waits nothing and restarts the grid",
         {0.0, 0.004, 0.025, 0.003},
         {0.0, 0.006, 0.0, 0.007}},
        {"a frame that takes the interval exactly waits nothing", {0.0, 0.010, 0.010}, {0.0, 0.0, 0.0}},
        {"frames paced by the display's own wait need none", {0.0, 0.0099, 0.0101}, {0.0, 0.0001, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(0.010);
        double clock = 100.0; // any steady clock's origin
        for (size_t i = 0; i < c.ends.size(); ++i) {
            clock += c.ends[i];
            const double wait = pacer.WaitAfter(clock);
            EXPECT_NEAR(wait, c.waits[i], 1e-9) << "frame " << i;
            clock += wait;
        }
    }
}

TEST(FramePacerTest, WithoutARateItNeverWaits) {
    for (double interval : {0.0, -1.0}) {
        FramePacer pacer(interval);
        EXPECT_EQ(pacer.WaitAfter(1.0), 0.0);
        EXPECT_EQ(pacer.WaitAfter(1.001), 0.0);
    }
}
