#include "game/gameplay/InGameSwapper.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlaySession.h"

namespace pz {

void InGameSwapper::OnCreate() {
    const bool inGame = PlaySession::Current().Active;
    // Hide first, then show, so an object listed on both sides ends up shown.
    for (const Ref<GameObject>& go : inGame ? m_FromFrontEnd : m_FromGame)
        if (go)
            go->SetActive(false);
    for (const Ref<GameObject>& go : inGame ? m_FromGame : m_FromFrontEnd)
        if (go)
            go->SetActive(true);
}

} // namespace pz
