#pragma once

#include <string>
#include <vector>

#include "game/runtime/Bootstrap.h"

namespace pz {

// Boot system that instantiates the game's persistent objects.
class TemplateSpawner final : public QelBootstrap::BootstrapSystem {
public:
    std::vector<std::string> Templates; // template names, in spawn order (set by content)

    // Each template in order: instantiate, name it exactly as the template, keep across loads.
    void Init() override;
};

} // namespace pz
