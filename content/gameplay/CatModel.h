#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pz {
class GameObject;
class MeshRenderer;
class Transform;
struct AnimatorController;
} // namespace pz

namespace pz::content {

// The parts of a built cat model that its components and its animation need.
struct CatParts {
    GameObject* model = nullptr;    // "Model": everything that walks in; the animation moves it
    GameObject* paw = nullptr;      // "Model/Paw": the visible paw at its rest point
    Transform* shoulder = nullptr;  // "Model/Shoulder": where the arm starts
    Transform* upperArm = nullptr;  // "Model/UpperArm": the bone from the shoulder to the elbow
    Transform* forearm = nullptr;   // "Model/Forearm": the bone from the elbow to the paw
    Transform* hatNode = nullptr;   // on top of the head, scaled so the hats fit
    std::vector<MeshRenderer*> fur; // the renderers that wear the skin
};

// Builds a toy-like cat from primitives under root, facing +x, sitting on root's origin, its paw
// resting at kPawRest (local). No colliders.
CatParts BuildCatModel(GameObject& root);
inline const Vector3 kPawRest{0.36f, 0.06f, 0.0f};
// The arm's bones, shoulder to elbow and elbow to paw (world units: the cat is built unscaled).
inline constexpr float kUpperArmLength = 0.4f;
inline constexpr float kForearmLength = 0.45f;

// The cat's state machine, shared by every cat: the walk-in raising "CatWalkIn", the idle pose
// with the paw placed from "Horizontal"/"Vertical", the dances "Win_A".."Win_I" and the lose
// reactions "Fail_A".."Fail_C" held while "ResetFail" is false.
std::shared_ptr<const AnimatorController> CatController();
// The lose-reaction triggers of CatController().
const std::vector<std::string>& CatFailTriggers();

} // namespace pz::content
