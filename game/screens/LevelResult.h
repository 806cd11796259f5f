#pragma once

#include "engine/core/Component.h"

namespace pz {

// On the screen after a won level, until the full result screen exists: advances the player's
// level and saves when the screen starts, so the next attempt is the next level and a restart
// keeps the progress. Coins and keys are not settled here.
class LevelResult final : public Component {
protected:
    void OnFirstStart() override;
};

} // namespace pz
