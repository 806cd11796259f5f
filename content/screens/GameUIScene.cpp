#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/hud/HudContent.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/PropRespawner.h"
#include "game/hud/AdSkip.h"
#include "game/hud/BossMeter.h"
#include "game/hud/Clock.h"
#include "game/hud/CoinRushTally.h"
#include "game/hud/DebugText.h"
#include "game/hud/KeyPanel.h"
#include "game/hud/SpawnsLeft.h"
#include "game/hud/StarPanel.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/GameCanvasFader.h"
#include "game/screens/PauseControl.h"
#include "game/screens/PauseScreen.h"

namespace pz::content {
namespace {

using namespace screens;

// Ten slots: the most stars a level can hold.
constexpr int kStarSlots = 10;
constexpr float kSlotSize = 66.0f;
constexpr float kSlotPitch = 70.0f;
constexpr float kPi = 3.14159265f;
// The top of the row of counters under the top bar (which ends 170 below the safe area's top).
constexpr float kUnderBarTop = -190.0f;

// The slot's looks: its scale, and how much of the unlit star still covers the lit one.
void SetSlotLook(Animator& animator, float scale, float unlit) {
    animator.GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (Transform* empty = animator.GetTransform().Find("empty"))
        if (auto* image = empty->GetGameObject().GetComponent<Image>())
            image->SetAlpha(unlit * palette::UnlitStar.a);
}

// Unlit until the panel's bool lights the slot: then a short pop while the dark star fades.
std::shared_ptr<const AnimatorController> StarSlotController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "StarSlot";
        c->AddBool("LitUp");
        c->AddState("Unlit", 0.25f, true).OnPose = [](Animator& a, float) { SetSlotLook(a, 1.0f, 1.0f); };
        c->AddState("Lit", 0.45f, false).OnPose = [](Animator& a, float phase) {
            SetSlotLook(a, 1.0f + 0.4f * std::sin(phase * kPi), std::max(0.0f, 1.0f - phase * 2.5f));
        };
        using Mode = AnimatorController::ConditionMode;
        c->AddTransition("Unlit", "Lit", {{"LitUp", Mode::If, 0.0f}});
        c->AddTransition("Lit", "Unlit", {{"LitUp", Mode::IfNot, 0.0f}});
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

void BuildStarPanel(Transform& bar) {
    GameObject* row = MakeElement(
        "StarPanel", bar, {{0.0f, 0.5f}, {28.0f, 0.0f}, {kSlotPitch * kStarSlots, 100.0f}, {0.0f, 0.5f}});
    auto* panel = row->AddComponent<StarPanel>();
    for (int i = 0; i < kStarSlots; ++i) {
        const Place slotPlace{{0.0f, 0.5f},
                              {kSlotPitch * static_cast<float>(i) + kSlotPitch * 0.5f, 0.0f},
                              {kSlotSize, kSlotSize}};
        Image* slot =
            MakeImage("Star_" + std::to_string(i), row->GetTransform(), slotPlace, palette::Honey, "star");
        MakeImage("empty", slot->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {kSlotSize, kSlotSize}},
                  palette::UnlitStar, "star");
        slot->GetGameObject().AddComponent<Animator>()->SetController(StarSlotController());
        panel->Stars.emplace_back(slot);
    }
}

void BuildCoinCounter(Transform& bar) {
    Image* pill = MakeImage("Coins", bar, {{1.0f, 0.5f}, {-24.0f, 0.0f}, {260.0f, 96.0f}, {1.0f, 0.5f}},
                            palette::Cream, "", 48.0f);
    MakeImage("CoinIcon", pill->GetTransform(), {{0.0f, 0.5f}, {52.0f, 0.0f}, {78.0f, 78.0f}}, palette::Honey,
              "coin");
    Text* label = MakeText("CoinLabel", pill->GetTransform(),
                           {{1.0f, 0.5f}, {-26.0f, 0.0f}, {150.0f, 80.0f}, {1.0f, 0.5f}}, "0", 52.0f,
                           palette::Cocoa, Text::Alignment::Right);
    pill->GetGameObject().AddComponent<PlayerCoins>()->CoinLabel = label;
}

void BuildPropsLeft(Transform& safe) {
    // The counter sits on a holder so that hiding the panel never stops its own updates.
    // Under the top bar on the left, level with the clock and the pause button: clear of the star
    // row above it.
    GameObject* holder = MakeElement(
        "PropsLeft", safe, {{0.0f, 1.0f}, {40.0f, kUnderBarTop - 24.0f}, {230.0f, 56.0f}, {0.0f, 1.0f}});
    Image* panel = MakeImage("PropsLeftPanel", holder->GetTransform(),
                             {{0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 56.0f}}, palette::Cream, "", 28.0f);
    MakeText("PropsLeftLabel", panel->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {214.0f, 52.0f}},
             "LEFT: 0", 36.0f, palette::Cocoa);
    auto* counter = holder->AddComponent<SpawnsLeft>();
    counter->m_Layout = &panel->GetGameObject();
    counter->m_PropsLeft = &PropRespawner::PropsLeft;
}

