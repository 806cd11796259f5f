#pragma once

#include "engine/core/Component.h"

namespace pz {

// The title screen shown before each level: counts its showings in the player record. Main
// thread.
class FrontEnd final : public Component {
protected:
    // When started: PlayerData::FrontEndDisplays += 1. The banner ad is not shown yet.
    void OnFirstStart() override;
};

} // namespace pz
