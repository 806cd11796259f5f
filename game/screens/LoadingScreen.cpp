/*
 * Chooses one of two ways to finish the boot, once, at start: a bar timed by Update, or a
 * promotion ended by a callback. Each way sets m_LoadingDone before it calls
 * Gameflow::OnLoadingDone, so the flow is told once. After the timed way, the next Update destroys
 * the object, which KeepAcrossSceneLoads has held until then. After a promotion Update keeps
 * returning at its first check, so the object stays.
 */
#include "game/screens/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/publisher_sdk/QuorvaneCallback.h"

namespace pz {

void LoadingScreen::OnFirstStart() {
    KeepAcrossSceneLoads(&GetGameObject());
    m_StartTime = Time::RealTime();
    const GameSettings* settings = GameSettings::Instance();
    // Without settings this is false, and the timed bar runs.
    m_PlayingCrossPromo = settings && settings->Ads.UseCrossPromo;
    if (GameObject* root = m_LoadingRoot.Get())
        root->SetActive(!m_PlayingCrossPromo);
    if (RectTransform* frame = m_CrossPromoFrame.Get())
        frame->GetGameObject().SetActive(m_PlayingCrossPromo);
    if (!m_PlayingCrossPromo) {
        GA::DesignEvent("LoadScreen:Start");
        return;
    }
    GA::DesignEvent("CrossPromo:Start");
    // The promotion may close within this call (no SDK to show it) or frames later.
    Quorvane::QuorvaneCallback::ShowVideo([self = Ref<LoadingScreen>(this)] {
        // The callback holds a Ref because the promotion may close after the screen is gone; it
        // then does nothing.
        if (LoadingScreen* screen = self.Get(); screen && !screen->IsDestroying())
            screen->OnCrossPromoDone();
    });
}

void LoadingScreen::OnCrossPromoDone() {
    // A second close of the same promotion stops here and reports nothing.
    if (m_LoadingDone)
        return;
    m_LoadingDone = true;
    // The first interstitial is timed from the end of the promotion.
    GameInstance::RefreshInterstitialDelay();
    if (GameObject* root = m_LoadingRoot.Get()) {
        if (CanvasGroup* group = root->GetComponent<CanvasGroup>()) {
            group->SetAlpha(0.0f);
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false); // invisible and inert: the game is played under it
        }
        root->SetActive(true);
    }
    if (RectTransform* frame = m_CrossPromoFrame.Get())
        frame->GetGameObject().SetActive(false);
    Gameflow::OnLoadingDone();
    GA::DesignEvent("CrossPromo:End");
}

void LoadingScreen::Update() {
    if (m_PlayingCrossPromo)
        return;
    if (m_LoadingDone) {
        pz::Destroy(&GetGameObject());
        return;
    }
    const double elapsed = Time::RealTime() - m_StartTime;
    // With a minimum of 1.5 s, 0.75 s gives 0.5 and the label reads 50%. A minimum of zero or less
    // counts as full at once, which also avoids the division.
    m_Progress =
        m_MinimumLoadTime > 0 ? std::min(1.0f, static_cast<float>(elapsed / m_MinimumLoadTime)) : 1.0f;
    if (Slider* bar = m_LoadingBar.Get())
        bar->SetValue(m_Progress);
    if (Text* percent = m_LoadingPercent.Get(); percent && !percent->GetText().empty())
        percent->SetText(std::to_string(static_cast<int>(m_Progress * 100.0f)) + "%");
    if (m_Progress >= 1.0f) {
        m_LoadingDone = true;
        Gameflow::OnLoadingDone();
        GA::DesignEvent("LoadScreen:End");
    }
}

} // namespace pz