void BuildClock(Transform& safe) {
    GameObject* holder = MakeElement("Clock", safe, {{0.5f, 0.68f}, {0.0f, 0.0f}, {240.0f, 240.0f}});
    Image* dial = MakeImage("ClockLayout", holder->GetTransform(),
                            {{0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 240.0f}}, palette::Coral, "circle");
    MakeImage("ClockRim", dial->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}},
              palette::Tangerine, "circle");
    Text* time = MakeText("TimeLabel", dial->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}},
                          "3", 150.0f, palette::Cream);
    // The time left, all through the level: a pill in the middle of the row under the top bar.
    Image* pill =
        MakeImage("TimerLayout", safe, {{0.5f, 1.0f}, {0.0f, kUnderBarTop}, {220.0f, 104.0f}, {0.5f, 1.0f}},
                  palette::Cream, "", 52.0f);
    MakeImage("TimerIcon", pill->GetTransform(), {{0.0f, 0.5f}, {50.0f, 0.0f}, {64.0f, 64.0f}},
              palette::Tangerine, "clock");
    Text* timer = MakeText("TimerLabel", pill->GetTransform(),
                           {{1.0f, 0.5f}, {-22.0f, 0.0f}, {120.0f, 80.0f}, {1.0f, 0.5f}}, "0:00", 50.0f,
                           palette::Cocoa, Text::Alignment::Right);
    auto* clock = holder->AddComponent<Clock>();
    clock->m_ClockLayout = &dial->GetGameObject();
    clock->m_TimeLabel = time;
    clock->m_TimerLayout = &pill->GetGameObject();
    clock->m_TimerLabel = timer;
}

// A coin rush has no stars: its tally of coins picked up takes the star row's place.
void BuildCoinRushTally(Transform& bar) {
    GameObject* holder =
        MakeElement("CoinRushTally", bar, {{0.0f, 0.5f}, {28.0f, 0.0f}, {420.0f, 100.0f}, {0.0f, 0.5f}});
    GameObject* row =
        MakeElement("TallyLayout", holder->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 100.0f}});
    Image* icon = MakeImage("TallyCoin", row->GetTransform(), {{0.0f, 0.5f}, {40.0f, 0.0f}, {76.0f, 76.0f}},
                            palette::Honey, "coin");
    Text* count = MakeText("TallyLabel", row->GetTransform(),
                           {{0.0f, 0.5f}, {92.0f, 0.0f}, {320.0f, 80.0f}, {0.0f, 0.5f}}, "0", 60.0f,
                           palette::Cream, Text::Alignment::Left);
    auto* tally = holder->AddComponent<CoinRushTally>();
    tally->m_Layout = row;
    tally->m_CountLabel = count;
    tally->m_Icon = &icon->GetTransform();
}

