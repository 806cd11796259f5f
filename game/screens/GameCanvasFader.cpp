#include "game/screens/GameCanvasFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Gameflow.h"
#include "game/screens/CanvasFade.h"

namespace pz {

void GameCanvasFader::OnFirstStart() {
    if (!m_CanvasGroup)
        m_CanvasGroup = GetComponent<CanvasGroup>();
    auto in = [this] { FadeCanvas(m_FadeDuration, true, 0.0f, 1.0f); };
    auto out = [this] { FadeCanvas(m_FadeDuration, false, 1.0f, 0.0f); };
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe(in);
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe(in);
    m_Subscriptions += Gameflow::OnActionPhaseEnd.Subscribe([out](bool) { out(); });
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe(out);
    FadeCanvas(0.0f, false, 0.0f, 0.0f);
}

void GameCanvasFader::OnDestroy() {
    m_Subscriptions.Clear();
}

void GameCanvasFader::FadeCanvas(float duration, bool interactable, float startAlpha, float endAlpha) {
    if (!m_CanvasGroup) {
        Log::Warning("GameCanvasFader on " + GetGameObject().Name() + ": its canvas group is gone; no fade.");
        return;
    }
    // Two fades at once would fight over the alpha; the newer one wins. It starts from where the
    // older one left the HUD, so a pause right after the start does not flash it.
    float from = startAlpha;
    if (m_Fade) {
        StopRoutine(m_Fade);
        m_Fade = {};
        from = m_CanvasGroup->Alpha();
    }
    const float span = endAlpha - startAlpha;
    const float left = span != 0.0f ? (endAlpha - from) / span : 1.0f;
    m_Fade = StartRoutine(FadeCanvasGroup(m_CanvasGroup, duration * left, interactable, from, endAlpha));
}

} // namespace pz
