/*
 * Builds short sound effects, two jingles and a music loop from code, with no recorded audio. Each
 * builder function opens an AudioSynth of fixed length, layers tones and noise bursts on it at
 * chosen start times, and returns the clip from Build. A table pairs each builder with its name
 * and length, and registration hands those rows to AudioClipLibrary as function pointers, so
 * registering runs no synthesis. The builders share no state, so the order in which clips are made
 * does not change them.
 */
#include "content/audio/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSynth.h"

namespace pz::content {
namespace {

using Wave = AudioSynth::Wave;
using Envelope = AudioSynth::Envelope;

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz.
float Hz(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

// Passes the same frequency as start and end, so the pitch holds steady; glides call Tone
// directly.
void Note(AudioSynth& s, float start, float duration, int midi, float gain, Wave wave, Envelope env) {
    s.Tone(start, duration, Hz(midi), Hz(midi), gain, wave, env);
}

// Parameters of scattered partials; seeded so every run builds the same clip.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : m_State(seed) {}
    float Range(float min, float max) {
        // The unsigned multiply and add wrap at 32 bits, which the generator relies on. Dropping
        // the low 8 bits leaves 24, which a float holds exactly, so the division gives a fraction
        // from 0 up to but not including 1.
        m_State = m_State * 1664525u + 1013904223u;
        return min + (max - min) * static_cast<float>(m_State >> 8) / 16777216.0f;
    }

private:
    uint32_t m_State;
};

AudioClipPtr Pop() {
    AudioSynth s(0.12f, 11);
    s.Tone(0, 0.12f, 1200, 250, 1.0f, Wave::Sine, {0.002f, 0.03f, 0.02f});
    s.Noise(0, 0.012f, 0.3f, 8000, 0, {0.0005f, 0.003f, 0.002f});
    return s.Build("Pop");
}

AudioClipPtr Click() {
    AudioSynth s(0.05f, 12);
    s.Tone(0, 0.05f, 2000, 1800, 0.6f, Wave::Square, {0.0005f, 0.006f, 0.01f});
    s.Noise(0, 0.02f, 0.4f, 0, 1500, {0.0005f, 0.004f, 0.005f});
    return s.Build("Click");
}

AudioClipPtr Clink() {
    AudioSynth s(0.6f, 13);
    // Inharmonic partials read as glass or china rather than a musical note.
    s.Tone(0, 0.6f, 2350, 2350, 1.0f, Wave::Sine, {0.0005f, 0.18f, 0.05f});
    s.Tone(0, 0.6f, 3520, 3520, 0.6f, Wave::Sine, {0.0005f, 0.12f, 0.05f});
    s.Tone(0, 0.6f, 5150, 5150, 0.35f, Wave::Sine, {0.0005f, 0.06f, 0.05f});
    return s.Build("Clink");
}

AudioClipPtr Whoosh() {
    AudioSynth s(0.5f, 14);
    // In both layers the first and last envelope values add up to the duration (0.22 + 0.28 = 0.5
    // and 0.18 + 0.22 = 0.4), so a changed duration needs a changed envelope.
    s.Noise(0, 0.5f, 1.0f, 900, 150, {0.22f, 0, 0.28f});
    s.Noise(0.05f, 0.4f, 0.5f, 2500, 600, {0.18f, 0, 0.22f});
    return s.Build("Whoosh");
}

AudioClipPtr Chime() {
    AudioSynth s(1.0f, 15);
    // The second note is seven semitones higher and overlaps the first. It ends at 0.09 + 0.9 =
    // 0.99 s, just inside the one-second clip.
    for (const auto& [start, midi] : {std::pair{0.0f, 88}, std::pair{0.09f, 95}}) {
        Note(s, start, 0.9f, midi, 1.0f, Wave::Sine, {0.002f, 0.35f, 0.1f});
        s.Tone(start, 0.9f, 2 * Hz(midi), 2 * Hz(midi), 0.2f, Wave::Sine, {0.002f, 0.15f, 0.1f});
    }
    return s.Build("Chime");
}

AudioClipPtr Thud() {
    AudioSynth s(0.35f, 16);
    s.Tone(0, 0.35f, 120, 45, 1.0f, Wave::Sine, {0.002f, 0.09f, 0.05f});
    s.Noise(0, 0.08f, 0.5f, 500, 0, {0.001f, 0.025f, 0.02f});
    return s.Build("Thud");
}

AudioClipPtr Boing() {
    AudioSynth s(0.45f, 17);
    s.Tone(0, 0.45f, 220, 520, 1.0f, Wave::Triangle, {0.003f, 0.2f, 0.05f});
    // Runs an octave above the main glide at both ends, 440 to 1040 against 220 to 520.
    s.Tone(0, 0.45f, 440, 1040, 0.2f, Wave::Sine, {0.003f, 0.1f, 0.05f});
    return s.Build("Boing");
}

AudioClipPtr Break() {
    AudioSynth s(0.6f, 18);
    s.Tone(0, 0.2f, 140, 70, 0.6f, Wave::Sine, {0.001f, 0.05f, 0.03f});
    s.Noise(0, 0.3f, 1.0f, 6000, 700, {0.001f, 0.05f, 0.03f});
    for (const float at : {0.05f, 0.11f, 0.19f})
        s.Noise(at, 0.15f, 0.6f, 5000, 900, {0.001f, 0.03f, 0.02f});
    Scatter scatter(18);
    for (int i = 0; i < 6; ++i) {
        // The pitch is drawn in its own statement before the start time. Swapping the two draws
        // would give different partials from the same seed.
        const float hz = scatter.Range(1800, 4200);
        // The latest start is about 0.25 s, so a 0.3 s partial is over by 0.55 s, within the 0.6 s
        // clip.
        s.Tone(scatter.Range(0, 0.25f), 0.3f, hz, hz, 0.25f, Wave::Sine, {0.0005f, 0.06f, 0.03f});
    }
    return s.Build("Break");
}

AudioClipPtr Shatter() {
    AudioSynth s(0.9f, 19);
    s.Noise(0, 0.9f, 1.0f, 0, 3000, {0.001f, 0.18f, 0.1f});
    Scatter scatter(19);
    for (int i = 0; i < 12; ++i) {
        const float hz = scatter.Range(3000, 7500);
        // Starts stay below about 0.5 s, so the last shard ends by 0.8 s of the 0.9 s clip.
        s.Tone(scatter.Range(0, 0.5f), 0.3f, hz, hz, 0.3f, Wave::Sine, {0.0005f, 0.04f, 0.05f});
    }
    return s.Build("Shatter");
}

AudioClipPtr Coin() {
    AudioSynth s(0.5f, 20);
    Note(s, 0, 0.08f, 83, 0.5f, Wave::Square, {0.001f, 0, 0.005f});
    // Starts exactly where the first note stops and fills the rest: 0.08 + 0.42 = 0.5 s.
    Note(s, 0.08f, 0.42f, 88, 0.5f, Wave::Square, {0.001f, 0.15f, 0.05f});
    return s.Build("Coin");
}

AudioClipPtr MusicLoop() {
    // Four chords of two beats at 120 bpm (C, G, Am, F); every note ends inside the
    // loop, so it repeats without a seam.
    constexpr float kBeat = 0.5f;
    // Sixteen half-beats of 0.25 s make 4 s, the length declared for this clip in kClips.
    AudioSynth s(16 * kBeat / 2, 21);
    const int bass[] = {48, 43, 45, 41};
    const int melody[4][4] = {{76, 79, 84, 79}, {74, 79, 83, 79}, {76, 81, 84, 81}, {77, 81, 84, 81}};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 2 * kBeat;
        for (int beat = 0; beat < 2; ++beat)
            Note(s, barStart + static_cast<float>(beat) * kBeat, 0.45f, bass[bar], 0.5f, Wave::Triangle,
                 {0.005f, 0.3f, 0.05f});
        for (int i = 0; i < 4; ++i) {
            // Melody notes fall on half-beats. The last one starts at 3 + 0.75 = 3.75 s and ends
            // at 3.97 s, before the loop point; a longer note would have to keep within that
            // margin.
            const float at = barStart + static_cast<float>(i) * kBeat / 2;
            Note(s, at, 0.22f, melody[bar][i], 0.35f, Wave::Triangle, {0.004f, 0.15f, 0.04f});
            Note(s, at, 0.22f, melody[bar][i] + 12, 0.08f, Wave::Sine, {0.004f, 0.08f, 0.04f});
            s.Noise(at + kBeat / 4, 0.04f, 0.12f, 0, 6000, {0.001f, 0.015f, 0.01f});
        }
    }
    return s.Build("MusicLoop", 0.6f);
}

AudioClipPtr LoseJingle() {
    AudioSynth s(1.6f, 22);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const float at = static_cast<float>(i) * 0.3f;
        Note(s, at, 0.28f, notes[i], 0.3f, Wave::Saw, {0.01f, 0.4f, 0.05f});
        Note(s, at, 0.28f, notes[i], 0.5f, Wave::Triangle, {0.01f, 0.4f, 0.05f});
    }
    // The three falling notes end by 0.88 s, then this slide drops two semitones and runs to the
    // end of the clip at 1.6 s.
    s.Tone(0.9f, 0.7f, Hz(64), Hz(62), 0.3f, Wave::Saw, {0.01f, 0.5f, 0.2f});
    s.Tone(0.9f, 0.7f, Hz(64), Hz(62), 0.5f, Wave::Triangle, {0.01f, 0.5f, 0.2f});
    return s.Build("LoseJingle");
}

