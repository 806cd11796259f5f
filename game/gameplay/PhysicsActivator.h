#pragma once

#include "engine/core/Component.h"

namespace pz {

// Removes its own object after a delay of game time (spent hit and drag effects).
class PhysicsActivator final : public Component {
public:
    float m_SelfDestroyTimer = 1.0f; // seconds left

protected:
    void Update() override;
};

} // namespace pz
