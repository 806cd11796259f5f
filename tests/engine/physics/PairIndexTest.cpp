#include <unordered_map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/internal/ContactTracker.h"

namespace pz::test {
namespace {

// The contact pass relies on this map surviving heavy insert/erase churn with colliding keys.
TEST(PairIndexTest, MatchesAReferenceMapUnderChurn) {
    Random::InitState(3);
    PairIndex index;
    std::unordered_map<uint64_t, uint32_t> reference;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t key = 1 + Random::Range(0, 300); // few keys: long probe runs, many re-inserts
        if (Random::Value() < 0.45f) {
            index.Erase(key);
            reference.erase(key);
        } else {
            const auto [slot, inserted] = index.Insert(key, static_cast<uint32_t>(i));
            EXPECT_EQ(inserted, reference.emplace(key, i).second);
            *slot = reference[key] = static_cast<uint32_t>(i);
        }
        if (i % 97 == 0)
            for (uint64_t k = 1; k <= 301; ++k) {
                const uint32_t* found = index.Find(k);
                const auto it = reference.find(k);
                ASSERT_EQ(found != nullptr, it != reference.end()) << "key " << k << " at step " << i;
                if (found)
                    EXPECT_EQ(*found, it->second);
            }
    }
}

} // namespace
} // namespace pz::test
