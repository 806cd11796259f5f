#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Scene.h"

namespace pz {

class CanvasGroup;

// Fades a screen's canvas in when the screen opens and out when the flow closes it; while a
// fade-out runs the flow keeps the screen loaded (Gameflow::ChangeExpectedFades), so a screen
// disappears smoothly and is unloaded only once every fader on it is transparent. Main thread.
class CanvasFader final : public Component {
public:
    // Editor values.
    Ref<CanvasGroup> m_CanvasGroup; // taken from the fader's object when empty
    float m_FadeInDuration = 0.2f;
    float m_FadeOutDuration = 0.2f;

    // Runs one fade (see FadeCanvasGroup); when it ends at alpha 0 the screen's expected fade is
    // released. A canvas group that is gone is logged and the fade ends at once.
    Routine FadeCanvas(float duration, bool interactable, float startAlpha, float endAlpha);

    bool FadingOut() const { return m_HoldsFade; }

protected:
    void OnFirstStart() override; // takes the group, listens to OnLeaveScene, fades in
    void OnDisable() override;    // a fade cut short still lets the screen go
    void OnDestroy() override;

private:
    void OnLeaveScene(Scene scene);
    void ReleaseFade();

    RoutineHandle m_Fade;
    Scene m_Scene;
    bool m_HoldsFade = false; // counted in the flow's expected fades
    Subscription m_LeaveScene;
};

} // namespace pz
