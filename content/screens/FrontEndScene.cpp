#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/LevelProgressionMeter.h"
#include "game/screens/ActiveMenu.h"
#include "game/screens/DailyRewardAlert.h"
#include "game/screens/DailyRewardAlertAnalytics.h"
#include "game/screens/FrontEnd.h"
#include "game/screens/ObjectiveAlert.h"
#include "game/screens/ObjectiveAlertAnalytics.h"

namespace pz::content {
namespace {

using namespace screens;

constexpr float kTwoPi = 6.2831853f;
constexpr Vector2 kHandRest{0.0f, 40.0f};

// The hand sways left and right, dipping at the ends of its swing like a finger dragging.
std::shared_ptr<const AnimatorController> DragHintController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "DragHint";
        c->AddState("Swipe", 1.8f, true).OnPose = [](Animator& a, float phase) {
            if (auto* rect = dynamic_cast<RectTransform*>(&a.GetTransform())) {
                const float swing = std::sin(phase * kTwoPi);
                rect->SetAnchoredPosition(kHandRest + Vector2(170.0f * swing, -18.0f * swing * swing));
            }
        };
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// The front end's buttons stand on the floor in the lower corners, below the table, so the cat,
// the table and the owner stay in view: the way to the goals and to the cat's wardrobe on the
// left, the daily reward on the right, above the banner strip.
constexpr float kButtonsBottom = 250.0f;
// The title, the level's name and the pack's row hang from here, under the coin pill and above
// the table, the stars and the owner's head.
constexpr float kTitleHeight = 0.85f;

// A pack longer than this still shows its current level and its end node.
constexpr int kMaxNodes = 12;
constexpr float kRowWidth = 880.0f;

// One look of a node: a disc with its number.
GameObject* MakeNodeLook(const std::string& name, Transform& group, float size, Color rim, Color disc,
                         Color digits, float fontSize) {
    GameObject* look = MakeElement(name, group, {{0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}});
    MakeImage("Rim", look->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}}, rim, "circle");
    MakeImage("Disc", look->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.82f, size * 0.82f}}, disc,
              "circle");
    MakeText("Number", look->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}}, "", fontSize,
             digits);
    return look;
}

// The row of the pack's levels under the level's name; the end node wears the special level's
// icon. One node per level of the pack, so each node's number is its level's.
void BuildLevelProgression(Transform& safe) {
    bool looped = false;
    int index = 0;
    const LevelPackSettings* pack = GameInstance::GetCurrentLevelPack(GameInstance::Level(), looped, index);
    const int nodes = std::clamp(pack ? static_cast<int>(pack->levels.size()) : 1, 1, kMaxNodes);

    // The row sits on a glass pill of its own, so it reads over any room and over the stars; the
    // title, the level's name and the row stack tight under the top, above what hangs in the room.
    Image* backdrop = MakeImage("LevelProgressionPanel", safe,
                                {{0.5f, kTitleHeight}, {0.0f, -240.0f}, {kRowWidth + 40.0f, 124.0f}},
                                palette::CocoaGlass, "", 75.0f);
    GameObject* row = MakeElement("LevelProgression", backdrop->GetTransform(),
                                  {{0.5f, 0.5f}, {0.0f, 0.0f}, {kRowWidth, 120.0f}});
    // On the pill, so that hiding the meter hides the pill too.
    auto* meter = backdrop->GetGameObject().AddComponent<LevelProgressionMeter>();
    meter->m_LevelOffset = 1; // players count levels from 1, as the level's name does
    meter->m_BossIcon = "crown";
    meter->m_CoinIcon = "coin";
    meter->m_BasketIcon = "basket";
    meter->m_TableClothIcon = "cloth";

    const float pitch = nodes > 1 ? kRowWidth * 0.86f / static_cast<float>(nodes - 1) : 0.0f;
    const float left = -pitch * static_cast<float>(nodes - 1) * 0.5f;
    MakeImage("Track", row->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {pitch * (nodes - 1), 12.0f}},
              palette::Cream, "", 6.0f);
    for (int i = 0; i < nodes; ++i) {
        const bool end = i == nodes - 1;
        GameObject* group =
            MakeElement("Node_" + std::to_string(i), row->GetTransform(),
                        {{0.5f, 0.5f}, {left + pitch * static_cast<float>(i), 0.0f}, {120.0f, 120.0f}});
        LevelProgressionMeter::Node node;
        node.inactive = end ? MakeNodeLook("Inactive", group->GetTransform(), 112.0f, palette::Cream,
                                           palette::Coral, palette::Cream, 40.0f)
                            : MakeNodeLook("Inactive", group->GetTransform(), 52.0f, palette::Cocoa,
                                           palette::Cream, palette::Cocoa, 30.0f);
        if (end)
            meter->m_SpecialLevel =
                MakeImage("SpecialLevel", node.inactive->GetTransform(),
                          {{0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f}}, palette::Cream, "crown");
        node.active = MakeNodeLook("Active", group->GetTransform(), 104.0f, palette::Cream,
                                   palette::Tangerine, palette::Cream, 52.0f);
        meter->Nodes.push_back(node);
    }
}

