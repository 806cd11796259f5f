/*
 * Checks that a clip registered by name reports its length at once but is synthesised only when
 * its samples are read, and that the synth gives the frequency and peak asked for. A builder is
 * registered with a declared duration; Get hands out one shared clip per name, while Synthesize
 * makes a separate one. The build counter is what lets the first test tell a stored result from a
 * repeated build.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// Scans the half-open range from begin to end and returns the largest magnitude, or 0 for an empty
// range. The caller keeps end within the vector.
float Peak(const std::vector<float>& samples, size_t begin, size_t end) {
    float peak = 0;
    for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

int g_Builds = 0;

AudioClipPtr Beep() {
    ++g_Builds;
    AudioSynth s(0.25f, 3);
    s.Tone(0, 0.25f, 440, 440, 1.0f);
    return s.Build("Beep");
}

// Says it lasts 0.1 s but makes a whole second.
AudioClipPtr TooLong() {
    AudioSynth s(1.0f, 4);
    s.Tone(0, 1.0f, 440, 440, 1.0f);
    return s.Build("TooLong");
}

TEST(AudioClipLibraryTest, AClipKnowsItsLengthAtOnceAndIsMadeOnceWhenItsSamplesAreRead) {
    AudioClipLibrary::Register("Beep", 0.25f, Beep);
    g_Builds = 0;
    const AudioClipPtr clip = AudioClipLibrary::Get("Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_EQ(clip->SampleCount(), AudioSynth::SampleCount(0.25f));
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(AudioSynth::SampleCount(0.25f)) / 44100.0f);
    EXPECT_FALSE(clip->IsMade());
    EXPECT_EQ(g_Builds, 0) << "asking for the clip makes nothing";
    const std::vector<float>& samples = clip->Samples();
    EXPECT_TRUE(clip->IsMade());
    EXPECT_EQ(samples.size(), clip->SampleCount());
    EXPECT_GT(Peak(samples, 0, samples.size()), 0.5f);
    // The same address shows that a second read returns the stored vector; the build count of 1
    // below confirms it.
    EXPECT_EQ(&clip->Samples(), &samples);
    EXPECT_EQ(AudioClipLibrary::Get("Beep"), clip) << "one shared clip per name";
    EXPECT_EQ(g_Builds, 1);

    const AudioClipPtr fresh = AudioClipLibrary::Synthesize("Beep");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, clip);
    EXPECT_EQ(fresh->Samples(), clip->Samples()) << "deterministic";
    EXPECT_EQ(g_Builds, 2);
    EXPECT_NE(std::find(AudioClipLibrary::Names().begin(), AudioClipLibrary::Names().end(), "Beep"),
              AudioClipLibrary::Names().end());
}

TEST(AudioClipLibraryTest, ABuilderThatMisjudgesItsLengthIsFittedToTheDeclaredOne) {
    test::LogCapture log;
    // At 44100 Hz the declared 0.1 s is about 4410 samples, a tenth of what the builder delivers.
    // The log is checked only after the samples have been read, since reading is what runs the
    // builder.
    AudioClipLibrary::Register("TooLong", 0.1f, TooLong);
    const AudioClipPtr clip = AudioClipLibrary::Get("TooLong");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples().size(), AudioSynth::SampleCount(0.1f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"TooLong\" was made with 44100 samples"));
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
    // A sine changes sign twice per period, so 100 Hz over one second gives 200 crossings; the
    // tolerance of 2 allows for the two ends.
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 200, 2);
    // The second argument is the peak to which the finished samples are scaled, whatever level the
    // tone had before.
    const AudioClipPtr clip = synth.Build("Tone", 0.5f);
    EXPECT_NEAR(Peak(clip->Samples(), 0, clip->SampleCount()), 0.5f, 1e-4f);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

} // namespace
} // namespace pz
