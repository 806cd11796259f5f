/*
 * Gates haptic playback on the player's vibrations option and ties the device support to one
 * registered component. The first instance registers itself and initializes Haptics; Feedback is
 * static and does not look at the instance.
 */
#include "game/meta/HapticFeedbackManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "game/player/PlayerData.h"

namespace pz {

void HapticFeedbackManager::Feedback(FeedbackType type) {
    const PlayerData* player = PlayerData::Instance();
    if (player && !player->GetOption(PlayerData::Option::Vibrations))
        return;
    Haptics::Play(static_cast<Haptics::Pattern>(type));
}

void HapticFeedbackManager::OnCreate() {
    if (m_Instance && m_Instance != this) {
        Log::Error("HapticFeedbackManager instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        pz::Destroy(this);
        return;
    }
    m_Instance = this;
    KeepAcrossSceneLoads(&GetGameObject());
    Haptics::Initialize();
}

void HapticFeedbackManager::OnDestroy() {
    // A rejected duplicate passes through here too, and without this test it would release the
    // haptics the registered instance still uses.
    if (m_Instance != this)
        return;
    Haptics::Release();
    m_Instance = nullptr;
}

} // namespace pz
