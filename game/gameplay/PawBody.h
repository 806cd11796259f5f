#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

// The paw the player sees at the end of the cat's arm. Its world position when it is created is
// the paw's rest point; the cat's animation poses it from the "Horizontal" and "Vertical" floats
// and stretches the arm from the shoulder to it, so the visible paw follows the probe.
class PawBody final : public Component {
public:
    // Editor values.
    Ref<Transform> m_Shoulder; // where the arm starts
    Ref<Transform> m_Arm;      // a segment one unit long along its local +y, stretched to the paw

    // Places the paw at its rest point moved by worldOffset and stretches the arm to it.
    void Pose(const Vector3& worldOffset);
    // The rest point in world space, following the model it hangs on.
    Vector3 RestPosition() const;

protected:
    void OnCreate() override; // remembers the rest placement

private:
    Vector3 m_RestLocal{0.0f};
    float m_ArmThickness = 1.0f; // the arm's authored x and z scale
};

} // namespace pz
