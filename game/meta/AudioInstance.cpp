/*
 * Plays one sound on a borrowed audio source. The player's option is checked before anything is
 * taken from the pool; then the source gets a drawn clip, pitch and volume and is started, and a
 * routine waits out the clip and hands the source back under the same pool name.
 */
#include "game/meta/AudioInstance.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/meta/Pool.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"

namespace pz {

AudioSource* AudioInstance::Play(const std::string& audioSourceName) const {
    // Without a record yet the options are a new player's: all on.
    if (const PlayerData* player = PlayerData::Instance())
        if (!player->GetOption(m_PlayAsMusic ? PlayerData::Option::Music : PlayerData::Option::Sounds))
            return nullptr;

    AudioSource* source = Pool::Get<AudioSource>(audioSourceName);
    if (!source)
        return nullptr;
    AudioClipPtr clip = GetRandomClip();
    // Read now, because the clip is moved into the source on the next line.
    const float length = clip ? clip->Length() : 0.0f;
    source->SetClip(std::move(clip));
    source->SetPitch(GetRandomPitch());
    source->SetVolume(GetRandomVolume());
    source->SetLoop(m_Looping);
    source->Play();

    // A source without a clip gets a negative wait, which skips the pause.
    Routine back = ReturnAfter(source->Clip() ? length : -1.0f, audioSourceName, &source->GetGameObject());
    // The source must go back even without the shared runner, so the pool itself runs it then.
    if (RoutineStarter::Instance())
        RoutineStarter::Launch(std::move(back));
    else if (Pool* pool = Pool::Instance())
        pool->StartRoutine(std::move(back));
    return source;
}

// By value, since the arguments must outlive the caller's string during the wait.
Routine AudioInstance::ReturnAfter(float seconds, std::string poolName, Ref<GameObject> source) {
    if (seconds >= 0.0f)
        co_await WaitForSeconds(seconds);
    if (source)
        Pool::Return(poolName, source.Get());
}

AudioClipPtr AudioInstance::GetRandomClip() const {
    if (m_AudioClips.empty())
        return nullptr;
    if (m_AudioClips.size() == 1)
        return m_AudioClips.front();
    // Relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
    return m_AudioClips[static_cast<size_t>(Random::Range(0, static_cast<int>(m_AudioClips.size())))];
}

float AudioInstance::GetRandomPitch() const {
    return ApplyPitchingShifting ? Random::Range(MinPitch, MaxPitch) : 1.0f;
}

float AudioInstance::GetRandomVolume() const {
    return ApplyVolumeShifting ? Random::Range(MinVolume, MaxVolume) : 1.0f;
}

} // namespace pz
