/*
 * Loads the Demo scene on a test engine with UI and physics added, lets its bodies fall and
 * settle, then clicks its button by name and expects one more body. The two systems belong to the
 * fixture and are registered by address, so they are added before the scene loads and removed
 * before the base fixture shuts down.
 */
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class DemoSceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Engine->AddSystem(&m_Ui, UISystem::Order);
        m_Engine->AddSystem(&m_Physics, 10);
        content::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadScene("Demo").IsValid());
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Physics);
        m_Engine->RemoveSystem(&m_Ui);
        EngineFixture::TearDown();
    }
    PhysicsWorld m_Physics;
    UISystem m_Ui;
};
} // namespace

TEST_F(DemoSceneTest, PropsFallAndSettleAndTheButtonDropsAnother) {
    const auto bodies = GameObject::FindObjectsOfType<Rigidbody>();
    ASSERT_EQ(bodies.size(), 6u);
    float highest = -1e9f;
    for (Rigidbody* b : bodies)
        highest = std::max(highest, b->GetTransform().Position().y);
    EXPECT_GT(highest, 0.5f) << "they start above the table";

    Simulate(6.0);
    // The bodies are looked up again after the six simulated seconds, so no pointer from before
    // the run is relied on.
    for (Rigidbody* b : GameObject::FindObjectsOfType<Rigidbody>()) {
        EXPECT_LT(glm::length(b->Velocity()), 0.05f) << b->GetGameObject().Name() << " still moves";
        EXPECT_GT(b->GetTransform().Position().y, -1.0f) << "nothing falls through the floor";
    }

    EXPECT_TRUE(UI::Click("DemoButton"));
    // The count is taken after one step, by which time the click must have raised it from 6 to 7.
    Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<Rigidbody>().size(), 7u);
    EXPECT_NE(GameObject::Find("Star"), nullptr);
    EXPECT_NE(GameObject::Find("Title"), nullptr);
}
