/*
 * Plays sources through SDL_mixer and looks at the mixer's own channels to see what each call on a
 * source led to. A test sets the driver's environment variable first, then opens the audio system,
 * and only then makes and plays a source. Stopping, deactivating or reaching the clip's end must
 * each leave no channel playing.
 */
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// Opens a real mixer; ctest runs each case in its own process, so the driver choice of one
// case does not leak into the next.
class AudioSystemTest : public test::EngineFixture {
protected:
    // The audio system is released before the base fixture does its own teardown.
    void TearDown() override {
        m_Audio.reset();
        EngineFixture::TearDown();
    }

    AudioSource* MakeSource(float seconds) {
        const auto frames = static_cast<size_t>(seconds * 8000);
        auto clip = std::make_shared<AudioClip>("Tone", 8000, std::vector<float>(frames, 0.1f));
        AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
    // Returns the lowest busy channel, or -1 when all are silent. With one source playing, that
    // channel is its voice.
    static int PlayingChannel() {
        for (int c = 0; c < AudioSystem::kChannels; ++c)
            if (Mix_Playing(c))
                return c;
        return -1;
    }

    std::unique_ptr<AudioSystem> m_Audio = std::make_unique<AudioSystem>();
};

TEST_F(AudioSystemTest, DummyDriverPlaysWithoutASoundCard) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(m_Audio->Open());
    EXPECT_EQ(m_Audio->DriverName(), "dummy");
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 0);

    AudioSource* source = MakeSource(1.0f);
    source->SetLoop(true);
    source->Play();
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0);
    // Length in bytes, kept as a number because the chunk on the channel changes later. It is only
    // compared with another chunk's length, so the output format does not matter.
    const Uint32 normalLength = Mix_GetChunk(channel)->alen;
    source->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // Pitch resamples: twice the pitch, half the samples; nearby pitches share one cached chunk.
    source->SetPitch(1.004f);
    source->Play();
    // Pitch 1.004 adds no entry: it reuses the chunk made for pitch 1. Pitch 2 below is far enough
    // away to need its own.
    EXPECT_EQ(m_Audio->CachedChunkCount(), 1u);
    source->SetPitch(2.0f);
    source->Play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "playing again replaces the voice";
    EXPECT_EQ(m_Audio->CachedChunkCount(), 2u);
    EXPECT_NEAR(static_cast<double>(Mix_GetChunk(PlayingChannel())->alen), normalLength / 2.0, 16);

    source->GetGameObject().SetActive(false); // how pools take a source back
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioSystemTest, FallsBackToTheDummyDriverWhenTheDeviceDoesNotOpen) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A driver that cannot be opened is not a failure for the caller: Open still succeeds, with a
    // warning.
    ASSERT_TRUE(m_Audio->Open());
    EXPECT_EQ(m_Audio->DriverName(), "dummy");
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "using the silent dummy driver"));

    AudioSource* source = MakeSource(0.25f);
    source->Play();
    EXPECT_GE(PlayingChannel(), 0);
    // 0.3 s is past the end of the 0.25 s clip.
    Step(3, 0.1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "the voice ends with the source's clock";
}

} // namespace
} // namespace pz
