/*
 * Runs a playback clock for one clip and mirrors it onto a mixer voice when one is available.
 * Play() starts both, Update() advances the clock and ends or wraps it, and Stop() resets both. A
 * voice of 0 means nothing is heard, yet m_Playing and m_Time carry on as usual.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pz {

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == m_Clip)
        return;
    // Stopping before the swap ends the old clip's voice and keeps m_Time from counting into a
    // different clip.
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetPitch(float pitch) {
    m_Pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    // Comes before the checks, so a Play() that is refused still leaves the source stopped at time
    // 0.
    Stop();
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + GetGameObject().Name() +
                     "\" cannot play while disabled or inactive");
        return;
    }
    if (!m_Clip || m_Clip->SampleCount() == 0)
        return;
    m_Playing = true;
    m_PlayFrame = pz::Time::FrameCount();
    if (AudioSystem* system = AudioSystem::Current())
        m_Voice = system->StartVoice(*m_Clip, m_Pitch, m_Loop, m_Mute ? 0.0f : m_Volume);
}

void AudioSource::Stop() {
    if (m_Voice != 0)
        if (AudioSystem* system = AudioSystem::Current())
            system->StopVoice(m_Voice);
    m_Voice = 0;
    m_Playing = false;
    m_Time = 0;
}

void AudioSource::Update() {
    // The frame that started playback does not count, so the time does not depend on whether
    // Play() ran before or after this hook.
    if (!m_Playing || AudioListener::IsPaused() || pz::Time::FrameCount() == m_PlayFrame)
        return;
    const float length = m_Clip->Length();
    // Uses the same rounded pitch as the device chunk, so the clock does not drift from the sound.
    m_Time += pz::Time::UnscaledDeltaTime() * AudioSystem::QuantizePitch(m_Pitch);
    if (m_Time < length)
        return;
    if (m_Loop) {
        // Keeps the overshoot: at length 2, a time of 2.1 becomes 0.1.
        m_Time = std::fmod(m_Time, length);
    } else {
        Stop();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::ApplyVolume() {
    if (m_Voice == 0)
        return;
    if (AudioSystem* system = AudioSystem::Current())
        system->SetVoiceVolume(m_Voice, m_Mute ? 0.0f : m_Volume);
}

} // namespace pz
