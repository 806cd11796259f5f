#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"

namespace pz {

// Named animation events on an animator state: each entry fires once when the state's normalised
// time crosses its threshold (0 start, 1 end of the first loop, above 1 a later loop; a threshold
// of 0 never fires that way) and, with triggerOnExit, on leaving the state if it has not fired.
// The animator keeps the per-visit bookkeeping; every key arrives on the one OnTrigger event for
// all animators, and listeners filter by key. Main thread.
class AnimationCallback {
public:
    struct Entry {
        std::string key;
        float threshold = 0.0f;
        bool triggerOnExit = false;
    };

    // Raised with the entry's key, from the animator's update (game time), for every animator.
    // Listeners may set parameters or deactivate objects but not destroy the animator's controller.
    static Event<std::string> OnTrigger;

    // Adds the entries to a state of a controller being built.
    static void Attach(AnimatorController::State& state, const std::vector<Entry>& entries);
};

// Deactivates the parent of the animator's object once its state has played through
// (normalised time 0.995): a banner or popup that hides itself when its clip ends.
class DeactivateParentOnDone {
public:
    // Wraps the state's pose so that it also does this.
    static void Attach(AnimatorController::State& state);
};

} // namespace pz
