#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pz {

class AudioClip;

// The audio device: opens SDL_mixer and plays the voices AudioSource asks for. Until Open()
// succeeds (headless, or when no driver opens at all) it is silent and sources only keep their
// state. Pitch is done by resampling the clip once per pitch step (1/100) and caching the
// result for the device's format. Main thread; never throws, never stops the game.
class AudioSystem {
public:
    static constexpr int kChannels = 32;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system created most recently that is still alive, or null.
    static AudioSystem* Current();

    // Opens the mixer on the default driver; when that fails, closes it, quits SDL's audio and
    // retries on the "dummy" driver. False (logged) when neither opens: it stays silent.
    bool Open();
    void Close();
    bool IsOpen() const { return m_Open; }
    // SDL's name of the driver in use ("dummy", "pulseaudio", ...); empty when silent.
    const std::string& DriverName() const { return m_Driver; }

    // Starts a clip on a free channel; returns a voice id, or 0 when silent or no channel is
    // free. The pitch is rounded to the pitch step.
    int StartVoice(const AudioClip& clip, float pitch, bool loop, float volume);
    // Stops the voice if it still plays; stale ids are ignored.
    void StopVoice(int voice);
    void SetVoiceVolume(int voice, float volume);
    // Re-applies the listener's volume and pause to the device.
    void ApplyListener();

    // The rate a voice actually plays at for a requested pitch.
    static float QuantizePitch(float pitch);
    // Converted samples cached for the device (tests, benchmarks).
    size_t CachedChunkCount() const { return m_Chunks.size(); }

private:
    struct Chunk;
    bool TryOpen();
    Chunk* GetChunk(const AudioClip& clip, float pitch);
    int ChannelOf(int voice) const;

    bool m_Open = false;
    bool m_SdlAudioStarted = false;
    std::string m_Driver;
    int m_Frequency = 0;
    uint16_t m_Format = 0;
    int m_DeviceChannels = 0;
    std::map<std::pair<uint64_t, int>, std::unique_ptr<Chunk>> m_Chunks;
    std::vector<int> m_ChannelVoice;
    AudioSystem* m_Previous = nullptr;
};

} // namespace pz
