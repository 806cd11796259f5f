/*
 * Plays sounds through a pool of audio sources and checks when a source is lent, how it is set up
 * and when it goes back. Play borrows a source if the matching player option allows it, applies a
 * clip with its pitch and volume, and has the source returned after one clip length. The pool's
 * active list is the measure of what is still on loan. The music player is tested apart, on an
 * engine of its own, because it keeps its own source and mutes it.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/meta/AudioInstance.h"
#include "game/meta/MusicPlayer.h"
#include "game/meta/Pool.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Makes a silent clip at 1000 samples per second, so 0.5 s becomes 500 samples. Tests depend on
// its length and name, not on its content.
AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1000,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

class AudioInstanceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        m_Starter = GameObject::Create("RoutineStarter")->AddComponent<RoutineStarter>();
        // The scope stays open to the end of SetUp, so the pool's table is filled before it
        // closes.
        ConstructionScope scope;
        m_Pool = GameObject::Create("Pools")->AddComponent<Pool>();
        m_Pool->m_Pool = {{"AudioSource", &m_Source, 2}};
    }
    void TearDown() override {
        // The engine goes first, so the player data is still there while the scene is taken down.
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
    }
    size_t Lent() const { return m_Pool->Find("AudioSource")->active.size(); }
    double GameTime() const { return m_Engine->Time().GameTime; }

    // The pool entry holds a pointer to this template, so it has to be a member that lives as long
    // as the pool.
    Template m_Source{"TestAudioSource", [](GameObject& root) { root.AddComponent<AudioSource>(); }};
    RoutineStarter* m_Starter = nullptr;
    Pool* m_Pool = nullptr;
};

} // namespace

// m_PlayAsMusic chooses which option counts, and the other one is ignored. The rows cover both
// kinds with just their own option on and with just the other one on.
TEST_F(AudioInstanceTest, MusicAndSoundsOptionsGateTheirOwnSounds) {
    struct Case {
        bool music, sounds, asMusic, plays;
    };
    const std::vector<Case> cases = {{true, false, false, false},
                                     {true, false, true, true},
                                     {false, true, true, false},
                                     {false, true, false, true}};
    for (const Case& c : cases) {
        PlayerData::Instance()->SetOption(PlayerData::Option::Music, c.music);
        PlayerData::Instance()->SetOption(PlayerData::Option::Sounds, c.sounds);
        AudioInstance sound;
        sound.m_PlayAsMusic = c.asMusic;
        sound.m_AudioClips = {Clip("beep", 1.0f)};
        AudioSource* source = sound.Play();
        EXPECT_EQ(source != nullptr, c.plays) << c.music << c.sounds << c.asMusic;
        EXPECT_EQ(Lent(), c.plays ? 1u : 0u) << "a muted sound borrows nothing";
        // Handing the source back by hand keeps the count for the next row starting at zero.
        if (source)
            Pool::Return("AudioSource", &source->GetGameObject());
    }
}

TEST_F(AudioInstanceTest, ASourceIsLentForOneClipLengthEvenWhenLooping) {
    // The order matters: the starter is destroyed in the second pass and is not created again.
    for (bool withStarter : {true, false}) {
        if (!withStarter) {
            Destroy(m_Starter); // the pool then runs the hand-back itself
            Step();
        }
        AudioInstance sound;
        sound.m_AudioClips = {Clip("loop", 0.5f)};
        sound.m_Looping = true;
        AudioSource* source = sound.Play();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->Loop());
        EXPECT_EQ(source->Clip()->Name(), "loop");

        const double start = GameTime();
        // The loops wait on game time and check 0.05 s either side of the 0.5 s clip length.
        // Looping does not extend the loan.
        while (GameTime() < start + 0.45)
            Step();
        EXPECT_TRUE(source->GetGameObject().ActiveSelf()) << withStarter;
        while (GameTime() < start + 0.55)
            Step();
        EXPECT_FALSE(source->GetGameObject().ActiveSelf()) << withStarter;
        EXPECT_EQ(Lent(), 0u) << withStarter;
    }
}

// Unlike a muted sound, which gives null, this one gives a source that is already inactive and
// back in the pool. A caller cannot take a non-null result as proof that something is playing.
TEST_F(AudioInstanceTest, AnEmptyClipListReturnsTheSourceAtOnce) {
    AudioInstance sound;
    AudioSource* source = sound.Play();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->GetGameObject().ActiveSelf());
    EXPECT_EQ(Lent(), 0u);
}

TEST_F(AudioInstanceTest, DrawsStayInTheirRangesAndDefaultToOne) {
    // A fixed seed makes the 200 draws below repeat from run to run, so the check that all three
    // clips turn up cannot fail by chance.
    Random::InitState(11);
    AudioInstance sound;
    EXPECT_EQ(sound.GetRandomClip(), nullptr);
    sound.m_AudioClips = {Clip("a", 0.1f)};
    EXPECT_EQ(sound.GetRandomClip(), sound.m_AudioClips[0]);
    sound.m_AudioClips = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
    sound.MinPitch = 0.8f;
    sound.MaxPitch = 1.2f;
    sound.MinVolume = 0.3f;
    sound.MaxVolume = 0.6f;
    EXPECT_EQ(sound.GetRandomPitch(), 1.0f) << "ranges apply only when shifting is on";
    EXPECT_EQ(sound.GetRandomVolume(), 1.0f);

    sound.ApplyPitchingShifting = sound.ApplyVolumeShifting = true;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(sound.GetRandomClip()->Name());
        const float pitch = sound.GetRandomPitch(), volume = sound.GetRandomVolume();
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
        EXPECT_GE(volume, 0.3f);
        EXPECT_LE(volume, 0.6f);
    }
    EXPECT_EQ(seen.size(), 3u);

    // Play must put drawn values on the source itself, so the same ranges are checked there.
    AudioSource* source = sound.Play();
    ASSERT_NE(source, nullptr);
    EXPECT_GE(source->Pitch(), 0.8f);
    EXPECT_LE(source->Pitch(), 1.2f);
    EXPECT_GE(source->Volume(), 0.3f);
    EXPECT_LE(source->Volume(), 0.6f);
    EXPECT_FALSE(source->Loop());
}

TEST(MusicPlayerTest, LoopsTheMusicAndFollowsTheMusicOption) {
    // The log capture is declared before the engine and therefore outlives it.
    pz::test::LogCapture log;
    pz::Engine engine;
    pz::PlayerData::SetInstance(pz::PlayerData::CreateNew());
    pz::content::RegisterGameSounds();
    pz::GameObject* go = pz::GameObject::Create("Music");
    go->AddComponent<pz::MusicPlayer>();
    engine.Tick(1.0 / 60.0);
    auto* source = go->GetComponent<pz::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->Mute());
    pz::PlayerData::Instance()->SetOption(pz::PlayerData::Option::Music, false);
    // The option is picked up on a tick, so one has to pass before the mute shows.
    engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(source->IsPlaying()) << "muted, not stopped: it picks up where it is";
    // The player data is global and would otherwise remain set for the next test.
    pz::PlayerData::SetInstance(nullptr);
}
