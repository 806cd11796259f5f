#include "game/meta/MusicPlayer.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerData.h"

namespace pz {

void MusicPlayer::OnFirstStart() {
    auto* source = GetGameObject().AddComponent<AudioSource>();
    source->SetClip(AudioClipLibrary::Get("MusicLoop"));
    source->SetLoop(true);
    source->SetVolume(m_Volume);
    m_Source = Ref<AudioSource>(source);
    Update();
    source->Play();
}

void MusicPlayer::Update() {
    AudioSource* source = m_Source.Get();
    if (!source)
        return;
    const PlayerData* player = PlayerData::Instance();
    // No record yet reads as a new player's options: music on.
    source->SetMute(player && !player->GetOption(PlayerData::Option::Music));
}

} // namespace pz
