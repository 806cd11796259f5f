#pragma once

#include "engine/core/Component.h"

namespace pz {

// Snaps its object to the main camera when it starts: the camera's position and forward
// direction (a world-space canvas or effect that must sit where the player looks). Main thread.
class SyncToMainCamera final : public Component {
protected:
    void OnFirstStart() override;
};

} // namespace pz
