#include "content/gameplay/CatModel.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/PawBody.h"

// Procedural motion: every state's pose writes the whole rig, so no state leaves a part where an
// earlier one put it.
namespace pz::content {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTau = 2.0f * kPi;

struct CatPose {
    Vector3 offset{0.0f};    // model position
    Vector3 euler{0.0f};     // model rotation (degrees)
    float squash = 1.0f;     // model height factor, volume kept
    Vector3 head{0.0f};      // head rotation (degrees): x tilts, y shakes, z nods
    float tailWag = 0.0f;    // degrees about the tail's x axis
    float tailLift = 0.0f;   // degrees about its z axis
    Vector3 paw{0.0f};       // paw offset from its rest point (world)
    bool pawFromPad = false; // place the paw from "Horizontal"/"Vertical" instead
};

void Apply(Animator& animator, const CatPose& pose) {
    Transform* model = animator.GetTransform().Find("Model");
    if (!model)
        return;
    model->SetLocalPosition(pose.offset);
    model->SetLocalEulerAngles(pose.euler);
    const float side = 1.0f / std::sqrt(pose.squash);
    model->SetLocalScale({side, pose.squash, side});
    if (Transform* head = model->Find("Head"))
        head->SetLocalEulerAngles(pose.head);
    if (Transform* tail = model->Find("Tail"))
        tail->SetLocalEulerAngles({pose.tailWag, 0, pose.tailLift});
    Transform* pawObject = model->Find("Paw");
    PawBody* paw = pawObject ? pawObject->GetGameObject().GetComponent<PawBody>() : nullptr;
    if (!paw)
        return;
    Vector3 offset = pose.paw;
    if (pose.pawFromPad) {
        const CatAgent* cat = animator.GetComponent<CatAgent>();
        const float reach = cat ? cat->PawReach : 1.0f;
        offset = Vector3(animator.GetFloat("Horizontal"), animator.GetFloat("Vertical"), 0.0f) * reach;
    }
    paw->Pose(offset);
}

float Smooth(float t) {
    t = Math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// From the floor beside the table's far end: a few steps, a crouch, a hop onto the table.
CatPose WalkIn(float p) {
    CatPose pose;
    const Vector3 start{-1.4f, -0.9f, 0.6f}, landing{-0.45f, -0.9f, 0.2f};
    constexpr float walkEnd = 0.6f, crouchEnd = 0.7f;
    if (p < walkEnd) {
        const float t = p / walkEnd;
        pose.offset = glm::mix(start, landing, t);
        pose.offset.y += 0.04f * std::abs(std::sin(t * 5.0f * kPi));
        pose.euler = {0, 22, 0};
        pose.tailLift = 10.0f * std::sin(t * 4.0f * kPi);
    } else if (p < crouchEnd) {
        pose.offset = landing;
        pose.squash = 1.0f - 0.25f * Smooth((p - walkEnd) / (crouchEnd - walkEnd));
        pose.euler = {0, 22, 0};
    } else {
        const float t = Smooth((p - crouchEnd) / (1.0f - crouchEnd));
        pose.offset = glm::mix(landing, Vector3(0.0f), t);
        pose.offset.y += 0.45f * std::sin(t * kPi);
        pose.squash = 0.75f + 0.25f * t + 0.1f * std::sin(t * kPi);
        pose.euler = {0, 22.0f * (1.0f - t), 0};
    }
    return pose;
}

CatPose Idle(float p) {
    CatPose pose;
    pose.squash = 1.0f + 0.02f * std::sin(p * kTau);
    pose.head = {4.0f * std::sin(p * kTau), 0, 2.0f * std::sin(p * 2.0f * kTau)};
    pose.tailWag = 18.0f * std::sin(p * kTau);
    pose.pawFromPad = true;
    return pose;
}

// Nine dances, one per "Win_" letter; p runs 0..1 over the dance.
CatPose Dance(int letter, float p) {
    CatPose pose;
    const float fade = std::sin(Math::Clamp01(p) * kPi); // eases in and out of the idle pose
    const float beat = p * 4.0f * kTau;
    switch (letter) {
    case 0: // hops on the spot
        pose.offset.y = 0.12f * std::abs(std::sin(beat * 0.5f)) * fade;
        pose.squash = 1.0f + 0.08f * std::sin(beat) * fade;
        break;
    case 1: // a full spin
        pose.euler.y = 360.0f * Smooth(p);
        pose.offset.y = 0.08f * fade;
        break;
    case 2: // waves the paw
        pose.paw = Vector3(0.05f, 0.45f + 0.06f * std::sin(beat), 0.0f) * fade;
        pose.head.x = 10.0f * std::sin(beat * 0.5f) * fade;
        break;
    case 3: // sways side to side
        pose.euler.x = 14.0f * std::sin(beat * 0.5f) * fade;
        pose.tailWag = 35.0f * std::sin(beat) * fade;
        break;
    case 4: // one big jump
        pose.offset.y = 0.4f * std::sin(Math::Clamp01(p * 1.4f) * kPi);
        pose.squash = 1.0f - 0.15f * std::sin(Math::Clamp01(p * 1.4f) * kTau) * fade;
        break;
    case 5: // head bobbing to the beat
        pose.head.z = 15.0f * std::sin(beat) * fade;
        pose.squash = 1.0f + 0.04f * std::sin(beat) * fade;
        break;
    case 6: // tail helicopter
        pose.tailWag = 720.0f * Smooth(p);
        pose.tailLift = 35.0f * fade;
        break;
    case 7: // twirl and wave
        pose.euler.y = 720.0f * Smooth(p);
        pose.paw = Vector3(0.0f, 0.4f, 0.0f) * fade;
        break;
    default: // a back flip
        pose.euler.z = 360.0f * Smooth(Math::Clamp01((p - 0.2f) / 0.6f));
        pose.offset.y = 0.35f * std::sin(Math::Clamp01((p - 0.15f) / 0.7f) * kPi);
        break;
    }
    return pose;
}

CatPose Fail(int kind, float p) {
    CatPose pose;
    switch (kind) {
    case 0: // slumps, head hanging
        pose.squash = 0.9f;
        pose.head = {0, 0, -25.0f};
        pose.tailLift = -30.0f;
        break;
    case 1: // shakes its head in disbelief
        pose.head = {0, 25.0f * std::sin(p * 3.0f * kTau), -8.0f};
        break;
    default: // hides its eyes behind the paw
        pose.head = {0, 0, -15.0f};
        pose.paw = {0.02f, 0.42f, -0.02f};
        pose.tailWag = 8.0f * std::sin(p * kTau);
        break;
    }
    return pose;
}

using Mode = AnimatorController::ConditionMode;
} // namespace

const std::vector<std::string>& CatFailTriggers() {
    static const std::vector<std::string> triggers{"Fail_A", "Fail_B", "Fail_C"};
    return triggers;
}

std::shared_ptr<const AnimatorController> CatController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "Cat";
        c->AddFloat("Horizontal");
        c->AddFloat("Vertical");
        c->AddBool("ResetFail", true);

