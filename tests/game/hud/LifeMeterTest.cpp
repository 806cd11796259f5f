/*
 * Drives a life meter frame by frame and checks where it sits, how its trail drains and how its
 * damage numbers move. The fixture builds the widget tree by hand, wires the meter's fields and
 * installs a simple world-to-screen projection, so expected pixels and times can be worked out on
 * paper. A test calls Init first to bind the target and the maximum, then changes the value, and
 * then steps the engine, because the motion happens over frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/hud/LifeMeter.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {
namespace {

// A life meter with two damage texts over a target at the origin; the projection maps world
// x, y to pixels 100 per unit.
class LifeMeterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UI::SetWorldToScreen([](const Vector3& world, Vector2& screen) {
            screen = Vector2(world.x, world.y) * 100.0f;
            return true;
        });
        GameObject* root = GameObject::CreateWith<RectTransform>("LifeMeter");
        GameObject* bar = GameObject::CreateWith<RectTransform>("Bar", &root->GetTransform());
        GameObject* trail = GameObject::CreateWith<RectTransform>("Trail", &bar->GetTransform());
        m_Meter = root->AddComponent<ui::LifeMeter>();
        m_Meter->m_Meter = bar->AddComponent<Slider>();
        m_Meter->m_TempMeter = trail->AddComponent<Image>();
        m_Meter->m_TempMeterSpeed = 5.0f;
        m_Meter->m_HPText =
            GameObject::CreateWith<RectTransform>("HP", &root->GetTransform())->AddComponent<Text>();
        // Two texts are enough to make a third hit wrap round to the first. They start disabled,
        // the state an expired number returns to.
        for (int i = 0; i < 2; ++i) {
            auto* text =
                GameObject::CreateWith<RectTransform>("Damage", &root->GetTransform())->AddComponent<Text>();
            text->SetEnabled(false);
            m_Meter->m_DamageTexts.emplace_back(text);
        }
        m_Meter->m_MeterObjects.emplace_back(bar);
        // With these numbers the rise stops after 60 / 120 = 0.5 s, at 60 * 0.5 - 120 * 0.25 / 2 =
        // 15 pixels, and the text stays up until 1 s.
        m_Meter->DamageImpulse = 60.0f;
        m_Meter->DamageAcceleration = -120.0f;
        m_Meter->DamageDuration = 1.0f;
        m_Meter->CritDamageColor = {1, 0, 0, 1};
        m_Meter->DeathDamageColor = {0, 0, 0, 1};
        m_Target = GameObject::Create("Target");
    }
    void TearDown() override {
        UI::Reset();
        EngineFixture::TearDown();
    }
    Text& Damage(int i) { return *m_Meter->m_DamageTexts[static_cast<size_t>(i)]; }

    ui::LifeMeter* m_Meter = nullptr;
    GameObject* m_Target = nullptr;
};

TEST_F(LifeMeterTest, FloatsAboveItsTargetAndItsTrailDrainsAfterTheBar) {
    m_Meter->Init(m_Target, 10);
    EXPECT_EQ(m_Meter->m_HPText->GetText(), "10");
    m_Target->GetTransform().SetPosition({3, 1, 0});
    // The meter follows its target during the frame, so the move shows only after a step: x is 3 *
    // 100 and y is (1 + 2.5) * 100.
    Step();
    EXPECT_NEAR(m_Meter->GetTransform().Position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(m_Meter->GetTransform().Position().y, 350.0f, 1e-3f) << "Height 2.5 above the target";

    m_Meter->UpdateMeter(7.5f);
    EXPECT_EQ(m_Meter->m_HPText->GetText(), "7.5");
    Step(12); // 0.2 s at 5 per second
    EXPECT_NEAR(m_Meter->TempHP(), 9.0f, 1e-3f);
    EXPECT_NEAR(m_Meter->m_TempMeter->GetRectTransform()->AnchorMax().x, 0.9f, 1e-3f);
}

TEST_F(LifeMeterTest, AHiddenBarWaitsUntilItsTrailHasDrained) {
    m_Meter->Init(m_Target, 2);
    m_Meter->UpdateMeter(0);
    m_Meter->ShowMeter(false);
    // Draining 2 units at 5 per second takes 0.4 s, or 24 frames. Six frames are too few to finish
    // and the 36 reached below are enough.
    Step(6); // the trail still shows 1
    EXPECT_TRUE(m_Meter->MeterObject()->ActiveSelf());
    Step(30);
    EXPECT_FALSE(m_Meter->MeterObject()->ActiveSelf());
    m_Meter->ShowMeter(true);
    Step();
    EXPECT_TRUE(m_Meter->MeterObject()->ActiveSelf());
}

TEST_F(LifeMeterTest, DamageNumbersTakeTurnsRiseAndExpire) {
    m_Meter->Init(m_Target, 10);
    m_Meter->ShowDamage(3.9f, false, false);
    m_Meter->ShowDamage(5, false, true);
    // Both flags are set here, and the death colour takes precedence over the critical one.
    m_Meter->ShowDamage(10, true, true); // the ring wraps to the first text
    EXPECT_EQ(Damage(0).GetText(), "10");
    EXPECT_EQ(Damage(0).GetColor(), m_Meter->DeathDamageColor);
    EXPECT_EQ(Damage(1).GetText(), "5");
    EXPECT_EQ(Damage(1).GetColor(), m_Meter->CritDamageColor);

    Step(30); // rises, slowing down: 60 up, -120 per second
    const float risen = Damage(0).GetTransform().LocalPosition().y;
    EXPECT_GT(risen, 10.0f);
    EXPECT_LT(risen, 30.0f);
    Step(24); // 0.9 s: a tenth of a second before expiry
    EXPECT_NEAR(Damage(0).GetTransform().LocalPosition().y, 15.0f, 1.5f) << "stopped once the rise ran out";
    EXPECT_TRUE(Damage(0).Enabled());
    // 66 frames, or 1.1 s, have now passed, beyond the one-second duration.
    Step(12);
    EXPECT_FALSE(Damage(0).Enabled());
    EXPECT_FALSE(Damage(1).Enabled());
}

} // namespace
} // namespace pz::test
