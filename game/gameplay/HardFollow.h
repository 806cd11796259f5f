#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace pz {

// Keeps an object in the pose it started with relative to its parent: every frame, or only at
// every action-phase reset when RestoreOnReset is set (an object the level may knock about).
class HardFollow final : public Component {
public:
    bool RestoreOnReset = false; // editor

    // Back to the recorded forward direction and local position.
    void Snap();

    Vector3 LocalOffset() const { return m_LocalOffset; }
    Vector3 Forward() const { return m_Forward; }

protected:
    void OnFirstStart() override; // records the pose
    void Update() override;
    void OnDestroy() override { m_Subscriptions.Clear(); }

private:
    Vector3 m_LocalOffset{0.0f};
    Vector3 m_Forward{0.0f, 0.0f, 1.0f};
    Subscriptions m_Subscriptions;
};

} // namespace pz
