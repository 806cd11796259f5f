#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class Rigidbody;

// A score setting of one trick, edited per prop.
struct ScoreInstance {
    float cooldown = 0.0f;
    float threshold = 0.0f;
    float triggerTime = 0.0f;
};

// A trick that must last: triggerTime accumulates up to scoreInterval.
struct ScoreOverTime {
    float scoreInterval = 1.0f;
    float threshold = 0.0f;
    float triggerTime = 0.0f;
};

// Sits on the root of every scorable prop. Every frame it examines each of the prop's bodies for
// two tricks: hanging at rest over the table's edge (overhang, once per body) and rocking on its
// edge (teetering). Main thread.
class TapObject final : public Component {
public:
    // cooldown: seconds a paw contact is remembered; triggerTime: contact time of the last jab.
    ScoreInstance TapScore{1.0f, 0.0f, 0.0f};
    // threshold: tilt limit in degrees (negative leans towards +x); scoreInterval: seconds needed.
    ScoreOverTime TeeteringScore{1.0f, -20.0f, 0.0f};
    // threshold: fraction of the prop's width that must hang over the edge.
    ScoreInstance OverhangScore{0.0f, 0.3f, 0.0f};
    float MaximumTeeterVelocity = 0.75f;       // x velocity above which rocking does not count
    float MaximumTeeterAngularVelocity = 9.0f; // rad/s above which rocking does not count

    // Tilt of `up` in the x-y plane in degrees from straight up, relative to upAngle, in
    // [-180, 180]; leaning towards +x is negative.
    static float TiltAngle(const Vector3& up, float upAngle = 0.0f);

    const std::vector<Ref<Rigidbody>>& Rigidbodies() const { return m_Rigidbodies; }

protected:
    void OnCreate() override; // collects the bodies of the prop's hierarchy
    void Update() override;   // overhang and teetering

private:
    bool DetectOverhang(Rigidbody& rb);
    bool IsAwardedOnTheEdge(const Rigidbody& rb) const;

    std::vector<Ref<Rigidbody>> m_Rigidbodies;
    // Per body: asleep since its overhang was last found not to hold. A sleeping body neither
    // moves nor is moved, so the answer stands until it wakes; the check then runs again.
    std::vector<bool> m_SleepingChecked;
    float m_UpAngle = 0.0f;
    std::vector<Ref<Rigidbody>> m_AwardedOnTheEdge;
};

} // namespace pz
