#include "game/meta/MusicPlayer.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerData.h"

namespace pz {

void MusicPlayer::OnFirstStart() {
    s_Instance = this;
    auto* source = GetGameObject().AddComponent<AudioSource>();
    source->SetClip(AudioClipLibrary::Get("MusicLoop"));
    source->SetLoop(true);
    source->SetVolume(m_Volume);
    m_Source = Ref<AudioSource>(source);
    Apply();
    source->Play();
}

void MusicPlayer::OnDestroy() {
    if (s_Instance == this)
        s_Instance = nullptr;
}

void MusicPlayer::Refresh() {
    if (s_Instance)
        s_Instance->Apply();
}

void MusicPlayer::Update() {
    // The ad player switches the option off and on around an ad without telling anyone.
    Apply();
}

void MusicPlayer::Apply() {
    AudioSource* source = m_Source.Get();
    if (!source)
        return;
    const PlayerData* player = PlayerData::Instance();
    // No record yet reads as a new player's options: music on.
    const bool audible = !(player && !player->GetOption(PlayerData::Option::Music));
    source->SetMute(!audible);
    if (m_Logged && audible == m_Audible)
        return;
    m_Logged = true;
    m_Audible = audible;
    EventLog::Write("audio", {{"source", "music"}, {"audible", audible}});
}

} // namespace pz
