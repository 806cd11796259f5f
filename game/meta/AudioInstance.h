#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pz {

class AudioSource;
class GameObject;

// A sound as components describe it: candidate clips, pitch and volume ranges, looping. Playing
// it borrows a pooled audio source for one clip length. Gated by the player's music or sounds
// option. Main thread.
class AudioInstance {
public:
    bool m_PlayAsMusic = false; // gated by the music option instead of the sounds option
    std::vector<AudioClipPtr> m_AudioClips;
    bool ApplyPitchingShifting = false;
    float MinPitch = 1.0f;
    float MaxPitch = 1.0f;
    bool ApplyVolumeShifting = false;
    float MinVolume = 1.0f;
    float MaxVolume = 1.0f;
    bool m_Looping = false; // loops, but still only for one clip length

    // Plays a clip on a source of the named pool and hands the source back after the clip's
    // length. Null when the gating option is off or the pool lends nothing; callers may ignore
    // the answer. The source belongs to the pool again once the clip has ended.
    AudioSource* Play(const std::string& audioSourceName = "AudioSource") const;

    // None for an empty list, the only clip of one, otherwise one drawn uniformly.
    AudioClipPtr GetRandomClip() const;
    // Drawn from [MinPitch, MaxPitch] when ApplyPitchingShifting, else 1.
    float GetRandomPitch() const;
    // Drawn from [MinVolume, MaxVolume] when ApplyVolumeShifting, else 1.
    float GetRandomVolume() const;

private:
    static Routine ReturnAfter(float seconds, std::string poolName, Ref<GameObject> source);
};

} // namespace pz
