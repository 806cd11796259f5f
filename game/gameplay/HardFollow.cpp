/*
 * Captures a pose at first start and writes it back later through Snap.
 */
#include "game/gameplay/HardFollow.h"

#include "engine/core/Transform.h"
#include "game/flow/Gameflow.h"

namespace pz {

void HardFollow::OnFirstStart() {
    Transform& t = GetTransform();
    m_Forward = t.Forward();
    m_LocalOffset = t.LocalPosition();
    if (RestoreOnReset)
        m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { Snap(); });
}

void HardFollow::Update() {
    if (!RestoreOnReset)
        Snap();
}

void HardFollow::Snap() {
    Transform& t = GetTransform();
    // Only a forward direction was recorded, so a starting roll about it is not restored.
    t.SetRotation(Math::LookRotation(m_Forward));
    t.SetLocalPosition(m_LocalOffset);
}

} // namespace pz
