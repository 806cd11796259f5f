#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

float Peak(const std::vector<float>& samples, size_t begin, size_t end) {
    float peak = 0;
    for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(AudioClipLibraryTest, EveryClipHasItsLengthAndNeverClips) {
    const std::pair<const char*, std::pair<float, float>> lengths[] = {
        {"Pop", {0.05f, 0.3f}},       {"Click", {0.02f, 0.1f}},    {"Clink", {0.2f, 1.0f}},
        {"Whoosh", {0.2f, 1.0f}},     {"Chime", {0.5f, 1.5f}},     {"Thud", {0.1f, 0.6f}},
        {"Boing", {0.2f, 0.8f}},      {"Break", {0.3f, 1.2f}},     {"Shatter", {0.5f, 1.5f}},
        {"Coin", {0.2f, 0.8f}},       {"MusicLoop", {4.0f, 4.0f}}, {"LoseJingle", {1.0f, 2.5f}},
        {"WinFanfare", {1.5f, 3.0f}},
    };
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
        EXPECT_LT(Peak(s, s.size() - 16, s.size()), 0.05f);
    }
}

TEST(AudioClipLibraryTest, SynthesisIsTheSameEveryTime) {
    for (const std::string& name : AudioClipLibrary::Names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr shared = AudioClipLibrary::Get(name);
        const AudioClipPtr fresh = AudioClipLibrary::Synthesize(name);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, shared);
        EXPECT_EQ(fresh->Samples(), shared->Samples());
    }
    EXPECT_EQ(AudioClipLibrary::Get("Pop"), AudioClipLibrary::Get("Pop")) << "shared, built once";
}

TEST(AudioClipLibraryTest, UnknownNameIsNullWithAWarning) {
    test::LogCapture log;
    EXPECT_EQ(AudioClipLibrary::Get("Meow"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Meow\""));
    EXPECT_EQ(AudioClipLibrary::Synthesize("Meow"), nullptr);
}

TEST(AudioSynthTest, ToneHasItsFrequencyAndBuildScalesToThePeak) {
    AudioSynth synth(1.0f, 1, 8000);
    synth.Tone(0, 1.0f, 100, 100, 3.0f, AudioSynth::Wave::Sine, {0, 0, 0});
    const auto& s = synth.Samples();
    ASSERT_EQ(s.size(), 8000u);
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 200, 2);
    const AudioClipPtr clip = synth.Build("Tone", 0.5f);
    EXPECT_NEAR(Peak(clip->Samples(), 0, clip->SampleCount()), 0.5f, 1e-4f);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

} // namespace
} // namespace pz
