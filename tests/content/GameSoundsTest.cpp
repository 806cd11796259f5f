/*
 * Checks the game's synthesized sounds through the clip library: the full list of names, each
 * clip's length, its loudness and its quiet ends. It also holds the library to making clips late
 * and repeatably: a clip's length is known before its samples exist, Get hands out one shared
 * clip, and Synthesize builds a separate one with equal samples.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/audio/GameSounds.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// Looks at samples from begin up to but not including end; an empty range gives 0.
float Peak(const std::vector<float>& samples, size_t begin, size_t end) {
    float peak = 0;
    for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { content::RegisterGameSounds(); }
};

// Building the content and the table, as a headless boot does, hands out every clip the table
// uses but makes none of them: only a device playing a clip makes it.
class HeadlessSoundsTest : public test::EngineFixture {};

TEST_F(HeadlessSoundsTest, BuildingTheContentAndTheTableMakesNoClip) {
    content::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadScene("Game").IsValid());
    Step();
    ASSERT_EQ(AudioClipLibrary::Names().size(), 13u);
    for (const std::string& name : AudioClipLibrary::Names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = AudioClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        // Asked before IsMade on purpose: if reading the length made the samples, the next check
        // would fail.
        EXPECT_GT(clip->Length(), 0.0f) << "the length is known without the samples";
        EXPECT_FALSE(clip->IsMade());
    }
}

TEST_F(GameSoundsTest, EveryClipHasItsLengthAndNeverClips) {
    // Shortest and longest allowed length in seconds. MusicLoop has the same number twice, so it
    // must last exactly 4 s.
    const std::pair<const char*, std::pair<float, float>> lengths[] = {
        {"Pop", {0.05f, 0.3f}},       {"Click", {0.02f, 0.1f}},    {"Clink", {0.2f, 1.0f}},
        {"Whoosh", {0.2f, 1.0f}},     {"Chime", {0.5f, 1.5f}},     {"Thud", {0.1f, 0.6f}},
        {"Boing", {0.2f, 0.8f}},      {"Break", {0.3f, 1.2f}},     {"Shatter", {0.5f, 1.5f}},
        {"Coin", {0.2f, 0.8f}},       {"MusicLoop", {4.0f, 4.0f}}, {"LoseJingle", {1.0f, 2.5f}},
        {"WinFanfare", {1.5f, 3.0f}},
    };
    // Equal counts make a newly registered clip fail here until it gets a row.
    ASSERT_EQ(AudioClipLibrary::Names().size(), std::size(lengths));
    for (const auto& [name, range] : lengths) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = AudioClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GE(clip->Length(), range.first);
        EXPECT_LE(clip->Length(), range.second);
        const auto& s = clip->Samples();
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        const float peak = Peak(s, 0, s.size());
        EXPECT_LE(peak, 0.8f + 1e-6f);
        EXPECT_GT(peak, 0.5f) << "audible";
        // Starts and ends without a click.
        EXPECT_LT(std::abs(s.front()), 0.05f);
        // The last 16 samples must all be quiet; the size is unsigned, so a clip needs at least
        // 16.
        EXPECT_LT(Peak(s, s.size() - 16, s.size()), 0.05f);
    }
}

TEST_F(GameSoundsTest, SynthesisIsTheSameEveryTime) {
    for (const std::string& name : AudioClipLibrary::Names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr shared = AudioClipLibrary::Get(name);
        const AudioClipPtr fresh = AudioClipLibrary::Synthesize(name);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->SampleCount(), shared->SampleCount()) << "the declared length is the made one";
        // Different objects with exactly equal samples, so any noise in a clip has to come from a
        // repeatable source.
        EXPECT_NE(fresh, shared);
        EXPECT_EQ(fresh->Samples(), shared->Samples());
    }
    EXPECT_EQ(AudioClipLibrary::Get("Pop"), AudioClipLibrary::Get("Pop")) << "shared, made once";
}

} // namespace
} // namespace pz