// Where the star row sits in the top bar: boss and table-cloth levels show no stars, so the
// meter takes the row's place, left of the coin counter.
void BuildBossMeter(Transform& bar) {
    GameObject* holder =
        MakeElement("BossMeter", bar, {{0.0f, 0.5f}, {24.0f, 0.0f}, {700.0f, 130.0f}, {0.0f, 0.5f}});
    auto* meter = holder->AddComponent<BossMeter>();

    // The bar: a dark track, the trail in cream behind the coral hit points.
    const MeterParts parts =
        MakeMeterBar(holder->GetTransform(), {{0.0f, 0.5f}, {96.0f, -22.0f}, {590.0f, 48.0f}, {0.0f, 0.5f}},
                     palette::Shadow, palette::Coral, 24.0f);
    Image* trail = parts.trail;
    Slider* slider = parts.slider;
    slider->SetMaxValue(1.0f);
    slider->SetValue(1.0f);

    meter->m_Meter = slider;
    meter->m_TempMeter = trail;
    meter->m_TempMeterSpeed = 3.0f; // a hit of 1 to 3 points drains in about a second
    meter->m_CatHead =
        MakeImage("CatHead", holder->GetTransform(),
                  {{0.0f, 0.5f}, {0.0f, -16.0f}, {104.0f, 104.0f}, {0.0f, 0.5f}}, palette::Honey, "cathead");
    meter->m_BossLevelLabel = MakeText("BossLevelLabel", holder->GetTransform(),
                                       {{0.0f, 0.5f}, {110.0f, 32.0f}, {560.0f, 56.0f}, {0.0f, 0.5f}}, "BOSS",
                                       44.0f, palette::Cream, Text::Alignment::Left);
    meter->m_TableclothLabel = MakeText("TableclothLabel", holder->GetTransform(),
                                        {{0.0f, 0.5f}, {96.0f, 32.0f}, {590.0f, 56.0f}, {0.0f, 0.5f}},
                                        "0/0 DESTROYED", 44.0f, palette::Cream);
}

// Three key slots under the top bar, left of the pause button: each slot shows a dim key, and
// its lit key icon switches on when a key lands there. The panel fades in only to receive one.
void BuildKeyPanel(Transform& safe) {
    constexpr int kKeySlots = 3;
    constexpr float kKeyPitch = 76.0f;
    GameObject* row = MakeElement(
        "KeyPanel", safe,
        {{1.0f, 1.0f}, {-176.0f, kUnderBarTop - 12.0f}, {kKeyPitch * kKeySlots, 80.0f}, {1.0f, 1.0f}});
    auto* panel = row->AddComponent<KeyPanel>();
    for (int i = 0; i < kKeySlots; ++i) {
        const Place slotPlace{
            {0.0f, 0.5f}, {kKeyPitch * (static_cast<float>(i) + 0.5f), 0.0f}, {68.0f, 68.0f}};
        Image* slot = MakeImage("KeySlot_" + std::to_string(i), row->GetTransform(), slotPlace,
                                palette::UnlitStar, "key");
        panel->Keys.emplace_back(MakeImage("Key", slot->GetTransform(),
                                           {{0.5f, 0.5f}, {0.0f, 0.0f}, {68.0f, 68.0f}}, palette::Honey,
                                           "key"));
    }
}

// The development lines' area, low on the left above the paw's reach; hidden until a line is
// added.
void BuildDebugText(Transform& safe) {
    Image* panel =
        MakeImage("DebugTextPanel", safe, {{0.0f, 0.0f}, {24.0f, 24.0f}, {640.0f, 240.0f}, {0.0f, 0.0f}},
                  palette::CocoaGlass, "", 16.0f);
    Text* label = MakeText("DebugText", panel->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {616.0f, 224.0f}},
                           "", 28.0f, palette::Cream, Text::Alignment::Left);
    label->GetGameObject().AddComponent<DebugText>();
}

