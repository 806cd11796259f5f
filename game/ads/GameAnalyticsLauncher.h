#pragma once

#include "engine/core/Component.h"

namespace pz {

// Sits in the boot scene; analytics send nothing until it has started.
class GameAnalyticsLauncher final : public Component {
protected:
    void OnFirstStart() override;
};

} // namespace pz
