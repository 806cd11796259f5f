/*
 * Drives a canvas group's alpha as a routine, looking the group up again around each wait because
 * it may be destroyed meanwhile.
 */
#include "game/screens/CanvasFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace pz {

Routine FadeCanvasGroup(Ref<CanvasGroup> group, float duration, bool interactable, float startAlpha,
                        float endAlpha) {
    CanvasGroup* g = group.Get();
    if (!g)
        co_return;
    g->SetInteractable(interactable);
    g->SetBlocksRaycasts(interactable);
    if (duration <= 0.0f) {
        g->SetAlpha(endAlpha);
        co_return;
    }
    float t = 0.0f;
    while (t < duration) {
        // Added before the write, so the first step already moves: 0 to 1 over 0.2 s with 0.15 s
        // frames gives 0.75, then 1 by the clamp.
        t += Time::DeltaTime();
        const float k = std::clamp(t / duration, 0.0f, 1.0f);
        if (CanvasGroup* live = group.Get())
            live->SetAlpha(startAlpha + (endAlpha - startAlpha) * k);
        co_await WaitForFrame();
        if (!group)
            co_return;
    }
}

} // namespace pz
