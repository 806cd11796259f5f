#pragma once

#include "game/runtime/Bootstrap.h"

namespace pz {

// Boot system that creates the persistent object carrying the RoutineStarter.
class RoutineStarterInitializer final : public QelBootstrap::BootstrapSystem {
public:
    void Init() override;
};

} // namespace pz
