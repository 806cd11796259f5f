#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "content/Content.h"
#include "content/customization/CustomizationContent.h"
#include "content/gameplay/GameplayTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/meta/CatCustomization.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// The game's cat, dressed in every skin and hat and posed in a few frames of every dance (and the
// idle and lose poses): each hat must stay on the top of the head, neither sunk into the head
// nor floating above it, however the head turns.
class HatFitTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterAll();
        m_Cat = Resources::Instantiate(content::kCatTemplate);
        ASSERT_NE(m_Cat, nullptr);
        m_Animator = m_Cat->GetComponent<Animator>();
        m_Customization = m_Cat->GetComponent<CatCustomization>();
        ASSERT_NE(m_Animator, nullptr);
        ASSERT_NE(m_Customization, nullptr);
        Transform* skull = m_Cat->GetTransform().Find("Model")->Find("Head")->Find("Skull");
        ASSERT_NE(skull, nullptr);
        m_Skull = skull;
    }

    // The top of the skull and the head's up direction, in world space.
    void HeadTop(Vector3& top, Vector3& up) const {
        const auto* renderer = m_Skull->GetGameObject().GetComponent<MeshRenderer>();
        const float height = renderer ? renderer->GetMesh()->GetBounds().max.y : 0.5f;
        top = m_Skull->TransformPoint({0, height, 0});
        up = glm::normalize(m_Skull->Up());
    }

    // How far the hat's lowest point stands above the head's top, along the head's up: the lowest
    // corner of its parts' boxes.
    float HatGap(const Vector3& top, const Vector3& up) const {
        float lowest = std::numeric_limits<float>::max();
        for (MeshRenderer* r : m_Customization->HatInstance()->GetComponentsInChildren<MeshRenderer>()) {
            const Mesh::Bounds& box = r->GetMesh()->GetBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z};
                lowest = std::min(lowest, glm::dot(r->GetTransform().TransformPoint(p) - top, up));
            }
        }
        return lowest;
    }

    GameObject* m_Cat = nullptr;
    Animator* m_Animator = nullptr;
    CatCustomization* m_Customization = nullptr;
    Transform* m_Skull = nullptr;
};

TEST_F(HatFitTest, EveryHatSitsOnTheHeadForEverySkinInEveryDance) {
    constexpr float kAnchorSlack = 0.03f; // the hat's anchor from the head's top (world units)
    constexpr float kMaxGap = 0.03f;      // the hat's lowest point above the head's top
    constexpr float kMaxSink = 0.2f;      // ... and below it: a hat may wrap the skull, not swallow it
    const size_t hats = content::HatTemplateNames().size();
    const size_t skins = content::SkinMaterials().size();
    ASSERT_GT(hats, 0u);
    ASSERT_GT(skins, 0u);
    const AnimatorController* controller = m_Animator->Controller();
    ASSERT_NE(controller, nullptr);

    for (size_t skin = 0; skin < skins; ++skin) {
        m_Customization->EquipSkin(static_cast<int>(skin));
        for (size_t hat = 1; hat <= hats; ++hat) {
            m_Customization->SpawnHat(static_cast<int>(hat));
            ASSERT_NE(m_Customization->HatInstance(), nullptr) << "hat " << hat;
            for (const AnimatorController::State& state : controller->States) {
                if (!state.OnPose || state.Name == "WalkIn")
                    continue;
                for (const float phase : {0.0f, 0.2f, 0.45f, 0.7f, 0.95f}) {
                    state.OnPose(*m_Animator, phase);
                    Vector3 top, up;
                    HeadTop(top, up);
                    const Vector3 anchor = m_Customization->HatInstance()->GetTransform().Position();
                    const float gap = HatGap(top, up);
                    SCOPED_TRACE("skin " + std::to_string(skin) + ", " +
                                 content::HatTemplateNames()[hat - 1] + ", " + state.Name + " at " +
                                 std::to_string(phase));
                    EXPECT_LT(glm::length(anchor - top), kAnchorSlack);
                    EXPECT_LT(gap, kMaxGap);
                    EXPECT_GT(gap, -kMaxSink);
                }
            }
        }
    }
}

} // namespace
