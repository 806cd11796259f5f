#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace pz {

// Plays a clip on the current AudioSystem. Play state and time are kept by this component on
// real frame time, the same with a device, a silent device or none: playback starts counting
// in the frame after Play(), advances by frame time × pitch, stops a one-shot at the clip's end
// and wraps a looping one. The listener's pause freezes it. Disabling the component or
// deactivating its object stops it. Main thread.
class AudioSource final : public Component {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    const AudioClipPtr& Clip() const { return m_Clip; }
    // Takes effect at the next Play(); a playing source stops.
    void SetClip(AudioClipPtr clip);
    float Pitch() const { return m_Pitch; }
    // Clamped to [kMinPitch, kMaxPitch]; a playing source is heard at the new pitch from its next Play().
    void SetPitch(float pitch);
    float Volume() const { return m_Volume; }
    // Clamped to [0, 1]; applies at once.
    void SetVolume(float volume);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool Mute() const { return m_Mute; }
    // A muted source keeps playing (and its time advances) silently.
    void SetMute(bool mute);

    // Starts the clip from the beginning (again, when playing). Without a clip, or on an
    // inactive source, nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    // Seconds into the clip; 0 when stopped.
    float Time() const { return m_Time; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ApplyVolume();

    AudioClipPtr m_Clip;
    float m_Pitch = 1;
    float m_Volume = 1;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Playing = false;
    float m_Time = 0;
    uint64_t m_PlayFrame = 0;
    int m_Voice = 0;
};

} // namespace pz