// The skip button's own animation: hidden until "In", a short pop as it comes, gone on "Out".
std::shared_ptr<const AnimatorController> SkipButtonController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "AdSkip";
        c->AddTrigger("In");
        c->AddTrigger("Out");
        // The holder stays active (its skip keeps listening); the button under it comes and goes.
        const auto show = [](Animator& a, bool shown, float scale) {
            if (Transform* button = a.GetTransform().Find("SkipButton")) {
                if (button->GetGameObject().ActiveSelf() != shown)
                    button->GetGameObject().SetActive(shown);
                button->SetLocalScale({scale, scale, 1.0f});
            }
        };
        c->AddState("Hidden", 1.0f, true).OnPose = [show](Animator& a, float) { show(a, false, 1.0f); };
        c->AddState("In", 0.3f).OnPose = [show](Animator& a, float p) {
            show(a, true, 0.6f + 0.4f * p + 0.15f * std::sin(p * kPi));
        };
        c->AddState("Shown", 1.0f, true).OnPose = [show](Animator& a, float) { show(a, true, 1.0f); };
        using Mode = AnimatorController::ConditionMode;
        c->AddTransition("", "In", {{"In", Mode::If, 0.0f}});
        c->AddTransition("", "Hidden", {{"Out", Mode::If, 0.0f}});
        c->AddTransition("In", "Shown").HasExitTime = true;
        c->DefaultState = "Hidden";
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// From the second attempt at a level: skip it for a rewarded video. Under the props-left pill,
// clear of the table where the finger drags.
void BuildSkipButton(Transform& safe) {
    GameObject* holder =
        MakeElement("AdSkip", safe, {{0.0f, 1.0f}, {40.0f, -196.0f}, {330.0f, 100.0f}, {0.0f, 1.0f}});
    holder->AddComponent<Animator>()->SetController(SkipButtonController());
    auto* skip = holder->AddComponent<AdSkip>();
    GameObject* button =
        MakeButton("SkipButton", holder->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {330.0f, 100.0f}},
                   palette::CocoaGlass, "  SKIP LEVEL", 40.0f, palette::Cream, [ref = Ref<AdSkip>(skip)] {
                       if (AdSkip* s = ref.Get())
                           s->OnPressed();
                   });
    MakeImage("PlayIcon", button->GetTransform(), {{0.0f, 0.5f}, {44.0f, 0.0f}, {46.0f, 46.0f}},
              palette::Cream, "play");
    button->SetActive(false);
}

void BuildPauseButton(Transform& safe) {
    // Under the coin counter, opposite the props-left pill: clear of the bar and of the action.
    MakeButton("PauseButton", safe, {{1.0f, 1.0f}, {-48.0f, kUnderBarTop}, {110.0f, 110.0f}, {1.0f, 1.0f}},
               palette::Cream, "II", 56.0f, palette::Cocoa, [] { PauseScreen::Pause("button"); });
}

} // namespace

void BuildGameUIScene() {
    GameObject* canvas = MakeCanvas("HUD", 0);
    // The HUD shows only while an attempt is played; the keys and the window's focus pause it.
    canvas->AddComponent<GameCanvasFader>();
    canvas->AddComponent<PauseControl>();
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    Image* bar = MakeImage("TopBar", safe, {{0.5f, 1.0f}, {0.0f, -20.0f}, {1032.0f, 150.0f}, {0.5f, 1.0f}},
                           palette::CocoaGlass, "", 48.0f);
    BuildStarPanel(bar->GetTransform());
    BuildCoinCounter(bar->GetTransform());
    BuildBossMeter(bar->GetTransform());
    BuildCoinRushTally(bar->GetTransform());
    BuildPropsLeft(safe);
    BuildClock(safe);
    BuildTrickFeed(*MakeFill("TrickFeed", safe));
    BuildPauseButton(safe);
    BuildSkipButton(safe);
    BuildKeyPanel(safe);
    BuildDebugText(safe);
    BuildLevelIntroBanner();
}

} // namespace pz::content
