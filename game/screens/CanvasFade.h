#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pz {

class CanvasGroup;

// One fade of a canvas group shared by the screen and HUD faders: the interactable flag and the
// blocking of pointer rays are set first; then the alpha runs linearly from startAlpha to
// endAlpha over `duration` seconds of game time, one step a frame (at once for a duration of 0 or
// less). Ends early, leaving the alpha as it is, once the group is gone.
Routine FadeCanvasGroup(Ref<CanvasGroup> group, float duration, bool interactable, float startAlpha,
                        float endAlpha);

} // namespace pz
