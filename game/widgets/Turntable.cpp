/*
 * Adds a small yaw to the object's local rotation each frame, scaled by the frame time so that the
 * turning rate does not depend on the frame rate.
 */
#include "game/widgets/Turntable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"

namespace pz {

float Turntable::Speed() const {
    if (m_Speed >= 0.0f)
        return m_Speed;
    const GameSettings* settings = GameSettings::Instance();
    return settings && std::isfinite(settings->ModelRotationSpeed) ? settings->ModelRotationSpeed : 0.0f;
}

void Turntable::Update() {
    const float degrees = Speed() * Time::DeltaTime();
    if (degrees == 0.0f)
        return;
    Transform& t = GetGameObject().GetTransform();
    // Multiplying from the left turns about the parent's vertical axis, so a tilted model keeps
    // its tilt.
    t.SetLocalRotation(Math::Euler(Vector3(0.0f, degrees, 0.0f)) * t.LocalRotation());
}

} // namespace pz
