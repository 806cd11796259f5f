#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pz {

// The level over a note: a linear attack, then an exponential decay (decay = time constant in
// seconds, 0 for none); release fades linearly to 0 over the last seconds of the note.
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0;
    float release = 0.01f;
};

// A small additive synthesiser that mixes tones and filtered noise into one mono buffer. Its
// noise comes from its own seeded generator, never the game's shared random, so the same calls
// give the same samples every run.
class AudioSynth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    using Envelope = SynthEnvelope;

    AudioSynth(float seconds, uint32_t seed = 1, int sampleRate = AudioClip::kDefaultSampleRate);
    // The length in samples of a buffer of `seconds` (what the constructor allocates).
    static size_t SampleCount(float seconds, int sampleRate = AudioClip::kDefaultSampleRate);

    // A tone from `start` for `duration` seconds whose frequency glides exponentially from
    // `fromHz` to `toHz`.
    void Tone(float start, float duration, float fromHz, float toHz, float gain, Wave wave = Wave::Sine,
              Envelope envelope = {});
    // White noise through a one-pole low-pass at `cutoffHz` (0: unfiltered) and, when
    // `highPassHz` > 0, a one-pole high-pass.
    void Noise(float start, float duration, float gain, float cutoffHz, float highPassHz = 0,
               Envelope envelope = {});

    int SampleRate() const { return m_SampleRate; }
    const std::vector<float>& Samples() const { return m_Buffer; }
    // The clip, scaled so its peak is `peak` (a silent buffer stays silent).
    AudioClipPtr Build(std::string name, float peak = 0.8f) const;

private:
    float EnvelopeAt(const Envelope& e, float t, float duration) const;
    float NextNoise();
    size_t Index(float seconds) const;

    int m_SampleRate;
    uint32_t m_State;
    std::vector<float> m_Buffer;
};

} // namespace pz
