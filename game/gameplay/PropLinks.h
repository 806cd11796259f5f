#pragma once

#include "engine/core/Math.h"
#include "game/gameplay/IMovement.h"

namespace pz {

class Template;

// What props and the prop spawner ask of the level objects built on top of them: breaking,
// the boss, coins, hoops, barriers and path movement. Those components implement the matching
// interface beside their Component base, so prop code finds them with GetComponent<I...>() and
// never depends on their classes.

// A breakable prop part (the prop's fracture).
class IPropFracture {
public:
    virtual ~IPropFracture() = default;
    // Breaks the part; false when it was already broken.
    virtual bool FractureProp() = 0;
    // Damage this part deals to the boss; the first boss hit consumes it.
    virtual float GetImpactDamage() const = 0;
    virtual void SetImpactDamage(float damage) = 0;
};

// A target with hit points that props damage (the boss).
class IBossTarget {
public:
    virtual ~IBossTarget() = default;
    // Called once by the spawner with the level's hit points.
    virtual void Set(float hp) = 0;
    // A prop struck it; returns the effect to spawn at the prop, or null.
    virtual const Template* Hit(float damage) = 0;
};

// A coin or coin bag of a coin rush.
class ICoinPickup {
public:
    virtual ~ICoinPickup() = default;
    virtual void SetAmount(int amount) = 0;
};

// A to-and-fro path movement made of offset slots (SinMovement).
class IPathMovement : public IMovement {
public:
    // Sets slot index; an index past the slots does nothing.
    virtual void SetMovement(int index, const Vector3& offset, float cycleDuration) = 0;
};

// A basketball hoop placed from the level's list.
class IHoop {
public:
    virtual ~IHoop() = default;
    // Index of its placement in the level's hoop list.
    virtual void SetId(int id) = 0;
};

// A box obstacle placed from the level's list.
class IBarrier {
public:
    virtual ~IBarrier() = default;
    // Index of its placement in the level's barrier list; the spawner has set position and scale.
    virtual void Set(int id) = 0;
};

} // namespace pz
