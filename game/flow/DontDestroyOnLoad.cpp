/*
 * Passes its whole object to KeepAcrossSceneLoads at first start.
 */
#include "game/flow/DontDestroyOnLoad.h"

#include "engine/core/GameObject.h"

namespace pz {

void DontDestroyOnLoad::OnFirstStart() {
    KeepAcrossSceneLoads(&GetGameObject());
}

} // namespace pz
