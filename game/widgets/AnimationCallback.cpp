/*
 * Adds named events to animator states and relays the keys animators raise to one shared event.
 * Attaching only records key, threshold and exit flag on the state; the first attach also
 * subscribes the relay, which passes on the key and drops the animator, so listeners cannot tell
 * which one raised it.
 */
#include "game/widgets/AnimationCallback.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace pz {

Event<std::string> AnimationCallback::OnTrigger;

namespace {
// Every key an animator raises is an animation callback's; the bridge lives for the process.
void EnsureBridge() {
    static Subscription bridge = Animator::OnEvent.Subscribe(
        [](const std::string& key, Animator*) { AnimationCallback::OnTrigger.Raise(key); });
}
} // namespace

void AnimationCallback::Attach(AnimatorController::State& state, const std::vector<Entry>& entries) {
    EnsureBridge();
    for (const Entry& entry : entries) {
        AnimatorController::StateEvent event;
        event.Key = entry.key;
        event.NormalizedTime = entry.threshold;
        event.FireOnExit = entry.triggerOnExit;
        state.Events.push_back(std::move(event));
    }
}

void DeactivateParentOnDone::Attach(AnimatorController::State& state) {
    // The earlier pose moves into the new closure and still runs first, so wrapping a state adds
    // to its behaviour.
    AnimatorController::Pose pose = std::move(state.OnPose);
    state.OnPose = [pose = std::move(pose)](Animator& animator, float phase) {
        if (pose)
            pose(animator, phase);
        if (animator.NormalizedTime() < 0.995f)
            return;
        if (Transform* parent = animator.GetTransform().Parent())
            parent->GetGameObject().SetActive(false);
    };
}

} // namespace pz
