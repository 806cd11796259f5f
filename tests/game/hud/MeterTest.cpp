#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/hud/CompositeMeter.h"
#include "game/hud/Meter.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {
namespace {

RectTransform& Rect(GameObject& go) {
    return static_cast<RectTransform&>(go.GetTransform());
}

// A slider with a fill, a trailing bar beside it and, optionally, a fade-in overlay, as the
// HUD builds them.
class MeterTest : public EngineFixture {
protected:
    ui::Meter* MakeMeter(bool overlay, float speed,
                         Slider::Direction direction = Slider::Direction::LeftToRight) {
        GameObject* root = GameObject::CreateWith<RectTransform>("Meter");
        GameObject* bar = GameObject::CreateWith<RectTransform>("Bar", &root->GetTransform());
        GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", &bar->GetTransform());
        GameObject* trail = GameObject::CreateWith<RectTransform>("Trail", &bar->GetTransform());
        auto* slider = bar->AddComponent<Slider>();
        slider->SetFillRect(&Rect(*fill));
        slider->SetDirection(direction);
        auto* meter = root->AddComponent<ui::Meter>();
        meter->m_Meter = slider;
        meter->m_TempMeter = trail->AddComponent<Image>();
        meter->m_TempMeterSpeed = speed;
        if (overlay) {
            GameObject* fade = GameObject::CreateWith<RectTransform>("FadeIn", &bar->GetTransform());
            meter->m_FadeInMeter = fade->AddComponent<Image>();
            meter->m_FadeInMeter->SetAlpha(0.0f);
        }
        m_Slider = slider;
        m_Trail = &Rect(*trail);
        return meter;
    }

