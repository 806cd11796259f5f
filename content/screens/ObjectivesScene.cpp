/*
 * Builds the objectives screen: a dimmed backdrop, a coin counter, a title and a column of three
 * cards, each of which shows one of three views at a time. RegisterObjectivesScreen hands the
 * sprite shapes, the coin template and the scene builder to their registries under string names,
 * and the scene is then built through that builder. BuildCard creates the objects of a card and
 * stores their pointers in its ObjectivePanel. Taps return to that panel through OnCard, while a
 * controller shared by the cards picks the view from two bools and applies it through ShowView.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/ObjectivePanel.h"
#include "game/widgets/AnimationCurve.h"
#include "game/widgets/CoinRoller.h"

namespace pz::content {
namespace {

using namespace screens;

constexpr float kPi = 3.14159265358979f;
constexpr Vector2 kCardSize{940.0f, 360.0f};
// Distance between card centres; with cards 360 high it leaves a gap of 30 between neighbours.
constexpr float kCardPitch = 390.0f;
constexpr int kSlots = 3;
// Shared by the roller, which names the template, and the registration at the end, which builds
// it; both must use the same string.
constexpr const char* kCoinTemplate = "ObjectiveCoin";

// ---- sprites of the screen ----

using Sample = SpriteLibrary::Sample;

// A sixteen-pointed burst: tricks and hits.
Sample Burst(Vector2 p) {
    const Vector2 d = p - Vector2(0.5f);
    const float r = glm::length(d);
    const float a = std::atan2(d.y, d.x);
    // The edge radius swings with the angle between 0.25 and 0.47, so the shape stays within the
    // unit square, whose sides are 0.5 from the centre.
    const float edge = 0.36f + 0.11f * std::cos(8.0f * a);
    Sample s{r <= edge, 1.0f};
    // The core radius of 0.18 is below the smallest edge radius, 0.25, so the darker core is a
    // full disc that the notches never cut.
    if (s.inside && r < 0.18f)
        s.light = 0.85f;
    return s;
}

// A play triangle in a ring: the buttons that play a video.
Sample Play(Vector2 p) {
    const Vector2 d = p - Vector2(0.5f);
    const float r = glm::length(d);
    const bool ring = r <= 0.47f && r >= 0.39f;
    // Triangle pointing right, centred a little right of the middle.
    const Vector2 q = p - Vector2(0.55f, 0.5f);
    // The allowed half-height shrinks linearly to the right: at q.x = -0.16 it is 0.36 * 0.62,
    // about 0.22, and at q.x = 0.20 it is 0, the tip. The corners lie about 0.25 from the centre,
    // well clear of the ring's inner radius of 0.39.
    const bool tri = q.x >= -0.16f && q.x <= 0.20f && std::abs(q.y) <= (0.20f - q.x) * 0.62f;
    return {ring || tri, 1.0f};
}

// A clock face at ten past ten: the cooldown.
Sample Clock(Vector2 p) {
    const Vector2 d = p - Vector2(0.5f);
    const float r = glm::length(d);
    if (r > 0.47f)
        return {false, 1.0f};
    // The rim is settled before the hands are tested; past this point only the hands and the hub
    // count as inside, so the face between them stays empty.
    if (r > 0.39f)
        return {true, 1.0f};
    // Tests a point against a thin bar from the centre. Since dir has unit length, the dot product
    // is the distance along the hand and the cross product the distance to its side. The -0.02
    // lets the bar reach slightly behind the centre.
    const auto hand = [&](float angle, float length, float width) {
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const float along = glm::dot(d, dir);
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        return along >= -0.02f && along <= length && across <= width;
    };
    const bool hands = hand(kPi / 2.0f, 0.30f, 0.035f) || hand(kPi / 6.0f, 0.22f, 0.04f) || r < 0.05f;
    return {hands, 0.9f};
}

// ---- the card's looks per state ----

// Scale of a card just entering a state: a short swell that settles, so a change reads.
float Swell(float phase) {
    // Phase 0 gives 1, phase 0.5 gives 1.05 and phase 1 is back at 1. The clamp keeps later phases
    // at rest; without it a phase of 1.5 would shrink the card to 0.95.
    return 1.0f + 0.05f * std::sin(std::min(phase, 1.0f) * kPi);
}

// Runs as the pose of all three states, so it must give the same result however often it is
// called. It looks the views up by name under the animator's own transform: the names must match
// those in the Build...View functions, and a view that is not found is skipped.
void ShowView(Animator& animator, const char* view, float phase) {
    Transform& card = animator.GetTransform();
    for (const char* name : {"RunningView", "CompleteView", "CooldownView"})
        if (Transform* child = card.Find(name)) {
            // Compared as a string, because == on two const char* would compare addresses instead
            // of text.
            const bool shown = std::string(name) == view;
            // Poses repeat while a state plays, so SetActive is called only when the view really
            // has to change.
            if (child->GetGameObject().ActiveSelf() != shown)
                child->GetGameObject().SetActive(shown);
        }
    const float s = Swell(phase);
    card.SetLocalScale({s, s, 1.0f});
}

// The controller is built on the first call and the same instance goes to each card, hence the
// const result. The pose lambdas capture nothing and work on the animator they are given, which is
// what makes sharing possible.
std::shared_ptr<const AnimatorController> CardController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "ObjectiveCard";
        c->AddBool("Active");
        c->AddBool("Complete");
        for (const char* trigger : {"Renew", "Claim", "Out"})
            c->AddTrigger(trigger);
        c->AddState("Cooldown", 0.3f).OnPose = [](Animator& a, float phase) {
            ShowView(a, "CooldownView", phase);
        };
        c->AddState("Running", 0.3f).OnPose = [](Animator& a, float phase) {
            ShowView(a, "RunningView", phase);
        };
        c->AddState("Completed", 0.3f).OnPose = [](Animator& a, float phase) {
            ShowView(a, "CompleteView", phase);
        };
        // A card whose bools have not been set yet starts with the cooldown look.
        c->DefaultState = "Cooldown";
        using M = AnimatorController::ConditionMode;
        // The three conditions cover each combination of the two bools and never overlap: Active
        // off gives Cooldown whatever Complete says, Active with Complete gives Completed, and
        // Active alone gives Running. Keep them exclusive when adding a state, or the view would
        // depend on the order of the transitions.
        c->AddTransition("", "Cooldown", {{"Active", M::IfNot}});
        c->AddTransition("", "Completed", {{"Active", M::If}, {"Complete", M::If}});
        c->AddTransition("", "Running", {{"Active", M::If}, {"Complete", M::IfNot}});
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// ---- building ----

// A pill with a coin and an amount; returns the amount's label.
Text* MakeRewardPill(const std::string& name, Transform& parent, const Place& place, Color fill, Color ink) {
    Image* pill = MakeImage(name, parent, place, fill, "", place.size.y * 0.5f);
    // Everything inside is derived from the pill's size. For a pill of 230 by 84 the icon is about
    // 62 wide and starts 12 from the left end; the label gets 230 - 62 - 40, about 128. The 40 is
    // made up of that 12, a gap of 6 and the 22 kept free on the right.
    const float icon = place.size.y * 0.74f;
    MakeImage("Coin", pill->GetTransform(), {{0.0f, 0.5f}, {icon * 0.5f + 12.0f, 0.0f}, {icon, icon}},
              palette::Honey, "coin");
    return MakeText("Amount", pill->GetTransform(),
                    {{1.0f, 0.5f}, {-22.0f, 0.0f}, {place.size.x - icon - 40.0f, place.size.y}, {1.0f, 0.5f}},
                    "0", place.size.y * 0.56f, ink, Text::Alignment::Right);
}

// A rounded button with a small icon before its label.
GameObject* MakeIconButton(const std::string& name, Transform& parent, const Place& place, Color color,
                           const std::string& icon, const std::string& label, float fontSize,
                           std::function<void()> onClick) {
    // The button gets an empty label of its own, since a centred one would run under the icon; the
    // text is added below, moved right by half the icon plus 8.
    GameObject* button =
        MakeButton(name, parent, place, color, "", fontSize, palette::Cream, std::move(onClick));
    const float size = place.size.y * 0.56f;
    MakeImage("Icon", button->GetTransform(), {{0.0f, 0.5f}, {size * 0.5f + 26.0f, 0.0f}, {size, size}},
              palette::Cream, icon);
    MakeText("Label", button->GetTransform(),
             {{0.5f, 0.5f}, {size * 0.5f + 8.0f, 0.0f}, {place.size.x - size - 50.0f, place.size.y}}, label,
             fontSize, palette::Cream);
    return button;
}

// A callback for a card's button that finds the card again when tapped.
template <typename F> std::function<void()> OnCard(ObjectivePanel* panel, F action) {
    // The callback keeps a Ref instead of the raw pointer, so a tap does nothing once Get returns
    // null.
    return [card = Ref<ObjectivePanel>(panel), action] {
        if (ObjectivePanel* p = card.Get())
            action(*p);
    };
}

// The views' left-aligned content starts at x = 230, because the icon disc shared by the views
// covers x from 35 to 205. Keep that margin when moving anything here.
void BuildRunningView(Transform& card, ObjectivePanel& panel) {
    GameObject* view = MakeFill("RunningView", card);
    Transform& v = view->GetTransform();
    // Caption and reward labels are lists in the panel, since the running and the complete view
    // each add their own copy.
    panel.m_Caption.emplace_back(MakeText("Caption", v,
                                          {{0.0f, 1.0f}, {230.0f, -82.0f}, {660.0f, 110.0f}, {0.0f, 0.5f}},
                                          "", 46.0f, palette::Cocoa, Text::Alignment::Left));
    GameObject* meterHolder =
        MakeElement("Meter", v, {{0.0f, 0.5f}, {230.0f, -8.0f}, {660.0f, 64.0f}, {0.0f, 0.5f}});
    const MeterParts meter =
        MakeMeterBar(meterHolder->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {660.0f, 64.0f}},
                     palette::CocoaGlass, palette::Tangerine, 32.0f);
    meter.trail->SetColor({0.0f, 0.0f, 0.0f, 0.0f}); // no trailing bar: the card's fill moves at once
    panel.m_Meter = meter.slider;
    panel.m_MeterCaption.emplace_back(MakeText("MeterCaption", meter.track->GetTransform(),
                                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 60.0f}}, "0 / 0", 42.0f,
                                               palette::Cream));
    panel.m_Reward.emplace_back(MakeRewardPill("RewardPill", v,
                                               {{0.0f, 0.0f}, {230.0f, 66.0f}, {230.0f, 84.0f}, {0.0f, 0.5f}},
                                               palette::CocoaGlass, palette::Cream));
    MakeIconButton("SkipButton", v, {{1.0f, 0.0f}, {-40.0f, 66.0f}, {300.0f, 96.0f}, {1.0f, 0.5f}},
                   palette::Coral, "play", "SKIP", 46.0f,
                   OnCard(&panel, [](ObjectivePanel& p) { p.OnSkip(); }));
}

// The claimed coins fly from the card to the coin counter. The roller sits on the card's holder,
// which stays active: the claim turns the complete view off at once, and a roll on it would end.
void AddCoinRoller(GameObject& holder, Transform& origin, Text* rewardLabel, ObjectivePanel& panel) {
    auto* roller = holder.AddComponent<CoinRoller>();
    // The coins start at the icon disc, which is a child of the card and not of a view, so it
    // stays active when the views switch.
    roller->Origin = &origin;
    roller->SpawnTemplate = kCoinTemplate;
    roller->m_CoinSpawnRatio = 1.0f / 25.0f;
    roller->m_MaxCoinsRatio = 300;
    roller->DelayBetweenActivations = 0.05f;
    roller->DestroyOnCompletion = true;
    roller->Distance = {AnimationCurve::Linear(0.0f, 0.0f, 0.6f, 1.0f)};
    roller->m_RewardLabel = rewardLabel;
    panel.m_CoinRoller = roller;
}

// Also returns the amount label through claimReward, because the coin roller that needs it is
// added later, by BuildCard.
void BuildCompleteView(Transform& card, ObjectivePanel& panel, Text*& claimReward) {
    GameObject* view = MakeFill("CompleteView", card);
    Transform& v = view->GetTransform();
    MakeText("Done", v, {{0.0f, 1.0f}, {230.0f, -58.0f}, {660.0f, 64.0f}, {0.0f, 0.5f}}, "COMPLETE!", 56.0f,
             palette::Mint, Text::Alignment::Left);
    panel.m_Caption.emplace_back(MakeText("Caption", v,
                                          {{0.0f, 1.0f}, {230.0f, -126.0f}, {660.0f, 90.0f}, {0.0f, 0.5f}},
                                          "", 44.0f, palette::Cocoa, Text::Alignment::Left));
    GameObject* claim = MakeButton(
        "ClaimButton", v, {{0.0f, 0.0f}, {230.0f, 76.0f}, {620.0f, 112.0f}, {0.0f, 0.5f}}, palette::Mint, "",
        56.0f, palette::Cream, OnCard(&panel, [](ObjectivePanel& p) { p.OnClaim(); }));
    MakeText("ClaimLabel", claim->GetTransform(),
             {{0.0f, 0.5f}, {40.0f, 0.0f}, {260.0f, 110.0f}, {0.0f, 0.5f}}, "CLAIM", 62.0f, palette::Cream,
             Text::Alignment::Left);
    // The pill sits inside the button, opposite the label: of the button's 620 units the label
    // takes 40 to 300 and the pill 334 to 604.
    Text* amount = MakeRewardPill("ClaimReward", claim->GetTransform(),
                                  {{1.0f, 0.5f}, {-16.0f, 0.0f}, {270.0f, 92.0f}, {1.0f, 0.5f}},
                                  palette::Cream, palette::Cocoa);
    panel.m_Reward.emplace_back(amount);

    claimReward = amount;
}

void BuildCooldownView(Transform& card, ObjectivePanel& panel) {
    GameObject* view = MakeFill("CooldownView", card);
    Transform& v = view->GetTransform();
    MakeText("NextLabel", v, {{0.0f, 1.0f}, {230.0f, -54.0f}, {660.0f, 50.0f}, {0.0f, 0.5f}},
             "NEXT OBJECTIVE IN", 40.0f, palette::UnlitStar, Text::Alignment::Left);
    // Timer and caption start empty; the panel receives the pointers to write to.
    panel.m_RenewTimer =
        MakeText("RenewTimer", v, {{0.0f, 1.0f}, {230.0f, -120.0f}, {660.0f, 84.0f}, {0.0f, 0.5f}}, "", 90.0f,
                 palette::Cocoa, Text::Alignment::Left);
    panel.m_RenewCaption =
        MakeText("RenewCaption", v, {{0.0f, 0.5f}, {230.0f, -22.0f}, {660.0f, 56.0f}, {0.0f, 0.5f}}, "",
                 38.0f, palette::UnlitStar, Text::Alignment::Left);
    MakeIconButton("RenewButton", v, {{1.0f, 0.0f}, {-40.0f, 66.0f}, {400.0f, 96.0f}, {1.0f, 0.5f}},
                   palette::Tangerine, "play", "START NOW", 44.0f,
                   OnCard(&panel, [](ObjectivePanel& p) { p.OnRenew(); }));
}

void BuildCard(Transform& column, int slot, float y) {
    // The holder carries the panel, the canvas group and the coin roller, while the animator goes
    // on the card below it. The swell therefore scales the card and its views but leaves the
    // shadow and the holder's layout alone.
    GameObject* holder =
        MakeElement("Card_" + std::to_string(slot), column, {{0.5f, 0.5f}, {0.0f, y}, kCardSize});
    auto* group = holder->AddComponent<CanvasGroup>();
    // The card's shadow, then the card; the looks scale the card itself.
    MakeImage("Shadow", holder->GetTransform(), {{0.5f, 0.5f}, {8.0f, -10.0f}, kCardSize}, palette::Shadow,
              "", 56.0f);
    Image* card = MakeImage("Card", holder->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize},
                            palette::Cream, "", 56.0f);
    Transform& c = card->GetTransform();

    auto* panel = holder->AddComponent<ObjectivePanel>();
    panel->m_Index = slot;
    panel->m_CanvasGroup = group;

    Image* disc = MakeImage("IconDisc", c, {{0.0f, 0.5f}, {120.0f, 0.0f}, {170.0f, 170.0f}},
                            palette::Tangerine, "circle");
    panel->m_Icon = MakeImage("Icon", disc->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}},
                              palette::Cream, "star");

    BuildRunningView(c, *panel);
    // BuildCompleteView must run before AddCoinRoller, which would otherwise be given a null
    // label.
    Text* claimReward = nullptr;
    BuildCompleteView(c, *panel, claimReward);
    BuildCooldownView(c, *panel);
    AddCoinRoller(*holder, disc->GetTransform(), claimReward, *panel);

    // The animator has to sit on the card itself, the direct parent of the three views, because
    // ShowView searches and scales the animator's own transform.
    auto* animator = card->GetGameObject().AddComponent<Animator>();
    animator->SetController(CardController());
    panel->m_PanelAnimator = animator;
}

} // namespace

void BuildObjectivesScene() {
    GameObject* canvas = MakeScreenCanvas("ObjectivesCanvas", 25);
    // The dimmed room takes the pointer: no drag reaches the table while the panel is up.
    MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>()->SetColor(palette::Backdrop);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    MakeCoinCounter("Coins", safe);
    Image* banner = MakeImage("TitleBanner", safe, {{0.5f, 1.0f}, {0.0f, -245.0f}, {740.0f, 150.0f}},
                              palette::Tangerine, "", 60.0f);
    MakeShadowedText("Title", banner->GetTransform(), {{0.5f, 0.5f}, {0.0f, 4.0f}, {720.0f, 140.0f}},
                     "OBJECTIVES", 104.0f, palette::Cream);
    MakeText("Subtitle", safe, {{0.5f, 1.0f}, {0.0f, -362.0f}, {900.0f, 56.0f}},
             "Complete them to earn coins", 46.0f, palette::Cream);

    // Slots 0, 1 and 2 land at y = 390, 0 and -390, so slot 0 is on top. The cards span 1140 of
    // the column's 1200. The centring by 1 - slot holds for three slots only; changing kSlots
    // means changing it too.
    GameObject* column = MakeElement("Cards", safe, {{0.5f, 0.5f}, {0.0f, -20.0f}, {kCardSize.x, 1200.0f}});
    for (int slot = 0; slot < kSlots; ++slot)
        BuildCard(column->GetTransform(), slot, kCardPitch * static_cast<float>(1 - slot));

    MakeButton("CloseButton", safe, {{0.5f, 0.0f}, {0.0f, 260.0f}, {420.0f, 120.0f}}, palette::Mint, "BACK",
               64.0f, palette::Cream, [] { Gameflow::PopScreen(true); });
}

void RegisterObjectivesScreen() {
    SpriteLibrary::Register("burst", Burst);
    // The skip and renew buttons ask for this sprite by the name "play".
    SpriteLibrary::Register("play", Play);
    SpriteLibrary::Register("clock", Clock);
    Resources::RegisterTemplate(kCoinTemplate, [](GameObject& root) {
        RectTransform& rect = *static_cast<RectTransform*>(
            &GameObject::CreateWith<RectTransform>("Sprite", &root.GetTransform())->GetTransform());
        rect.SetSizeDelta({72.0f, 72.0f});
        rect.GetGameObject().AddComponent<Image>()->SetSprite("coin");
        rect.GetGameObject().GetComponent<Image>()->SetColor(palette::Honey);
        // A flying coin must not take the pointer, or it would block taps on the buttons it passes
        // over.
        rect.GetGameObject().GetComponent<Image>()->SetRaycastTarget(false);
    });
    SceneManager::RegisterBuilder("Objectives", [](Scene) { BuildObjectivesScene(); });
}

} // namespace pz::content
