#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class CanvasGroup;

// Shows the in-game HUD only while an attempt is being played: it fades in when the action
// phase starts or the game resumes, and out when the phase ends or the game pauses. Hidden at
// first. Main thread.
class GameCanvasFader final : public Component {
public:
    // Editor values.
    Ref<CanvasGroup> m_CanvasGroup; // taken from the fader's object when empty
    float m_FadeDuration = 0.2f;

    // One fade (see FadeCanvasGroup); a later fade replaces one still running.
    void FadeCanvas(float duration, bool interactable, float startAlpha, float endAlpha);

protected:
    void OnFirstStart() override; // takes the group, subscribes, hides the HUD at once
    void OnDestroy() override;

private:
    RoutineHandle m_Fade;
    Subscriptions m_Subscriptions;
};

} // namespace pz