    Slider* m_Slider = nullptr;
    RectTransform* m_Trail = nullptr;
};

TEST_F(MeterTest, TheTrailLagsBehindDecreasesOrInReverseBehindIncreases) {
    struct Case {
        const char* name;
        bool reverse;
        float from, to;
        float afterHalfSecond; // the trail 30 frames later
    };
    // Speed 2 units per second: half a second moves the trail by one unit.
    const Case cases[] = {
        {"decrease", false, 10, 7, 9},
        {"increase", false, 7, 10, 10},       // the trail jumps with the bar
        {"reverse increase", true, 7, 10, 8}, // it grows slowly instead
        {"reverse decrease", true, 10, 7, 7}, // and drops with the bar
        {"decrease past the trail", false, 10, 9.5f, 9.5f},
    };
    for (const Case& c : cases) {
        ui::Meter* meter = MakeMeter(false, 2.0f);
        meter->m_Reverse = c.reverse;
        meter->SetInitialValues(c.from, 10);
        Step();
        meter->Set(c.to);
        EXPECT_FLOAT_EQ(m_Slider->Value(), c.to) << c.name << ": without an overlay the bar moves at once";
        Step(30);
        EXPECT_NEAR(meter->TempHP(), c.afterHalfSecond, 1e-3f) << c.name;
        EXPECT_NEAR(m_Trail->AnchorMax().x, c.afterHalfSecond / 10.0f, 1e-3f) << c.name;
        EXPECT_FLOAT_EQ(m_Trail->AnchorMin().x, 0.0f) << c.name;
        Step(120);
        EXPECT_FLOAT_EQ(meter->TempHP(), c.to) << c.name << ": the trail never overshoots";
        Destroy(&meter->GetGameObject());
        Step();
    }
}

TEST_F(MeterTest, ABarFillingRightToLeftAnchorsItsTrailOnTheRight) {
    ui::Meter* meter = MakeMeter(false, 4.0f, Slider::Direction::RightToLeft);
    meter->SetInitialValues(10, 10);
    meter->Set(6);
    Step(30); // 8 left on the trail
    EXPECT_NEAR(m_Trail->AnchorMin().x, 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Trail->AnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(m_Trail->AnchorMax().y, 1.0f);
}

TEST_F(MeterTest, WithAnOverlayTheBarWaitsForTheTrailTheDelayAndTheFadeIn) {
    ui::Meter* meter = MakeMeter(true, 6.0f); // 3 units in half a second
    meter->SetInitialValues(10, 10);
    Step();
    meter->Set(7);
    Image* overlay = meter->m_FadeInMeter.Get();
    // 30 frames of trail, 60 of delay, 30 of fade-in: the bar moves on the last of them.
    int frames = 0;
    while (m_Slider->Value() == 10.0f && frames < 400) {
        Step();
        ++frames;
        if (frames == 20)
            EXPECT_FLOAT_EQ(overlay->GetColor().a, 0.0f) << "hidden while the trail moves";
        if (frames == 75)
            EXPECT_FLOAT_EQ(overlay->GetColor().a, 0.0f) << "hidden during the delay";
        if (frames == 105)
            EXPECT_NEAR(overlay->GetColor().a, 0.5f, 0.1f) << "half faded in";
    }
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_FLOAT_EQ(m_Slider->Value(), 7.0f);
    EXPECT_FLOAT_EQ(overlay->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Rect(overlay->GetGameObject()).AnchorMax().x, 0.7f) << "the overlay covers the trail";

    // A new decrease hides the overlay again and restarts the wait.
    meter->Set(4);
    Step();
    EXPECT_FLOAT_EQ(overlay->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(meter->FadeInTimer(), 0.0f);
    EXPECT_FLOAT_EQ(m_Slider->Value(), 7.0f);
}

TEST_F(MeterTest, EdgeValuesNeverLeaveTheBarStuckOrItsAnchorsNonFinite) {
    // An overlay without a trail has nothing to fade in over: the bar moves at once.
    ui::Meter* noTrail = MakeMeter(true, 1.0f);
    noTrail->m_TempMeter = nullptr;
    noTrail->SetInitialValues(5, 5);
    noTrail->Set(2);
    EXPECT_FLOAT_EQ(m_Slider->Value(), 2.0f);

    // A zero maximum (a cloth target not set yet) lays the trail out empty.
    ui::Meter* empty = MakeMeter(false, 1.0f);
    empty->SetInitialValues(0, 0);
    Step();
    EXPECT_FLOAT_EQ(m_Trail->AnchorMax().x, 0.0f);

    // A zero fade-in duration shows the overlay at once after the delay.
    ui::Meter* instant = MakeMeter(true, 100.0f);
    instant->m_FadeInDuration = 0.0f;
    instant->SetInitialValues(3, 3);
    instant->Set(1);
    Step(70);
    EXPECT_FLOAT_EQ(m_Slider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(instant->m_FadeInMeter->GetColor().a, 1.0f);
}

// Three segments with stars whose animator bool "Lit" turns on when the segment fills.
class CompositeMeterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddBool("Lit");
        controller->AddState("Idle", 1.0f, true);
        GameObject* root = GameObject::CreateWith<RectTransform>("Composite");
        m_Meter = root->AddComponent<CompositeMeter>();
        for (int i = 0; i < 3; ++i) {
            GameObject* bar = GameObject::CreateWith<RectTransform>("Segment", &root->GetTransform());
            GameObject* star = GameObject::CreateWith<RectTransform>("Star", &root->GetTransform());
            star->AddComponent<Animator>()->SetController(controller);
            m_Meter->m_Meters.push_back({bar->AddComponent<Slider>(), star->AddComponent<Image>(), "Lit"});
        }
        m_Meter->SetMaxSegmentValues({2, 5, 10, 99}); // the fourth threshold has no segment
        Step();
    }
    float Segment(int i) const { return m_Meter->m_Meters[static_cast<size_t>(i)].meter->Value(); }
    bool Lit(int i) const {
        return m_Meter->m_Meters[static_cast<size_t>(i)].star->GetComponent<Animator>()->GetBool("Lit");
    }

    CompositeMeter* m_Meter = nullptr;
};

TEST_F(CompositeMeterTest, SegmentsFillInOrderAndEachFullOneLightsItsStar) {
    EXPECT_FLOAT_EQ(m_Meter->m_Meters[0].max(), 2.0f);
    EXPECT_FLOAT_EQ(m_Meter->m_Meters[1].max(), 3.0f);
    EXPECT_FLOAT_EQ(m_Meter->m_Meters[2].max(), 5.0f);

    struct Case {
        float value;
        float segments[3];
        bool lit[3];
    };
    const Case cases[] = {
        {1, {1, 0, 0}, {false, false, false}}, {2, {2, 0, 0}, {true, false, false}},
        {6, {2, 3, 1}, {true, true, false}},   {10, {2, 3, 5}, {true, true, true}},
        {12, {2, 3, 5}, {true, true, true}}, // beyond the last threshold the bar stays full
    };
    for (const Case& c : cases) {
        m_Meter->SetValue(c.value);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Segment(i), c.segments[i]) << c.value << " segment " << i;
            EXPECT_EQ(Lit(i), c.lit[i]) << c.value << " star " << i;
        }
    }
}

TEST_F(CompositeMeterTest, AStarLightsOnlyWhenItsSegmentBecomesFull) {
    m_Meter->SetValue(10);
    m_Meter->ResetStars();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Lit(i));
    m_Meter->SetValue(10); // already full: no star lights again
    EXPECT_FALSE(Lit(0));
    m_Meter->SetValue(0);
    m_Meter->SetValue(3);
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Lit(1));
}

TEST_F(CompositeMeterTest, TheValueGlidesToItsTargetInAQuarterSecondOfRealTime) {
    m_Meter->SetValue(0);
    m_Meter->SetTarget(10);
    Step(5);
    EXPECT_GT(m_Meter->Value(), 0.0f);
    EXPECT_LT(m_Meter->Value(), 10.0f);
    EXPECT_FALSE(Lit(2));
    Step(12); // 1 / m_Speed = 0.25 s after the target was set
    EXPECT_FLOAT_EQ(m_Meter->Value(), 10.0f);
    EXPECT_TRUE(Lit(2));
}

} // namespace
} // namespace pz::test
