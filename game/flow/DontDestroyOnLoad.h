#pragma once

#include "engine/core/Component.h"

namespace pz {

// Keeps its object alive across scene loads from its first start.
class DontDestroyOnLoad final : public Component {
protected:
    void OnFirstStart() override;
};

} // namespace pz
