#pragma once

#include "engine/core/Math.h"

namespace pz {

// Where a two-bone limb (root, joint, end) stands when its end reaches for a target.
struct TwoBonePose {
    Vector3 Joint{0.0f}; // the elbow or knee
    Vector3 End{0.0f};   // where the end got: the target, or the nearest point the limb reaches
    bool Reached = true; // false when the target lay beyond the limb's full length
};

// Solves a limb of two rigid bones (lengths upper and lower, both > 0) hanging from root so that
// its end lies on target. The joint bends towards bendHint (a direction; its part along the
// root-to-target line is ignored). A target farther than upper + lower is met by the straight limb
// pointing at it; one nearer than |upper - lower| by the fully folded limb. A target on the root
// itself points the limb along bendHint's perpendicular, folded. Pure: no state, no engine.
TwoBonePose SolveTwoBone(const Vector3& root, const Vector3& target, float upper, float lower,
                         const Vector3& bendHint);

} // namespace pz
