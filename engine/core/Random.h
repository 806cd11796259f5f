#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace pz {

// The shared uniform random generator (xoshiro128**). Re-seeding makes a run repeat exactly;
// results do not depend on the standard library's distributions.
class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t Seed();
    static uint32_t NextUInt();
    // Uniform in [0, 1].
    static float Value();
    // Uniform float in [min, max] (inclusive, like the usual engine API).
    static float Range(float min, float max);
    // Uniform int in [min, max) ; returns min when max <= min.
    static int Range(int min, int maxExclusive);
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

} // namespace pz
