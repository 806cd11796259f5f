#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class IBossTarget;
class Rigidbody;

// The flight recorder of a prop body (on the object of its Rigidbody): whether the prop has left
// the table, how far it spun in the air since it last touched the table, wall, ceiling and table
// contacts, the summit of its flight and the owner's time left when it took off. Ceiling and
// back-on-the-table score at once; the rest is handed over when the prop touches a star. It also
// freezes the body while the game is paused. Main thread.
class StatsAccumulator final : public Component {
public:
    Vector3 m_FlipAxisWeight{0.5f, 0.1f, 1.0f}; // weights of turns about x, y, z in the flip total

    // Raised after a prop broke on the floor of a table-cloth level and scored; the meter that
    // shows the "destroyed" count refreshes its label. Listeners must not destroy props.
    static Event<> OnTableclothFracture;

    int ThrowID() const { return m_ThrowID; }
    void SetThrowID(int id) { m_ThrowID = id; }
    bool Airborne() const { return m_Airborne; }
    void SetAirborne(bool airborne) { m_Airborne = airborne; }
    bool HitWall() const { return m_HitWall; }
    void SetHitWall(bool hit) { m_HitWall = hit; }
    float FlightSummit() const { return m_FlightSummit; }
    void SetFlightSummit(float height) { m_FlightSummit = height; }
    bool HitCeiling() const { return m_HitCeiling; }
    // A change to true scores the ceiling hit.
    void SetHitCeiling(bool hit);
    bool HitTable() const { return m_HitTable; }
    // True scores back-on-the-table once for an airborne prop and always restarts the flip
    // total and the wall flag; false clears it.
    void SetHitTable(bool hit);
    // The owner's time left at the last frame before the prop became airborne.
    float TimeLeft() const { return m_TimeLeft; }
    // Weighted degrees turned since the last table contact.
    float AccumulatedRotation() const { return m_AccumulatedRotation; }

    // The prop touched a star: flip shot, off the wall, one-shot (uniqueThrow) and knock-off.
    void OnPickupStar(bool uniqueThrow);

    void OnCollisionEnter(const Collision& collision) override;

protected:
    void OnFirstStart() override; // finds the body, subscribes pause and resume
    void Update() override;       // spin, time left, summit
    void OnDestroy() override;

private:
    void TableContact();
    void HitBoss(GameObject& boss);
    void DamageBoss(IBossTarget* target, float damage);
    void HitGround();
    // Breaks the prop on the floor; true when it broke now (counted as broken, for a prop
    // without a fracture on a table-cloth level).
    bool BreakOnFloor();
    void VibrateOnce();
    void OnPause();
    void OnResume();

    float m_AccumulatedRotation = 0.0f;
    Vector3 m_PreviousAngle{0, 0, 0};
    bool m_HapticFeedback = false;
    // Damage of a prop without a fracture (a breakable prop's own starts at 1); the first boss
    // hit consumes it.
    float m_UnbreakableImpactDamage = 1.0f;
    bool m_FloorCounted = false; // an unbreakable prop already counted on the floor
    int m_ThrowID = 0;
    bool m_Airborne = false;
    bool m_HitCeiling = false;
    bool m_HitWall = false;
    float m_FlightSummit = 0.0f;
    bool m_HitTable = false;
    float m_TimeLeft = 0.0f;
    Ref<Rigidbody> m_Rigidbody;
    bool m_Paused = false;
    bool m_WasKinematic = false;
    Vector3 m_PausedVelocity{0, 0, 0};
    Vector3 m_PausedAngularVelocity{0, 0, 0};
    Subscriptions m_Subscriptions;
};

} // namespace pz
