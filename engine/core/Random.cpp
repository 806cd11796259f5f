/*
 * Produces random numbers from one four-word state shared by all callers. InitState expands a seed
 * into that state, and NextUInt advances it. Floats, integers and vectors are all derived from
 * NextUInt, so an added or removed call shifts every later result of a seeded run.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace pz {
namespace {
uint32_t g_Seed = 0;
uint32_t g_State[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint32_t SplitMix(uint64_t& s) {
    // The counter is advanced through the reference, so each state word is mixed from a new value,
    // even for seed 0.
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::InitState(uint32_t seed) {
    g_Seed = seed;
    uint64_t s = seed;
    for (uint32_t& v : g_State)
        v = SplitMix(s);
    // An all-zero state would stay zero forever, because the generator only shifts, rotates and
    // combines its words with xor.
    if ((g_State[0] | g_State[1] | g_State[2] | g_State[3]) == 0)
        g_State[0] = 1;
}

uint32_t Random::Seed() {
    return g_Seed;
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(g_State[1] * 5, 7) * 9;
    // Taken before g_State[1] changes below; the order of these updates defines the sequence.
    const uint32_t t = g_State[1] << 9;
    g_State[2] ^= g_State[0];
    g_State[3] ^= g_State[1];
    g_State[1] ^= g_State[2];
    g_State[0] ^= g_State[3];
    g_State[2] ^= t;
    g_State[3] = Rotl(g_State[3], 11);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and dividing by the largest such value makes 1
    // reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Computed in 64 bits, since the distance between two ints can exceed the int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Scales instead of taking a remainder: for Range(0, 10), a draw of 0x80000000 gives 5 and the
    // largest draw gives 9.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are rejected to keep the density even, so the number of
        // draws per call varies.
        if (glm::dot(v, v) <= 1.0f)
            return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        const float len = std::sqrt(glm::dot(v, v));
        // Vectors near zero are redrawn, as dividing by their length would be inexact or
        // impossible.
        if (len > 1e-4f)
            return v / len;
    }
}

} // namespace pz
