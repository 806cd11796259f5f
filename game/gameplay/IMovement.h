#pragma once

#include "engine/core/Math.h"

namespace pz {

// A level object that moves along a scripted path (the boss, swinging pickups). Components
// implement it beside their Component base and are found with GetComponent<IMovement>().
class IMovement {
public:
    virtual ~IMovement() = default;
    // Starts moving around startingPosition (world).
    virtual void StartMovement(const Vector3& startingPosition) = 0;
    virtual void StopMovement() = 0;
};

} // namespace pz
