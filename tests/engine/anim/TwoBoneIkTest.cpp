#include "engine/anim/TwoBoneIk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pz::Vector3;

struct Case {
    std::string name;
    Vector3 target;
    bool reached;
    Vector3 end; // where the limb's end must be
};

// A limb of bones 0.4 and 0.5 from (1, 2, 3), bending towards +y.
TEST(TwoBoneIkTest, BonesKeepTheirLengthsAndTheEndGoesAsFarAsTheyReach) {
    const Vector3 root{1, 2, 3};
    const float upper = 0.4f, lower = 0.5f;
    const Vector3 up{0, 1, 0};
    const Case cases[] = {
        {"inside", root + Vector3(0.6f, 0, 0), true, root + Vector3(0.6f, 0, 0)},
        {"at the full length", root + Vector3(0, 0, -0.9f), true, root + Vector3(0, 0, -0.9f)},
        {"beyond: stops on the line", root + Vector3(3.0f, 0, 0), false, root + Vector3(0.9f, 0, 0)},
        {"too near: folded", root + Vector3(0.05f, 0, 0), false, root + Vector3(0.1f, 0, 0)},
        {"zero reach", root, false, root + Vector3(0.1f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pz::TwoBonePose pose = pz::SolveTwoBone(root, c.target, upper, lower, up);
        EXPECT_EQ(pose.Reached, c.reached);
        EXPECT_NEAR(glm::length(pose.Joint - root), upper, 1e-4f);
        EXPECT_NEAR(glm::length(pose.End - pose.Joint), lower, 1e-4f);
        if (c.name != "zero reach")
            EXPECT_NEAR(glm::length(pose.End - c.end), 0.0f, 1e-4f);
        else
            EXPECT_NEAR(glm::length(pose.End - root), 0.1f, 1e-4f); // any direction, folded
    }
}

TEST(TwoBoneIkTest, TheJointBendsTowardsTheHintEvenWhenTheHintLeansAlongTheReach) {
    const Vector3 root{0, 0, 0}, target{0.5f, 0, 0};
    // The hint's part along the reach is ignored: straight up and up-and-forward bend alike.
    for (const Vector3 hint : {Vector3(0, 1, 0), Vector3(3, 1, 0), Vector3(-2, 0.5f, 0)}) {
        const pz::TwoBonePose pose = pz::SolveTwoBone(root, target, 0.4f, 0.4f, hint);
        EXPECT_GT(pose.Joint.y, 0.2f);
        EXPECT_NEAR(pose.Joint.z, 0.0f, 1e-5f);
        EXPECT_NEAR(pose.Joint.x, 0.25f, 1e-4f); // equal bones: the joint over the middle
    }
    // A hint along the reach itself still gives a bent limb of the right lengths.
    const pz::TwoBonePose along = pz::SolveTwoBone(root, target, 0.4f, 0.4f, Vector3(1, 0, 0));
    EXPECT_NEAR(glm::length(along.Joint), 0.4f, 1e-4f);
    EXPECT_NEAR(glm::length(along.End - target), 0.0f, 1e-4f);
    // Zero reach with equal bones: the limb folds onto itself, the joint out towards the hint.
    const pz::TwoBonePose folded = pz::SolveTwoBone(root, root, 0.4f, 0.4f, Vector3(0, 0, -1));
    EXPECT_NEAR(glm::length(folded.Joint - Vector3(0, 0, -0.4f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(folded.End - root), 0.0f, 1e-4f);
}

} // namespace