// The way to the objectives screen, at the left edge, with its badge when one can be claimed. The
// alert sits on a holder so that hiding the button never stops its own checks.
void BuildObjectivesButton(Transform& safe) {
    GameObject* holder = MakeElement("ObjectivesWidget", safe,
                                     {{0.0f, 0.0f}, {36.0f, kButtonsBottom}, {190.0f, 210.0f}, {0.0f, 0.0f}});
    auto* analytics = holder->AddComponent<ObjectiveAlertAnalytics>();
    analytics->Event = "ObjectivesButton";
    analytics->EventWithAlert = "ObjectivesButtonAlert";
    GameObject* button = MakeButton("ObjectivesButton", holder->GetTransform(),
                                    {{0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 210.0f}}, palette::Cream, "", 30.0f,
                                    palette::Cocoa, [analytics = Ref<ObjectiveAlertAnalytics>(analytics)] {
                                        // Reported before the screen opens, while the badge still shows what
                                        // the player saw.
                                        if (ObjectiveAlertAnalytics* a = analytics.Get())
                                            a->Trigger();
                                        Gameflow::PushScreen("Objectives", ActiveMenu::CanvasGroup());
                                    });
    static_cast<Image*>(button->GetComponent<Image>())->SetCornerRadius(44.0f);
    MakeImage("Icon", button->GetTransform(), {{0.5f, 0.5f}, {0.0f, 22.0f}, {120.0f, 120.0f}},
              palette::Tangerine, "star");
    MakeText("Label", button->GetTransform(), {{0.5f, 0.0f}, {0.0f, 34.0f}, {180.0f, 50.0f}}, "GOALS", 40.0f,
             palette::Cocoa);
    Image* badge = MakeImage("Badge", button->GetTransform(), {{1.0f, 1.0f}, {-8.0f, -8.0f}, {74.0f, 74.0f}},
                             palette::Coral, "circle");
    MakeText("BadgeMark", badge->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f}}, "!", 52.0f,
             palette::Cream);
    auto* alert = holder->AddComponent<ObjectiveAlert>();
    alert->m_AlertCanvas = badge->GetGameObject().AddComponent<CanvasGroup>();
    alert->m_WidgetRoot = button;
}

