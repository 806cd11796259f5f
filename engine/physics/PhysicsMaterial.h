#pragma once

namespace pz {

// How a collider's surface responds to contact. A contact uses the average of both sides' values.
struct PhysicsMaterial {
    float Friction = 0.6f;   // Coulomb coefficient, 0 or more
    float Bounciness = 0.0f; // restitution, 0 (no bounce) to 1 (no energy lost)

    bool operator==(const PhysicsMaterial&) const = default;
};

} // namespace pz
