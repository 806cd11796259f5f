#include "game/screens/CanvasFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Gameflow.h"
#include "game/screens/CanvasFade.h"

namespace pz {

void CanvasFader::OnFirstStart() {
    if (!m_CanvasGroup)
        m_CanvasGroup = GetComponent<CanvasGroup>();
    m_Scene = GetGameObject().GetScene();
    m_LeaveScene = Gameflow::OnLeaveScene.Subscribe([this](Scene scene) { OnLeaveScene(scene); });
    if (m_FadeInDuration > 0.0f)
        m_Fade = StartRoutine(FadeCanvas(m_FadeInDuration, true, 0.0f, 1.0f));
}

void CanvasFader::OnLeaveScene(Scene scene) {
    if (scene != m_Scene)
        return;
    m_LeaveScene = Subscription();
    // Closed while still fading in: fade out from where it is, at the fade-out's pace, instead
    // of flashing to full alpha first.
    float from = 1.0f;
    if (m_Fade) {
        StopRoutine(m_Fade);
        m_Fade = {};
        if (const CanvasGroup* group = m_CanvasGroup.Get())
            from = group->Alpha();
    }
    Gameflow::ChangeExpectedFades(m_Scene, +1);
    m_HoldsFade = true;
    m_Fade = StartRoutine(FadeCanvas(m_FadeOutDuration * from, false, from, 0.0f));
}

Routine CanvasFader::FadeCanvas(float duration, bool interactable, float startAlpha, float endAlpha) {
    if (!m_CanvasGroup)
        Log::Warning("CanvasFader on " + GetGameObject().Name() +
                     ": its canvas group is gone; the fade ends at once.");
    else
        co_await FadeCanvasGroup(m_CanvasGroup, duration, interactable, startAlpha, endAlpha);
    if (endAlpha <= 0.0f)
        ReleaseFade();
}

void CanvasFader::ReleaseFade() {
    if (!m_HoldsFade)
        return;
    m_HoldsFade = false;
    Gameflow::ChangeExpectedFades(m_Scene, -1);
}

void CanvasFader::OnDisable() {
    // Deactivation stops the fade's routine: without this the screen would wait for ever.
    ReleaseFade();
}

void CanvasFader::OnDestroy() {
    m_LeaveScene = Subscription();
    ReleaseFade();
}

} // namespace pz
