/*
 * Stores one global volume and pause flag and pushes each change to the current AudioSystem;
 * without one the values wait until a system opens and reads them.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace pz {
namespace {
float g_Volume = 1;
bool g_Paused = false;

void Apply() {
    if (AudioSystem* system = AudioSystem::Current())
        system->ApplyListener();
}
} // namespace

void AudioListener::SetVolume(float volume) {
    // NaN is caught first because clamp would let it through.
    g_Volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Apply();
}

float AudioListener::Volume() {
    return g_Volume;
}

void AudioListener::SetPause(bool paused) {
    g_Paused = paused;
    Apply();
}

bool AudioListener::IsPaused() {
    return g_Paused;
}

} // namespace pz
