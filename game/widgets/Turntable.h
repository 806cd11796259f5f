#pragma once

#include "engine/core/Component.h"

namespace pz {

// Turns its object about the vertical axis, for a model on show (the customization menu's cat).
// Turns with game time. Main thread.
class Turntable final : public Component {
public:
    // Degrees per second; negative takes GameSettings::ModelRotationSpeed (0 without settings).
    float m_Speed = -1.0f;

    float Speed() const;

protected:
    void Update() override;
};

} // namespace pz
