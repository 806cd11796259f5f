/*
 * Looks the target up once by name, then fires the reset trigger on its animator at the start and
 * again at the end.
 */
#include "game/meta/CustomizationCamera.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace pz {

void CustomizationCamera::OnFirstStart() {
    m_Target = Ref<GameObject>(GameObject::Find(TargetName));
    FireReset();
}

void CustomizationCamera::OnDestroy() {
    FireReset();
}

void CustomizationCamera::FireReset() const {
    GameObject* target = m_Target.Get();
    // On closing, the target may be gone or going already.
    if (!target || target->IsDestroying())
        return;
    if (Animator* animator = target->GetComponentInChildren<Animator>(true))
        animator->SetTrigger(ResetTrigger);
}

} // namespace pz
