#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class Collider;
class Template;

// What stars, coins and keys share: a size pulse on a clock that freezes while the game is
// paused, the collection effect and sound, and the path movement on the same object. Main thread.
class Pickup : public Component {
public:
    float PulseSpeed = 1.0f;
    Vector2 m_SizeRange{1.0f, 1.0f}; // (smallest, largest) factor of the pulse
    const Template* m_VFX = nullptr; // spawned where the pickup is collected
    AudioInstance m_PickupSFX;

    float StartingScale() const { return m_StartingScale; }
    float PulseClock() const { return m_SinTimer; }
    // 1 while running, 0 while the game is paused.
    float Timeflow() const { return m_Timeflow; }

protected:
    void Update() override; // the pulse
    void OnDestroy() override;

    // Pulse clock to 0, running, base scale from the current local x scale.
    void ResetPulse();
    // Pause freezes the pulse; resume and action-phase reset run it again. Re-subscribing
    // replaces the earlier subscriptions.
    void SubscribePauseAndReset();
    // Whether what entered the trigger can take a pickup: a body that physics moves (a prop or
    // a piece of one). Kinematic level furniture (a swinging hoop, a sliding barrier) and the
    // paw pass through pickups without taking them.
    static bool CanCollect(const Collider& other);
    // Instantiates m_VFX at the pickup's world position (nothing when unset).
    void SpawnVFX() const;

    // The path movement (a scripted mover on the same object), slot 1 is the pickups' slot.
    // Without a mover the pickup simply stands at the start position.
    void SetPath(int slot, const Vector3& offset, float cycleDuration);
    void StartPath(const Vector3& start);
    void StopPath();

    Subscriptions m_Subscriptions; // owned by the subclass, ended when destroyed

private:
    Subscriptions m_FlowSubscriptions;
    float m_StartingScale = 1.0f;
    float m_SinTimer = 0.0f;
    float m_Timeflow = 1.0f;
};

} // namespace pz
