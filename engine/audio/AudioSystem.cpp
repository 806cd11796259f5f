/*
 * Turns clips into sound through SDL_mixer. Opening tries the default driver and then the dummy
 * one, and reads back the format the device really uses. Starting a voice resamples and converts
 * the clip for that format, unless the same clip and pitch step is already cached, plays it on an
 * idle channel and writes a fresh id into that channel's slot. Later calls search the slots for
 * the id, so one whose channel was stopped or reused finds nothing. Closing drops the cached
 * chunks while the mixer is still open.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
AudioSystem* g_Current = nullptr;
// Voice ids are unique across audio systems, so an id kept past a device's life stays stale.
int g_NextVoice = 1;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The ALSA library prints its own diagnostics on the standard error (a machine without a sound
// card gets a screenful before the dummy driver takes over). They go to the log instead; the
// failure itself reaches the terminal in one warning with SDL's reason.
extern "C" void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    // Longer messages are cut to 511 characters plus the terminator.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("Audio: ALSA ") + (function ? function : "") + ": " + text;
    // ALSA reports errors as negated errno values and strerror wants them positive: -2 is looked
    // up as 2.
    if (err != 0)
        message += std::string(" (") + std::strerror(err < 0 ? -err : err) + ")";
    (void)file;
    (void)line;
    Log::Info(message);
}

// SDL loads the ALSA library itself when it picks that driver: its error handler is set on the
// copy already loaded, never by loading one.
void RouteAlsaMessagesToLog() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0)
        return;
    // RTLD_NOLOAD yields a handle only when the library is already in the process; that handle
    // counts as a reference, hence the dlclose below.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&AlsaToLog);
    ::dlclose(alsa); // SDL's reference keeps the library loaded
}
#else
void RouteAlsaMessagesToLog() {}
#endif

// Maps [0, 1] to the mixer's integer scale, where the maximum is 128: 0.5 gives 64. The clamp
// matters because SDL_mixer takes a negative volume as a query and changes nothing.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

// One converted clip. The mixer plays straight from bytes without copying them, so they must stay
// put as long as chunk exists; the destructor body frees chunk before the member bytes goes.
struct AudioSystem::Chunk {
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};

AudioSystem::AudioSystem() : m_Previous(g_Current) {
    g_Current = this;
}

AudioSystem::~AudioSystem() {
    Close();
    if (g_Current == this)
        g_Current = m_Previous;
}

AudioSystem* AudioSystem::Current() {
    return g_Current;
}

float AudioSystem::QuantizePitch(float pitch) {
    // clamp lets NaN through, and it would spoil the cache key and the resampling step.
    if (std::isnan(pitch))
        return 1;
    return std::round(std::clamp(pitch, 0.1f, 3.0f) * 100.0f) / 100.0f;
}

bool AudioSystem::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Set before the mixer is tried, so a failure there still lets Open or Close quit the
    // subsystem.
    m_SdlAudioStarted = true;
    RouteAlsaMessagesToLog();
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0)
        return false;
    Mix_AllocateChannels(kChannels);
    // The device may settle on another rate, format or channel count than requested; GetChunk
    // converts to what is read here.
    Mix_QuerySpec(&m_Frequency, &m_Format, &m_DeviceChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "";
    m_ChannelVoice.assign(kChannels, 0);
    m_Open = true;
    // Needs m_Open already set, or it returns without doing anything.
    ApplyListener();
    return true;
}

bool AudioSystem::Open() {
    if (m_Open)
        return true;
    if (TryOpen()) {
        Log::Info("Audio: opened \"" + m_Driver + "\" at " + std::to_string(m_Frequency) + " Hz");
        return true;
    }
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() +
                 "); using the silent dummy driver");
    Mix_CloseAudio();
    if (m_SdlAudioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_SdlAudioStarted = false;
    // SDL chooses its driver when the audio subsystem starts, so the hint follows the quit and
    // precedes the retry. Override priority makes it win over an environment variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (TryOpen())
        return true;
    Log::Error(std::string("Audio: the dummy driver did not open either (") + SDL_GetError() +
               "); the game runs without sound");
    Close();
    return false;
}

void AudioSystem::Close() {
    if (m_Open)
        Mix_HaltChannel(-1);
    // Freed between halting and closing: no channel still reads the bytes, and the mixer is still
    // there to release its chunks.
    m_Chunks.clear();
    if (m_Open)
        Mix_CloseAudio();
    if (m_SdlAudioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_SdlAudioStarted = false;
    m_Open = false;
    m_Driver.clear();
    m_ChannelVoice.clear();
}

AudioSystem::Chunk* AudioSystem::GetChunk(const AudioClip& clip, float pitch) {
    const float rate = QuantizePitch(pitch);
    // Pitches 1.231 and 1.234 both round to 1.23 and share key 123.
    const auto key = std::make_pair(clip.Id(), static_cast<int>(std::lround(rate * 100)));
    if (const auto it = m_Chunks.find(key); it != m_Chunks.end())
        return it->second.get();

    // Linear resampling to the device rate, sped up by the pitch, then to the device format.
    const std::vector<float>& in = clip.Samples();
    // Source samples advanced per output frame. A 44100 Hz clip at pitch 2 on a 48000 Hz device
    // steps 1.8375, so one second of samples becomes about 24000 frames, half a second.
    const double step = static_cast<double>(clip.SampleRate()) * rate / m_Frequency;
    const auto frames = static_cast<size_t>(static_cast<double>(in.size()) / step);
    const int channels = std::max(m_DeviceChannels, 1);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto j = static_cast<size_t>(at);
        const float f = static_cast<float>(at - static_cast<double>(j));
        // Frame 1 of that example lies at 1.8375: 0.8375 of the way from sample 1 to sample 2.
        // Past the end the last sample is held. An empty clip gives no frames, so size() - 1 is
        // never evaluated.
        const float a = in[std::min(j, in.size() - 1)];
        const float b = in[std::min(j + 1, in.size() - 1)];
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i * static_cast<size_t>(channels)), channels,
                    a + (b - a) * f);
    }

    auto chunk = std::make_unique<Chunk>();
    const size_t bytes = out.size() * sizeof(float);
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(channels), m_Frequency,
                                         m_Format, static_cast<Uint8>(channels), m_Frequency);
    if (needed < 0) {
        Log::Error(std::string("Audio: cannot convert \"") + clip.Name() +
                   "\" for the device: " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and may need len_mult times the input size on the way; the result is
    // trimmed to its real length afterwards.
    chunk->bytes.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy_n(reinterpret_cast<const uint8_t*>(out.data()), bytes, chunk->bytes.data());
    size_t length = bytes;
    if (needed > 0) {
        cvt.buf = chunk->bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error(std::string("Audio: cannot convert \"") + clip.Name() + "\": " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<size_t>(cvt.len_cvt);
    }
    // Must come before the mixer is handed the pointer.
    chunk->bytes.resize(length);
    chunk->chunk = Mix_QuickLoad_RAW(chunk->bytes.data(), static_cast<Uint32>(length));
    if (!chunk->chunk)
        return nullptr;
    return m_Chunks.emplace(key, std::move(chunk)).first->second.get();
}

int AudioSystem::StartVoice(const AudioClip& clip, float pitch, bool loop, float volume) {
    if (!m_Open || clip.SampleCount() == 0)
        return 0;
    Chunk* chunk = GetChunk(clip, pitch);
    if (!chunk)
        return 0;
    // Pick the channel first so its volume is set before the first sample plays.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!Mix_Playing(c))
            channel = c;
    if (channel < 0)
        return 0; // all busy: the source still plays, unheard
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0)
        return 0;
    // A pause applied earlier reached only the channels playing then, so a voice started during it
    // is paused here.
    if (AudioListener::IsPaused())
        Mix_Pause(channel);
    const int voice = g_NextVoice++;
    m_ChannelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

int AudioSystem::ChannelOf(int voice) const {
    // Idle slots hold 0, so searching for 0 would match one of them.
    if (voice == 0)
        return -1;
    const auto it = std::find(m_ChannelVoice.begin(), m_ChannelVoice.end(), voice);
    return it == m_ChannelVoice.end() ? -1 : static_cast<int>(it - m_ChannelVoice.begin());
}

void AudioSystem::StopVoice(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    m_ChannelVoice[static_cast<size_t>(channel)] = 0;
    // The mixer may already have finished it and given the channel to nobody else; halting an
    // idle channel is harmless.
    Mix_HaltChannel(channel);
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, MixVolume(volume));
}

void AudioSystem::ApplyListener() {
    if (!m_Open)
        return;
    Mix_MasterVolume(MixVolume(AudioListener::Volume()));
    if (AudioListener::IsPaused()) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

} // namespace pz
