/*
 * Runs a timed loading bar and reports its end once. Update derives the progress from the real
 * time since OnFirstStart, and the frame that reaches 1 raises the event; the next Update destroys
 * the object.
 */
#include "game/screens/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/GA.h"
#include "game/flow/Gameflow.h"

namespace pz {

void LoadingScreen::OnFirstStart() {
    KeepAcrossSceneLoads(&GetGameObject());
    m_StartTime = Time::RealTime();
    // The cross-promotion video path arrives with the publisher layer; until then the bar runs.
    m_PlayingCrossPromo = false;
    if (GameObject* root = m_LoadingRoot.Get())
        root->SetActive(true);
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
    // Half of a 1.5 second minimum gives 0.5; a minimum of zero or less counts as full at once.
    m_Progress =
        m_MinimumLoadTime > 0 ? std::min(1.0f, static_cast<float>(elapsed / m_MinimumLoadTime)) : 1.0f;
    if (Slider* bar = m_LoadingBar.Get())
        bar->SetValue(m_Progress);
    // The percentage is cut, not rounded, so 100% appears only when the bar is full.
    if (Text* percent = m_LoadingPercent.Get(); percent && !percent->GetText().empty())
        percent->SetText(std::to_string(static_cast<int>(m_Progress * 100.0f)) + "%");
    if (m_Progress >= 1.0f) {
        m_LoadingDone = true;
        Gameflow::OnLoadingDone();
        GA::DesignEvent("LoadScreen:End");
    }
}

} // namespace pz
