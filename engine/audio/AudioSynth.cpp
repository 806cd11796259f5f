/*
 * Mixes notes into a buffer whose length is fixed at construction, then turns a scaled copy into a
 * clip. Tone and Noise both map seconds to a sample range through Index, shape each sample with
 * EnvelopeAt and add to what is there, so notes may overlap. Noise calls share one generator
 * state, so changing their order or length changes the later ones.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

namespace pz {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// A seed of 0 becomes 1, because xorshift never leaves the zero state.
AudioSynth::AudioSynth(float seconds, uint32_t seed, int sampleRate)
    : m_SampleRate(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate), m_State(seed ? seed : 1),
      m_Buffer(SampleCount(seconds, m_SampleRate)) {}

size_t AudioSynth::SampleCount(float seconds, int sampleRate) {
    const int rate = sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate;
    // Rounds up, so any positive length gives at least one sample; 0.5 s at 44100 Hz gives 22050.
    return static_cast<size_t>(std::ceil(std::max(seconds, 0.0f) * static_cast<float>(rate)));
}

size_t AudioSynth::Index(float seconds) const {
    const double i = std::round(std::max(seconds, 0.0f) * static_cast<double>(m_SampleRate));
    // Capped at the buffer size, which keeps the loops in Tone and Noise in bounds and cuts off a
    // note that runs past the end.
    return std::min(static_cast<size_t>(i), m_Buffer.size());
}

// With an attack of 0.005 the level at 0.0025 s is 0.5. Decay counts from the end of the attack
// and falls to about 0.37 after one time constant. Release multiplies that level, so the two can
// overlap.
float AudioSynth::EnvelopeAt(const Envelope& e, float t, float duration) const {
    float level = 1;
    if (e.attack > 0 && t < e.attack)
        level = t / e.attack;
    else if (e.decay > 0)
        level = std::exp(-(t - e.attack) / e.decay);
    if (e.release > 0 && duration - t < e.release)
        level *= std::max(0.0f, (duration - t) / e.release);
    return level;
}

float AudioSynth::NextNoise() {
    // xorshift32: fixed across platforms and independent of the game's random stream.
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return static_cast<float>(m_State) / 2147483648.0f - 1.0f;
}

void AudioSynth::Tone(float start, float duration, float fromHz, float toHz, float gain, Wave wave,
                      Envelope envelope) {
    const size_t begin = Index(start);
    const size_t end = Index(start + duration);
    // The logarithm below needs positive frequencies, and an empty range would bring a zero
    // duration into the division.
    if (fromHz <= 0 || toHz <= 0 || begin >= end)
        return;
    const double rate = m_SampleRate;
    const double glide = std::log(static_cast<double>(toHz) / fromHz);
    double phase = 0;
    for (size_t i = begin; i < end; ++i) {
        const double t = static_cast<double>(i - begin) / rate;
        // Equal times give equal ratios: a glide from 220 to 880 Hz is at 440 Hz halfway through.
        const double hz = fromHz * std::exp(glide * t / duration);
        const double frac = phase - std::floor(phase);
        double v = 0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(kTwoPi * frac);
            break;
        case Wave::Triangle:
            v = 4.0 * std::abs(frac - 0.5) - 1.0;
            break;
        case Wave::Square:
            v = frac < 0.5 ? 1.0 : -1.0;
            break;
        case Wave::Saw:
            v = 2.0 * frac - 1.0;
            break;
        }
        m_Buffer[i] += static_cast<float>(v) * gain * EnvelopeAt(envelope, static_cast<float>(t), duration);
        // Phase is summed step by step because the frequency changes; computing it from t times hz
        // would bend the glide.
        phase += hz / rate;
    }
}

void AudioSynth::Noise(float start, float duration, float gain, float cutoffHz, float highPassHz,
                       Envelope envelope) {
    const size_t begin = Index(start);
    const size_t end = Index(start + duration);
    const float rate = static_cast<float>(m_SampleRate);
    const float low = cutoffHz > 0 ? 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / rate) : 1.0f;
    const float high =
        highPassHz > 0 ? 1.0f - std::exp(-static_cast<float>(kTwoPi) * highPassHz / rate) : 0.0f;
    float lowState = 0;
    float highState = 0;
    for (size_t i = begin; i < end; ++i) {
        // A low factor of 1 passes the noise unfiltered. The high-pass subtracts a slower average
        // of the same signal; with a factor of 0 that average stays 0 and nothing is removed.
        lowState += low * (NextNoise() - lowState);
        highState += high * (lowState - highState);
        const float t = static_cast<float>(i - begin) / rate;
        m_Buffer[i] += (lowState - highState) * gain * EnvelopeAt(envelope, t, duration);
    }
}

AudioClipPtr AudioSynth::Build(std::string name, float peak) const {
    float max = 0;
    for (const float s : m_Buffer)
        max = std::max(max, std::abs(s));
    std::vector<float> samples = m_Buffer;
    // Skips the division for a silent buffer. With a loudest sample of 2 and a peak of 0.8 the
    // scale is 0.4.
    if (max > 0) {
        const float scale = std::clamp(peak, 0.0f, 1.0f) / max;
        for (float& s : samples)
            s *= scale;
    }
    return std::make_shared<const AudioClip>(std::move(name), m_SampleRate, std::move(samples));
}

} // namespace pz
