#include "content/gameplay/CatModel.h"

#include "content/customization/CustomizationContent.h"
#include "content/props/ModelParts.h"
#include "engine/anim/TwoBoneIk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PawBody.h"

namespace pz::content {

namespace {
// Fur parts get the first skin once built; this tint only shows if the catalogue has none.
const PartLook kFur{{0.93f, 0.55f, 0.22f}, 0.15f};
const PartLook kCream{{1.0f, 0.93f, 0.82f}, 0.15f};
const PartLook kPink{{1.0f, 0.55f, 0.65f}, 0.3f};
const PartLook kEye{{0.06f, 0.06f, 0.08f}, 0.9f};
const PartLook kShine{{1.0f, 1.0f, 1.0f}, 0.9f};
const PartLook kWhisker{{0.95f, 0.95f, 0.95f}, 0.2f};

GameObject& Pivot(GameObject& parent, const char* name, const Vector3& position) {
    GameObject* go = GameObject::Create(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(position);
    return *go;
}
} // namespace

CatParts BuildCatModel(GameObject& root) {
    CatParts parts;
    std::vector<GameObject*> fur;
    auto furPart = [&](GameObject& parent, const char* name, PartShape shape, const Vector3& size,
                       const Vector3& position, const Vector3& euler = {0, 0, 0}) -> GameObject& {
        GameObject& part = AddPart(parent, name, shape, size, kFur, position, euler);
        fur.push_back(&part);
        return part;
    };

    GameObject& model = Pivot(root, "Model", {0, 0, 0});
    parts.model = &model;

    // A round sitting body with a cream belly, big head: toy proportions read well from afar.
    furPart(model, "Body", PartShape::Sphere, {0.46f, 0.4f, 0.38f}, {0, 0.2f, 0});
    AddPart(model, "Belly", PartShape::Sphere, {0.28f, 0.3f, 0.3f}, kCream, {0.1f, 0.18f, 0});
    for (float z : {-0.1f, 0.1f}) {
        furPart(model, "Leg", PartShape::Cylinder, {0.09f, 0.16f, 0.09f}, {0.15f, 0.08f, z});
        AddPart(model, "Foot", PartShape::Sphere, {0.11f, 0.06f, 0.1f}, kCream, {0.18f, 0.02f, z});
        furPart(model, "Haunch", PartShape::Sphere, {0.2f, 0.12f, 0.14f}, {-0.08f, 0.05f, z * 1.6f});
    }

    GameObject& head = Pivot(model, "Head", {0.12f, 0.5f, 0});
    furPart(head, "Skull", PartShape::Sphere, {0.36f, 0.32f, 0.38f}, {0, 0.04f, 0});
    AddPart(head, "Muzzle", PartShape::Sphere, {0.12f, 0.09f, 0.16f}, kCream, {0.15f, -0.03f, 0});
    AddPart(head, "Nose", PartShape::Sphere, {0.04f, 0.03f, 0.05f}, kPink, {0.205f, 0.0f, 0});
    for (float z : {-1.0f, 1.0f}) {
        furPart(head, "Ear", PartShape::Cone, {0.11f, 0.14f, 0.11f}, {-0.01f, 0.22f, 0.1f * z},
                {-18 * z, 0, 0});
        AddPart(head, "InnerEar", PartShape::Cone, {0.06f, 0.09f, 0.04f}, kPink, {0.025f, 0.21f, 0.1f * z},
                {-18 * z, 0, 0});
        AddPart(head, "Eye", PartShape::Sphere, {0.05f, 0.07f, 0.05f}, kEye, {0.15f, 0.07f, 0.075f * z});
        AddPart(head, "Shine", PartShape::Sphere, {0.018f, 0.018f, 0.018f}, kShine,
                {0.172f, 0.09f, 0.07f * z});
        for (float tilt : {-8.0f, 8.0f})
            AddPart(head, "Whisker", PartShape::Box, {0.006f, 0.006f, 0.16f}, kWhisker,
                    {0.17f, -0.03f, 0.12f * z}, {tilt, 0, 0});
    }
    // Hats are made for a head of radius about 0.4.
    GameObject& hatNode = Pivot(head, "HatNode", {0, 0.19f, 0});
    hatNode.GetTransform().SetLocalScale(Vector3(0.45f));
    parts.hatNode = &hatNode.GetTransform();

    // The tail curls up behind; the animation swings it about its root.
    GameObject& tail = Pivot(model, "Tail", {-0.2f, 0.08f, 0});
    furPart(tail, "TailBase", PartShape::Cylinder, {0.06f, 0.26f, 0.06f}, {-0.08f, 0.08f, 0}, {0, 0, 55});
    furPart(tail, "TailTip", PartShape::Cylinder, {0.055f, 0.22f, 0.055f}, {-0.17f, 0.26f, 0}, {0, 0, 10});
    AddPart(tail, "TailEnd", PartShape::Sphere, {0.07f, 0.07f, 0.07f}, kCream, {-0.19f, 0.37f, 0});

    // The reaching arm: a shoulder on the camera's side, then two bones of fixed length, upper arm
    // and forearm as thick as a cat's leg, bent at a fluffed elbow, ending in a fluffed wrist and a
    // round paw with toes and pink beans, all large enough to read from the camera. Only the look:
    // the paw's collider is the probe's. Built bent to the paw's rest; a cat with a paw body bends
    // it again every pose, one without (the menu's and the reveal screen's) keeps it so.
    const Vector3 shoulderAt{0.12f, 0.28f, -0.1f};
    GameObject& shoulder = Pivot(model, "Shoulder", shoulderAt);
    furPart(shoulder, "ShoulderBall", PartShape::Sphere, {0.15f, 0.15f, 0.15f}, {0, 0, 0});
    GameObject& upperArm = Pivot(model, "UpperArm", shoulderAt);
    furPart(upperArm, "UpperArmBone", PartShape::Cylinder, {0.13f, kUpperArmLength, 0.13f},
            {0, kUpperArmLength * 0.5f, 0});
    GameObject& forearm = Pivot(model, "Forearm", shoulderAt);
    furPart(forearm, "Elbow", PartShape::Sphere, {0.135f, 0.135f, 0.135f}, {0, 0, 0});
    furPart(forearm, "ForearmBone", PartShape::Cylinder, {0.12f, kForearmLength, 0.12f},
            {0, kForearmLength * 0.5f, 0});
    const TwoBonePose rest = SolveTwoBone(shoulderAt, kPawRest, kUpperArmLength, kForearmLength,
                                          PawBody::BendHint(kPawRest - shoulderAt));
    const auto placeBone = [](GameObject& bone, const Vector3& from, const Vector3& to) {
        bone.GetTransform().SetLocalPosition(from);
        bone.GetTransform().SetLocalRotation(Math::FromUp(glm::normalize(to - from)));
    };
    placeBone(upperArm, shoulderAt, rest.Joint);
    placeBone(forearm, rest.Joint, rest.End);
    GameObject& paw = Pivot(model, "Paw", kPawRest);
    furPart(paw, "Wrist", PartShape::Sphere, {0.15f, 0.14f, 0.16f}, {-0.06f, 0.005f, 0});
    furPart(paw, "PawBall", PartShape::Sphere, {0.2f, 0.13f, 0.19f}, {0.02f, 0, 0});
    for (float z : {-0.055f, 0.0f, 0.055f}) {
        AddPart(paw, "Toe", PartShape::Sphere, {0.075f, 0.07f, 0.07f}, kCream, {0.1f, -0.005f, z});
        AddPart(paw, "Bean", PartShape::Sphere, {0.035f, 0.03f, 0.04f}, kPink, {0.12f, -0.035f, z});
    }
    AddPart(paw, "Pad", PartShape::Sphere, {0.09f, 0.04f, 0.11f}, kPink, {0.03f, -0.055f, 0});
    parts.shoulder = &shoulder.GetTransform();
    parts.upperArm = &upperArm.GetTransform();
    parts.forearm = &forearm.GetTransform();
    parts.paw = &paw;

    const auto& skins = SkinMaterials();
    for (GameObject* part : fur) {
        auto* renderer = part->GetComponent<MeshRenderer>();
        if (!renderer)
            continue;
        if (!skins.empty())
            renderer->SetMaterial(skins.front());
        parts.fur.push_back(renderer);
    }
    return parts;
}

} // namespace pz::content
