#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

// The paw the player sees at the end of the cat's arm. Its world position when it is created is
// the paw's rest point; the cat's animation poses it from the "Horizontal" and "Vertical" floats,
// and the arm follows as two rigid bones (shoulder to elbow, elbow to paw) with the elbow solved
// to meet the paw. Only the picture: the probe that shoves props is the TargetBody, never this.
//
// A reach longer than the arm first leans the shoulder out of the body towards the paw, by at most
// m_MaxLean; beyond that the picture stops at the arm's full stretch on the line to the probe,
// which keeps its own position.
class PawBody final : public Component {
public:
    // Editor values. Each bone is a pivot at its upper end whose local +y runs along the bone.
    Ref<Transform> m_Shoulder; // where the arm starts; leans out on a long reach
    Ref<Transform> m_UpperArm; // shoulder to elbow
    Ref<Transform> m_Forearm;  // elbow to paw
    float m_UpperArmLength = 0.4f;
    float m_ForearmLength = 0.45f;
    float m_MaxLean = 0.3f;

    // Places the paw at its rest point moved by worldOffset (or as near as the arm reaches) and
    // bends the arm to it. Frame step, from the cat's animation.
    void Pose(const Vector3& worldOffset);
    // The rest point in world space, following the model it hangs on.
    Vector3 RestPosition() const;

    // The elbow's bend direction, in the frame the arm hangs in (the cat's model: +x ahead, +y up,
    // -z towards the camera), for a paw at reach from the shoulder: up and a little towards the
    // camera, turned with the reach, so the bend shows from the camera whatever the direction.
    static Vector3 BendHint(const Vector3& reach);
    // Points the bone pivot at `to` from `from`. Its length is its own.
    static void PlaceBone(Transform& bone, const Vector3& from, const Vector3& to);

protected:
    void OnCreate() override; // remembers the rest placements

private:
    Vector3 m_RestLocal{0.0f};
    Vector3 m_ShoulderRestLocal{0.0f};
};

} // namespace pz
