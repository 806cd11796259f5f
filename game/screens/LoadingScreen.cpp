#include "game/screens/LoadingScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/GA.h"
#include "game/flow/Gameflow.h"

namespace pz {

void LoadingScreen::OnFirstStart() {
    KeepAcrossSceneLoads(&GetGameObject());
    m_StartTime = Time::RealTime();
    // The cross-promotion video path arrives with the publisher layer; until then the bar runs.
    m_PlayingCrossPromo = false;
    GA::DesignEvent("LoadScreen:Start");
}

void LoadingScreen::Update() {
    if (m_PlayingCrossPromo)
        return;
    if (m_LoadingDone) {
        pz::Destroy(&GetGameObject());
        return;
    }
    const double elapsed = Time::RealTime() - m_StartTime;
    m_Progress =
        m_MinimumLoadTime > 0 ? std::min(1.0f, static_cast<float>(elapsed / m_MinimumLoadTime)) : 1.0f;
    if (m_Progress >= 1.0f) {
        m_LoadingDone = true;
        Gameflow::OnLoadingDone();
        GA::DesignEvent("LoadScreen:End");
    }
}

} // namespace pz
