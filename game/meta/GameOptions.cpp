/*
 * Pushes the sound and music options onto audio that is already playing. The music player re-reads
 * its own option first, then the effect sources on loan from the pool get their mute flag set.
 */
#include "game/meta/GameOptions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/meta/MusicPlayer.h"
#include "game/meta/Pool.h"
#include "game/player/PlayerData.h"

namespace pz {

void GameOptions::Apply() {
    const PlayerData* player = PlayerData::Instance();
    const bool sounds = !player || player->GetOption(PlayerData::Option::Sounds);
    MusicPlayer::Refresh();
    // The effects lent out by the pool are the ones still sounding.
    const Pool* pool = Pool::Instance();
    // Without a pool or an entry of this name there are no lent effects to mute; the music has
    // been refreshed by then.
    const Pool::PoolInstance* sources = pool ? pool->Find("AudioSource") : nullptr;
    if (!sources)
        return;
    for (const Ref<GameObject>& lent : sources->active)
        if (GameObject* go = lent.Get())
            if (auto* source = go->GetComponent<AudioSource>())
                source->SetMute(!sounds);
}

} // namespace pz
