/*
 * Tests a source's own playback clock with no mixer behind it, by stepping the engine in frames of
 * 0.1 s and reading the time back. The fixture's half-second clip lasts five such frames at normal
 * pitch. Time starts to count in the frame after Play, follows real time scaled by pitch, and
 * returns to zero when the clip ends or is stopped.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// Plays a source from its own every-frame hook, once.
class Starter final : public Component {
public:
    void SetSource(AudioSource* source) { m_Source = source; }

protected:
    // The pointer is dropped after the first call; otherwise each later frame would play the clip
    // again from its start.
    void Update() override {
        if (m_Source)
            m_Source->Play();
        m_Source = nullptr;
    }

private:
    AudioSource* m_Source = nullptr;
};

// No audio system at all: the headless case.
class AudioSourceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // 500 samples at 1000 Hz last 0.5 s.
        m_Clip = std::make_shared<AudioClip>("HalfSecond", 1000, std::vector<float>(500, 0.25f));
        m_Object = GameObject::Create("Speaker");
        m_Source = m_Object->AddComponent<AudioSource>();
        m_Source->SetClip(m_Clip);
    }
    void TearDown() override {
        // The pause is set through a static call, not on an object of this fixture, so it is
        // lifted here even if a test ended while paused.
        AudioListener::SetPause(false);
        EngineFixture::TearDown();
    }

    AudioClipPtr m_Clip;
    GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
};

TEST_F(AudioSourceTest, OneShotCountsFromTheNextFrameAndStopsAtTheClipsEnd) {
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);
    Step(4, 0.1);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_NEAR(m_Source->Time(), 0.4f, 1e-5f);
    Step(1, 0.1);
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);

    m_Source->Play();
    Step(2, 0.1);
    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchScalesTime) {
    m_Source->SetLoop(true);
    m_Source->SetPitch(2);
    m_Source->Play();
    // 0.3 s at double pitch advances the clip by 0.6 s, which wraps past its 0.5 s length to 0.1.
    Step(3, 0.1);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_NEAR(m_Source->Time(), 0.1f, 1e-5f);
    Step(10, 0.1);
    EXPECT_TRUE(m_Source->IsPlaying());

    // Zero would stop the clock, so the setter raises it to the minimum pitch.
    m_Source->SetPitch(0);
    EXPECT_FLOAT_EQ(m_Source->Pitch(), AudioSource::kMinPitch);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsTimeAndGameTimeScaleDoesNot) {
    m_Source->Play();
    Step(1, 0.1);
    AudioListener::SetPause(true);
    Step(3, 0.1);
    EXPECT_NEAR(m_Source->Time(), 0.1f, 1e-5f);
    AudioListener::SetPause(false);
    m_Engine->Time().TimeScale = 0; // a paused game still plays its sounds on real time
    // Two more frames add 0.2 s to the 0.1 s held during the pause, although scaled game time
    // stands still.
    Step(2, 0.1);
    EXPECT_NEAR(m_Source->Time(), 0.3f, 1e-5f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileInactive) {
    m_Source->SetClip(nullptr);
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());

    m_Source->SetClip(m_Clip);
    m_Source->Play();
    m_Object->SetActive(false);
    EXPECT_FALSE(m_Source->IsPlaying()) << "deactivating stops it";
    // Playing on an inactive object is refused, and the warning names that object.
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "\"Speaker\""));
}

TEST_F(AudioSourceTest, TimeDoesNotDependOnWhetherPlayRanBeforeOrAfterTheSourcesHook) {
    // Hooks run in creation order: the first starter runs before its source's hook, the
    // second after it.
    Starter* first = GameObject::Create("First")->AddComponent<Starter>();
    AudioSource* early = GameObject::Create("EarlySpeaker")->AddComponent<AudioSource>();
    early->SetClip(m_Clip);
    first->SetSource(early);
    GameObject::Create("Second")->AddComponent<Starter>()->SetSource(m_Source);
    // Play happens during the first of the three frames, which does not count, so both sources
    // have two frames, 0.2 s, behind them.
    Step(3, 0.1);
    EXPECT_NEAR(early->Time(), 0.2f, 1e-5f);
    EXPECT_NEAR(m_Source->Time(), 0.2f, 1e-5f);
}

} // namespace
} // namespace pz