        auto& walk = c->AddState("WalkIn", 1.8f);
        walk.Events.push_back({"CatWalkIn", 1.0f, true});
        walk.OnPose = [](Animator& a, float p) { Apply(a, WalkIn(p)); };
        auto& idle = c->AddState("Idle", 2.4f, true);
        idle.OnPose = [](Animator& a, float p) { Apply(a, Idle(p)); };
        c->DefaultState = "WalkIn";
        c->AddTransition("WalkIn", "Idle").HasExitTime = true;

        for (int i = 0; i < 9; ++i) {
            const std::string letter(1, static_cast<char>('A' + i));
            const std::string trigger = "Win_" + letter, state = "Dance_" + letter;
            c->AddTrigger(trigger);
            c->AddState(state, 2.4f).OnPose = [i](Animator& a, float p) { Apply(a, Dance(i, p)); };
            c->AddTransition("", state, {{trigger, Mode::If}});
            c->AddTransition(state, "Idle").HasExitTime = true;
        }
        const auto& fails = CatFailTriggers();
        for (size_t i = 0; i < fails.size(); ++i) {
            c->AddTrigger(fails[i]);
            // Held until the next attempt releases it through "ResetFail".
            c->AddState(fails[i], 1.5f, true).OnPose = [i](Animator& a, float p) {
                Apply(a, Fail(static_cast<int>(i), p));
            };
            c->AddTransition("", fails[i], {{fails[i], Mode::If}});
            c->AddTransition(fails[i], "Idle", {{"ResetFail", Mode::If}});
        }
        return c;
    }();
    return controller;
}

} // namespace pz::content