// The daily-reward button on the right, with its badge; the alert sits on a holder that stays
// active while the button hides.
void BuildDailyRewardButton(Transform& safe, CanvasGroup* frontEnd) {
    GameObject* holder = MakeElement(
        "DailyRewardAlert", safe, {{1.0f, 0.0f}, {-36.0f, kButtonsBottom}, {190.0f, 220.0f}, {1.0f, 0.0f}});
    auto* alert = holder->AddComponent<DailyRewardAlert>();
    auto* change = MakeElement("DailyRewardFlow", holder->GetTransform(), {})->AddComponent<FlowChange>();
    change->Type = FlowChange::Change::Push;
    change->ID = "DailyRewards";
    change->m_HideCanvas = frontEnd;
    auto* analytics = change->GetGameObject().AddComponent<DailyRewardAlertAnalytics>();
    analytics->Event = "DailyRewardButton";
    analytics->EventWithAlert = "DailyRewardButtonAlert";

    Ref<DailyRewardAlert> self(alert);
    GameObject* button = MakeButton("DailyRewardButton", holder->GetTransform(),
                                    {{0.5f, 0.5f}, {0.0f, 20.0f}, {170.0f, 170.0f}}, palette::Honey, "", 1.0f,
                                    palette::Cream, [self] {
                                        if (DailyRewardAlert* a = self.Get())
                                            a->TriggerButton();
                                    });
    MakeImage("DailyRewardIcon", button->GetTransform(), {{0.5f, 0.5f}, {0.0f, 8.0f}, {110.0f, 110.0f}},
              palette::Coral, "gift");
    Image* caption = MakeImage("DailyRewardCaption", button->GetTransform(),
                               {{0.5f, 0.0f}, {0.0f, -6.0f}, {190.0f, 56.0f}}, palette::Cocoa, "", 28.0f);
    MakeText("DailyRewardCaptionLabel", caption->GetTransform(),
             {{0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 50.0f}}, "DAILY", 38.0f, palette::Cream);
    GameObject* badge = MakeElement("DailyRewardBadge", button->GetTransform(),
                                    {{1.0f, 1.0f}, {-14.0f, -14.0f}, {64.0f, 64.0f}});
    MakeImage("BadgeDot", badge->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}}, palette::Coral,
              "circle");
    MakeText("BadgeMark", badge->GetTransform(), {{0.5f, 0.5f}, {0.0f, 2.0f}, {60.0f, 60.0f}}, "!", 48.0f,
             palette::Cream);
    alert->m_AlertCanvas = badge->AddComponent<CanvasGroup>();
    alert->m_WidgetRoot = button;
}

} // namespace

void BuildFrontEndScene() {
    GameObject* canvas = MakeScreenCanvas("FrontEndCanvas", 10);
    canvas->AddComponent<FrontEnd>();
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    BuildDailyRewardButton(safe, canvas->GetComponent<CanvasGroup>());
    MakeCoinCounter("FrontEndCoins", safe);

    Image* banner = MakeImage("TitleBanner", safe, {{0.5f, kTitleHeight}, {0.0f, 20.0f}, {780.0f, 190.0f}},
                              palette::Tangerine, "", 72.0f);
    MakeShadowedText("Title", banner->GetTransform(), {{0.5f, 0.5f}, {0.0f, 6.0f}, {740.0f, 160.0f}},
                     "Pawzolla", 150.0f, palette::Cream);

    // Built each time the screen opens, so it names the level about to be played.
    const LevelSettings* level = GameInstance::CurrentLevel();
    Image* levelPill = MakeImage("LevelPanel", safe, {{0.5f, kTitleHeight}, {0.0f, -135.0f}, {420.0f, 84.0f}},
                                 palette::CocoaGlass, "", 50.0f);
    MakeText("LevelLabel", levelPill->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 78.0f}},
             level ? level->displayString : "", 60.0f, palette::Cream);

    BuildLevelProgression(safe);
    BuildObjectivesButton(safe);
    BuildCustomizeButton(safe, canvas->GetComponent<CanvasGroup>(), {36.0f, kButtonsBottom + 240.0f});

    GameObject* hint = MakeElement("DragHint", safe, {{0.5f, 0.2f}, {0.0f, 0.0f}, {700.0f, 320.0f}});
    Image* hand = MakeImage("Hand", hint->GetTransform(), {{0.5f, 0.5f}, kHandRest, {170.0f, 170.0f}},
                            palette::Cream, "hand");
    hand->GetGameObject().AddComponent<Animator>()->SetController(DragHintController());
    // On a dark pill: the floor behind it is pale.
    Image* pill =
        MakeImage("HintPanel", hint->GetTransform(), {{0.5f, 0.5f}, {0.0f, -110.0f}, {560.0f, 100.0f}},
                  palette::CocoaGlass, "", 50.0f);
    MakeText("HintLabel", pill->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 90.0f}}, "DRAG TO PLAY",
             64.0f, palette::Cream);
}

} // namespace pz::content