AudioClipPtr WinFanfare() {
    AudioSynth s(2.0f, 23);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = static_cast<float>(i) * 0.15f;
        // The first three notes leave a 0.01 s gap before the next. The last is held until 0.75 s,
        // shortly before the full chord enters at 0.8 s.
        const float length = i == 3 ? 0.3f : 0.14f;
        Note(s, at, length, arpeggio[i], 0.5f, Wave::Triangle, {0.004f, 0, 0.03f});
        Note(s, at, length, arpeggio[i], 0.12f, Wave::Square, {0.004f, 0, 0.03f});
    }
    for (const int midi : arpeggio) {
        Note(s, 0.8f, 1.2f, midi, 0.3f, Wave::Triangle, {0.01f, 0.6f, 0.2f});
        Note(s, 0.8f, 1.2f, midi, 0.06f, Wave::Square, {0.01f, 0.6f, 0.2f});
    }
    return s.Build("WinFanfare");
}

// Each clip's length is declared here, ahead of making it, so that a source knows when a
// one-shot ends without the samples (headless, none are ever made).
struct Entry {
    const char* name;
    float seconds;
    AudioClipPtr (*build)();
};

// The seconds must equal the length each builder gives its AudioSynth, and the name matches the
// one passed to Build. Changing a clip's length means editing both places.
constexpr Entry kClips[] = {
    {"Pop", 0.12f, Pop},
    {"Click", 0.05f, Click},
    {"Clink", 0.6f, Clink},
    {"Whoosh", 0.5f, Whoosh},
    {"Chime", 1.0f, Chime},
    {"Thud", 0.35f, Thud},
    {"Boing", 0.45f, Boing},
    {"Break", 0.6f, Break},
    {"Shatter", 0.9f, Shatter},
    {"Coin", 0.5f, Coin},
    {"MusicLoop", 4.0f, MusicLoop},
    {"LoseJingle", 1.6f, LoseJingle},
    {"WinFanfare", 2.0f, WinFanfare},
};

} // namespace

void RegisterGameSounds() {
    for (const Entry& e : kClips)
        AudioClipLibrary::Register(e.name, e.seconds, e.build);
}

} // namespace pz::content
