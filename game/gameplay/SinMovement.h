#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/PropLinks.h"

namespace pz {

class Rigidbody;

// The to-and-fro path shared by everything that floats: stars, keys and coin bags (slot 1),
// hoops and barriers (slot 0), bosses. Each slot swings the object between its starting position
// and starting position + offset with its own period; the slots add up. The clock starts a
// quarter period early, so a started object sits at its starting position. Pausing and the ad
// skip freeze the clock; resuming continues from the same phase. An object with a Rigidbody is
// moved in the physics step (a kinematic move that carries what it touches), any other in the
// frame step. Main thread.
class SinMovement final : public Component, public IPathMovement {
public:
    struct MovementEntry {
        Vector3 movementOffset{0.0f}; // the full travel of the slot
        float cycleDuration = 0.0f;   // seconds per period; <= 0 leaves the slot out
    };

    // The clock when first started: sin is -1 there, so every slot starts at its near end.
    static constexpr float kStartPhase = -1.5707964f;

    // Editor value: the template decides how many slots there are.
    std::vector<MovementEntry> m_Movements;

    // Moves the object to startingPosition (world) and runs the clock from where it stands.
    void StartMovement(const Vector3& startingPosition) override;
    // Freezes the object where it is.
    void StopMovement() override;
    // An index outside the slots does nothing.
    void SetMovement(int index, const Vector3& offset, float cycleDuration) override;

    // Where the path puts the object at clock `sinTimer` around `start`.
    static Vector3 Evaluate(const Vector3& start, const std::vector<MovementEntry>& slots, float sinTimer);

    const Vector3& StartingPosition() const { return m_StartingPos; }
    float SinTimer() const { return m_SinTimer; }
    float Timeflow() const { return m_Timeflow; }
    bool Running() const { return m_Running; }

protected:
    void OnCreate() override;     // finds the body it moves, if any
    void OnFirstStart() override; // pause, resume and ad skip
    void Update() override;       // objects without a body
    void FixedUpdate() override;  // objects with a body
    void OnDestroy() override;

private:
    void Advance(float dt);
    void SubscribeAdSkip();

    Vector3 m_StartingPos{0.0f};
    float m_SinTimer = kStartPhase;
    float m_Timeflow = 0.0f;
    bool m_Running = false;
    Ref<Rigidbody> m_Body;
    Subscriptions m_Subscriptions;
};

} // namespace pz
