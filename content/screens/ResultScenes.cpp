/*
 * Builds the object trees of the two end-of-attempt screens, one for a win and one for a loss, and
 * hands the screen components the labels, roots and sounds they work with. Both start from the
 * same base of canvas, backdrop, safe area and card, and then add their own contents. The win
 * screen also gets animator controllers, which are built once, shared, and keep no per-screen
 * state: their poses look up what they move by object name or by parent. Names and nesting are
 * therefore part of the contract between builders, poses and the card layout. The card layout
 * comes after the rows it looks up, and button handlers hold weak references to their targets.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/hud/AdSkip.h"
#include "game/hud/FeedbackLabel.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/FillBox.h"
#include "game/screens/ResultFail.h"
#include "game/screens/ResultScreen.h"
#include "game/screens/ResultScreenFeedbackList.h"
#include "game/screens/RetryKeyAnalytics.h"
#include "game/widgets/AnimationCallback.h"
#include "game/widgets/CoinRoller.h"
#include "game/widgets/ColumnLayout.h"

namespace pz::content {

using namespace screens;

namespace {

constexpr float kPi = 3.14159265f;
// BuildReward makes this many coins and BuildCardLayout looks them up again by number,
// "FlyingCoin_0" to "FlyingCoin_11", so both loops must use the same count.
constexpr int kFlyingCoins = 12;
// Shared by the intro's fade and BuildStars. The positions in BuildStars are worked out for three
// slots, so a different count would leave the row off centre.
constexpr int kStarSlots = 3;

// Replaces the instance's clips with this single one. When the library has no such clip, the
// instance keeps what it had.
void SetSound(AudioInstance& sound, const char* clip) {
    if (AudioClipPtr c = AudioClipLibrary::Get(clip))
        sound.m_AudioClips = {c};
}

// A pop that overshoots and settles: 0 at the start, 1 at the end.
float Pop(float t) {
    // Callers may pass a value that runs past the end: the intro passes phase / 0.45, which
    // reaches about 2.2, and the clamp holds the result at 1.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = 1.70158f;
    const float u = t - 1.0f;
    // With u running from -1 to 0, the start gives 1 - 2.70158 + 1.70158 = 0 and the end gives 1.
    // In between it peaks at about 1.1 near t = 0.58, which is the overshoot.
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}

// Accepts null so that poses can pass the result of a name lookup straight in; a missing object is
// skipped.
void SetScale(Transform* t, float s) {
    if (t)
        t->SetLocalScale({s, s, 1.0f});
}

// Does nothing for a null transform or an object without a CanvasGroup, so whatever should fade
// needs that component. The clamp lets callers pass a plain ramp that is negative before its start
// and above 1 after its end.
void SetGroupAlpha(Transform* t, float alpha) {
    if (t)
        if (auto* group = t->GetGameObject().GetComponent<CanvasGroup>())
            group->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

// The screen's intro: the card pops in, then the star slots fade in one after the other. It ends
// with "AdsAnimationDone" or "NoAdsAnimationDone" (by the bool "Ads") and asks for the fill box
// part way through.
std::shared_ptr<const AnimatorController> IntroController() {
    // Made on the first call and shared afterwards. This works because the pose captures nothing
    // of a particular screen: it reaches its targets through the Animator it is given.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "ResultIntro";
        // Starts true, so the intro takes the ads branch unless the bool is cleared before "Wait"
        // is left.
        c->AddBool("Ads", true);
        c->AddState("Wait", 0.05f);
        const auto pose = [](Animator& a, float phase) {
            Transform* safe = a.GetTransform().Find("SafeArea");
            Transform* card = safe ? safe->Find("Card") : nullptr;
            // The scale goes from 0.6 to 1 over the first 0.45 of the state, passing about 1.04 at
            // the overshoot, while the alpha is already full at 0.2. The card is thus solid before
            // it settles.
            SetScale(card, 0.6f + 0.4f * Pop(phase / 0.45f));
            SetGroupAlpha(card, phase / 0.2f);
            Transform* stars = card ? card->Find("Stars") : nullptr;
            // Each slot starts its fade when the one before it is done: slot 0 runs from phase
            // 0.45 to 0.57, slot 1 to 0.69 and slot 2 to 0.81. Before its turn a slot's value is
            // negative and clamps to 0. Without a card or a star row the lookups give null and
            // nothing is faded.
            for (int i = 0; i < kStarSlots; ++i)
                SetGroupAlpha(stars ? stars->Find("Star_" + std::to_string(i)) : nullptr,
                              (phase - 0.45f - 0.12f * static_cast<float>(i)) / 0.12f);
        };
        // Two states with the same length and pose, differing in their closing event. The name
        // built here must match the transitions below, "IntroAds" and "IntroNoAds".
        for (const char* ads : {"Ads", "NoAds"}) {
            AnimatorController::State& intro = c->AddState(std::string("Intro") + ads, 1.2f);
            intro.OnPose = pose;
            // "ShowFillbox" comes at 0.6, while the second star slot is still fading in; the
            // closing event waits for the end of the state.
            AnimationCallback::Attach(
                intro, {{"ShowFillbox", 0.6f, true}, {std::string(ads) + "AnimationDone", 1.0f, true}});
        }
        // Ignores its own phase and keeps applying the finished pose, so the card stays at full
        // scale and alpha after the intro.
        c->AddState("Shown", 1.0f, true).OnPose = [pose](Animator& a, float) { pose(a, 1.0f); };
        using Mode = AnimatorController::ConditionMode;
        // The two conditions out of "Wait" are opposites, so exactly one of them holds whatever
        // the bool says.
        AnimatorController::Transition& toAds =
            c->AddTransition("Wait", "IntroAds", {{"Ads", Mode::If, 0.0f}});
        toAds.HasExitTime = true;
        AnimatorController::Transition& toNoAds =
            c->AddTransition("Wait", "IntroNoAds", {{"Ads", Mode::IfNot, 0.0f}});
        toNoAds.HasExitTime = true;
        c->AddTransition("IntroAds", "Shown").HasExitTime = true;
        c->AddTransition("IntroNoAds", "Shown").HasExitTime = true;
        c->DefaultState = "Wait";
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// A star slot: dark until its bool "In" lights it with a pop and a "StarLitUp".
std::shared_ptr<const AnimatorController> StarController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "ResultStar";
        c->AddBool("In");
        // Sets the gold image's alpha and the slot's scale together, so each state writes the full
        // look and leaves nothing over from the other.
        const auto look = [](Animator& a, float lit, float scale) {
            SetScale(&a.GetTransform(), scale);
            if (Transform* gold = a.GetTransform().Find("Lit"))
                if (auto* image = gold->GetGameObject().GetComponent<Image>())
                    image->SetAlpha(lit);
        };
        // BuildStars does not hide the "Lit" image itself; this pose is what keeps it at alpha 0
        // until the star is earned.
        c->AddState("Off", 1.0f, true).OnPose = [look](Animator& a, float) { look(a, 0.0f, 1.0f); };
        AnimatorController::State& on = c->AddState("On", 0.5f);
        // The gold is fully in after a third of the state, while the scale follows a half sine: 1
        // at the start, 1.35 at the middle and back to 1 at the end. The slot therefore needs no
        // further state to return to size.
        on.OnPose = [look](Animator& a, float p) {
            look(a, std::min(1.0f, p * 3.0f), 1.0f + 0.35f * std::sin(p * kPi));
        };
        // At 0.3 the gold is at 0.9 alpha, so the event falls almost exactly when the star looks
        // lit.
        AnimationCallback::Attach(on, {{"StarLitUp", 0.3f, true}});
        // There is no transition back to "Off", so a lit star stays lit even if the bool is
        // cleared later.
        c->AddTransition("Off", "On", {{"In", AnimatorController::ConditionMode::If, 0.0f}});
        c->DefaultState = "Off";
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// The roll's own animator: the reward pill gives a little bounce as the coins leave it.
std::shared_ptr<const AnimatorController> CoinsUpController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "ResultCoinsUp";
        c->AddTrigger("In");
        c->AddState("Idle", 1.0f, true);
        // The animator sits on "CoinsUp", a sibling of "RewardPanel", so the pose goes up to the
        // card and down again to the pill. The half sine peaks at 1.12 and ends at 1, which is why
        // "Idle" needs no pose to reset the scale.
        c->AddState("In", 0.35f).OnPose = [](Animator& a, float p) {
            if (Transform* card = a.GetTransform().Parent())
                SetScale(card->Find("RewardPanel"), 1.0f + 0.12f * std::sin(p * kPi));
        };
        c->AddTransition("", "In", {{"In", AnimatorController::ConditionMode::If, 0.0f}});
        c->AddTransition("In", "Idle").HasExitTime = true;
        c->DefaultState = "Idle";
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// A trick line: slides up and fades in, holds, fades out and switches its line off, which lets
// the list go on to the next trick.
std::shared_ptr<const AnimatorController> FeedbackLineController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "ResultFeedbackLine";
        AnimatorController::State& show = c->AddState("Show", 0.75f);
        show.OnPose = [](Animator& a, float p) {
            // The animator sits on a child of the line, so what it poses, and what is switched off
            // at the end, is its parent.
            Transform* line = a.GetTransform().Parent();
            // Both ramps are clamped and the smaller one is used as alpha: it rises until 0.2,
            // holds at 1, and falls from 0.85 on. At p = 0.925, for example, the second ramp is
            // 0.075 / 0.15 = 0.5, so the line is half faded.
            const float in = std::clamp(p / 0.2f, 0.0f, 1.0f);
            const float out = std::clamp((1.0f - p) / 0.15f, 0.0f, 1.0f);
            if (line) {
                if (auto* label = line->GetGameObject().GetComponent<FeedbackLabel>())
                    label->SetAlpha(std::min(in, out));
                // The pop follows the fade-in ramp, so the scale is settled from 0.2 on and does
                // not move during the fade-out.
                SetScale(line, 0.85f + 0.15f * Pop(in));
            }
        };
        DeactivateParentOnDone::Attach(show);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// The names made here are looked up elsewhere: "Stars" and "Star_0" to "Star_2" by the intro,
// "Stars" by the card layout, and "Lit" by the star's own controller.
void BuildStars(Transform& card, ResultScreen& screen) {
    GameObject* row = MakeElement("Stars", card, {{0.5f, 1.0f}, {0.0f, -330.0f}, {600.0f, 190.0f}});
    for (int i = 0; i < kStarSlots; ++i) {
        // Gives x = -200, 0 and 200. The middle star is larger and sits a little higher than its
        // neighbours.
        const float x = (static_cast<float>(i) - 1.0f) * 200.0f;
        const float size = i == 1 ? 190.0f : 150.0f;
        const float y = i == 1 ? 14.0f : -10.0f;
        Image* slot = MakeImage("Star_" + std::to_string(i), row->GetTransform(),
                                {{0.5f, 0.5f}, {x, y}, {size, size}}, palette::UnlitStar, "star");
        MakeImage("Lit", slot->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}}, palette::Honey,
                  "star");
        auto* group = slot->GetGameObject().AddComponent<CanvasGroup>();
        // Hidden from the start, so no slot shows before the intro's pose raises it.
        group->SetAlpha(0.0f);
        slot->GetGameObject().AddComponent<Animator>()->SetController(StarController());
        // Stored from left to right, as groups; the star's Animator is on the same object.
        screen.m_Stars.emplace_back(group);
    }
}

// The list component goes on the area and the label on the line inside it. The line can then be
// switched off after each trick without switching off the object that carries the list.
void BuildFeedbackList(Transform& card, ResultScreen& screen) {
    GameObject* area = MakeElement("FeedbackArea", card, {{0.5f, 0.5f}, {0.0f, 150.0f}, {760.0f, 130.0f}});
    Image* line = MakeImage("FeedbackLine", area->GetTransform(),
                            {{0.5f, 0.5f}, {0.0f, 0.0f}, {740.0f, 112.0f}}, palette::CocoaGlass, "", 56.0f);
    line->GetGameObject().AddComponent<CanvasGroup>();
    auto* label = line->GetGameObject().AddComponent<FeedbackLabel>();
    label->TrickLabel = MakeText("TrickLabel", line->GetTransform(),
                                 {{0.0f, 0.5f}, {40.0f, 0.0f}, {470.0f, 90.0f}, {0.0f, 0.5f}}, "", 52.0f,
                                 palette::Cream, Text::Alignment::Left);
    MakeImage("LineCoin", line->GetTransform(), {{1.0f, 0.5f}, {-200.0f, 0.0f}, {64.0f, 64.0f}},
              palette::Honey, "coin");
    label->CoinLabel = MakeText("LineCoins", line->GetTransform(),
                                {{1.0f, 0.5f}, {-36.0f, 0.0f}, {140.0f, 90.0f}, {1.0f, 0.5f}}, "", 56.0f,
                                palette::Honey, Text::Alignment::Right);
    // Has to be a direct child of the line, because FeedbackLineController poses and deactivates
    // the parent of the object its animator is on.
    GameObject* anim = MakeElement("LineAnimation", line->GetTransform(), {});
    anim->AddComponent<Animator>()->SetController(FeedbackLineController());

    // The reward pill counts up with the lines: no second running figure under them.
    auto* list = area->AddComponent<ResultScreenFeedbackList>();
    list->m_FeedbackLabel = label;
    list->m_Screen = &screen;
    screen.m_FeedbackList = list;
    SetSound(list->m_FeedbackSFX, "Coin");
}

// Needs the coin counter to exist already, since its icon is where the roller sends the coins.
void BuildReward(Transform& card, ResultScreen& screen, Transform& coinCounterIcon) {
    Image* pill = MakeImage("RewardPanel", card, {{0.5f, 0.5f}, {0.0f, -60.0f}, {520.0f, 140.0f}},
                            palette::Cocoa, "", 70.0f);
    Image* icon = MakeImage("RewardCoin", pill->GetTransform(),
                            {{0.0f, 0.5f}, {76.0f, 0.0f}, {108.0f, 108.0f}}, palette::Honey, "coin");
    // Set before the roller is filled in below, which takes the same label from the screen.
    screen.m_RewardLabel =
        MakeText("RewardLabel", pill->GetTransform(), {{0.5f, 0.5f}, {50.0f, 0.0f}, {360.0f, 120.0f}}, "0",
                 92.0f, palette::Cream);
    screen.m_RewardObjects.emplace_back(&pill->GetGameObject());

    // Placed at the pill's centre but parented to the card, as CoinsUpController expects to find
    // "RewardPanel" next to it.
    GameObject* roll = MakeElement("CoinsUp", card, {{0.5f, 0.5f}, {0.0f, -60.0f}, {10.0f, 10.0f}});
    auto* animator = roll->AddComponent<Animator>();
    animator->SetController(CoinsUpController());
    auto* roller = roll->AddComponent<CoinRoller>();
    roller->Origin = &icon->GetTransform();
    roller->Destination = &coinCounterIcon;
    // A fixed shower of coins waits hidden on the card: enough to read as a stream, whatever the
    // reward.
    for (int i = 0; i < kFlyingCoins; ++i) {
        // The coins are children of the card, not of the pill, so the pill's bounce does not scale
        // them.
        Image* coin = MakeImage("FlyingCoin_" + std::to_string(i), card,
                                {{0.5f, 0.5f}, {0.0f, -40.0f}, {72.0f, 72.0f}}, palette::Honey, "coin");
        coin->GetGameObject().SetActive(false);
        roller->SceneTargets.emplace_back(&coin->GetGameObject());
    }
    roller->HideOnCompletion = true;
    roller->DelayBetweenActivations = 0.04f;
    roller->m_CoinSpawnRatio = 0.2f;
    roller->m_MaxCoinsRatio = 60;
    roller->m_RewardLabel = screen.m_RewardLabel;
    roller->m_FXDuration = 0.8f;
    roller->m_DelayedSFX = true;
    SetSound(roller->m_CoinsRollup, "Clink");
    // Both curves go from 0 to 1 by time 0.55, one easing in and out and the other at a steady
    // rate.
    roller->Distance = {AnimationCurve::EaseInOut(0.0f, 0.0f, 0.55f, 1.0f),
                        AnimationCurve::Linear(0.0f, 0.0f, 0.55f, 1.0f)};
    // The two curves mirror each other: one swings to 0.18 and the other to -0.18 at 0.275,
    // halfway, and both are back at 0 at 0.55. That is the moment the distance curves reach 1, so
    // the sideways bow is gone at the destination. A change to the end time has to be made in both
    // sets.
    roller->Offset = {
        AnimationCurve{{0.0f, 0.0f, 0.0f, 0.8f}, {0.275f, 0.18f, 0.0f, 0.0f}, {0.55f, 0.0f, -0.8f, 0.0f}},
        AnimationCurve{{0.0f, 0.0f, 0.0f, -0.8f}, {0.275f, -0.18f, 0.0f, 0.0f}, {0.55f, 0.0f, 0.8f, 0.0f}}};
    screen.m_CoinsUpAnimator = animator;
    screen.m_CoinRoller = roller;
}

void BuildFillBox(Transform& card, ResultScreen& screen) {
    Image* panel = MakeImage("FillBox", card, {{0.5f, 0.5f}, {0.0f, -260.0f}, {720.0f, 110.0f}},
                             palette::CocoaGlass, "", 55.0f);
    MakeImage("GiftIcon", panel->GetTransform(), {{0.0f, 0.5f}, {60.0f, 0.0f}, {90.0f, 90.0f}},
              palette::Coral, "gift");
    Image* track =
        MakeImage("GiftTrack", panel->GetTransform(),
                  {{0.0f, 0.5f}, {120.0f, 0.0f}, {430.0f, 44.0f}, {0.0f, 0.5f}}, palette::Shadow, "", 22.0f);
    // The fill has the same size as the track and lies centred on it, so its progress is shown by
    // the fill amount and not by its width.
    Image* fill = MakeImage("GiftFill", track->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {430.0f, 44.0f}},
                            palette::Mint, "", 22.0f);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // Starts empty, in step with the "0%" label below.
    fill->SetFillAmount(0.0f);
    Text* percent = MakeText("GiftPercent", panel->GetTransform(),
                             {{1.0f, 0.5f}, {-30.0f, 0.0f}, {140.0f, 80.0f}, {1.0f, 0.5f}}, "0%", 50.0f,
                             palette::Cream, Text::Alignment::Right);
    auto* box = panel->GetGameObject().AddComponent<FillBox>();
    box->m_ProgressFill = fill;
    box->m_FillPercentLabel = percent;
    box->m_IntroDuration = 0.3f;
    panel->GetGameObject().SetActive(false); // "ShowFillbox" opens it
    screen.m_FillBox = box;
}

// Builds one of the two sets of closing buttons. Both sets sit at the same place on the card and
// in the same layout row, so they are meant as alternatives and not to be open together.
GameObject* BuildContinueRoot(const std::string& name, Transform& card, ResultScreen& screen, bool withAds) {
    GameObject* root = MakeElement(name, card, {{0.5f, 0.0f}, {0.0f, 170.0f}, {800.0f, 300.0f}});
    root->AddComponent<CanvasGroup>();
    // The handlers capture this reference instead of the raw pointer, so a click that arrives
    // after the screen is gone does nothing.
    const Ref<ResultScreen> self(&screen);
    if (withAds) {
        // Made with an empty text, because the label is handed to the screen below as
        // m_CoinMultiplierLabel.
        GameObject* watch = MakeButton("MultiplierButton", root->GetTransform(),
                                       {{0.5f, 0.5f}, {0.0f, 60.0f}, {560.0f, 150.0f}}, palette::Mint, "",
                                       64.0f, palette::Cream, [self] {
                                           if (ResultScreen* s = self.Get())
                                               s->OnWatchMovie();
                                       });
        MakeImage("PlayIcon", watch->GetTransform(), {{0.0f, 0.5f}, {70.0f, 0.0f}, {70.0f, 70.0f}},
                  palette::Cream, "play");
        // MakeButton returns the button and not its text, so the label is found by the button's
        // name plus "Label". Renaming the button means renaming it here too; otherwise the
        // screen's reference stays unset.
        if (Transform* label = watch->GetTransform().Find("MultiplierButtonLabel"))
            screen.m_CoinMultiplierLabel = label->GetGameObject().GetComponent<Text>();
        MakeButton("NextButton", root->GetTransform(), {{0.5f, 0.5f}, {0.0f, -90.0f}, {340.0f, 96.0f}},
                   palette::CocoaGlass, "NO THANKS", 46.0f, palette::Cream, [self] {
                       if (ResultScreen* s = self.Get())
                           s->OnContinue();
                   });
    } else {
        MakeButton("NextButton", root->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 150.0f}},
                   palette::Mint, "COLLECT", 66.0f, palette::Cream, [self] {
                       if (ResultScreen* s = self.Get())
                           s->OnContinue();
                   });
    }
    // Both roots start closed, so no button can be pressed until one of them is activated.
    root->SetActive(false);
    return root;
}

// Takes the field to fill in rather than a screen, because ResultScreen and ResultFail are
// separate types that each have one.
void BuildThumbnailSlot(Transform& safe, Ref<ThumbnailCrossPromo>& slot) {
    GameObject* holder =
        MakeElement("ThumbnailSlot", safe, {{0.0f, 1.0f}, {40.0f, -60.0f}, {200.0f, 200.0f}, {0.0f, 1.0f}});
    slot = holder->AddComponent<ThumbnailCrossPromo>();
}

// The won card's rows, top to bottom: a star row that does not show (an attempt without a
// rating) and a gift bar that will not show give their place back, and the card closes up.
void BuildCardLayout(Image& card, ResultScreen& screen) {
    // Works by name on objects the other builders have made, and reads both continue roots from
    // the screen, so it has to run after them. The ribbon and the outcome text are not rows: they
    // are anchored to the card's top edge.
    Transform& c = card.GetTransform();
    // Gives null for a name that is not a direct child of the card.
    const auto find = [&c](const char* name) {
        Transform* t = c.Find(name);
        return t ? &t->GetGameObject() : nullptr;
    };
    auto* layout = card.GetGameObject().AddComponent<ColumnLayout>();
    layout->m_Bottom = 20.0f;
    screen.m_StarRow = find("Stars");
    layout->AddRow({find("LevelLabel")}, 110.0f);
    layout->AddRow({find("Stars")}, 45.0f);
    layout->AddRow({find("FeedbackArea")}, 30.0f);
    // The pill, the roll object and the hidden coins form one row, so they belong together when
    // the card closes up and the coins do not stay behind at their first position.
    std::vector<GameObject*> reward{find("RewardPanel"), find("CoinsUp")};
    for (int i = 0; i < kFlyingCoins; ++i)
        reward.push_back(find(("FlyingCoin_" + std::to_string(i)).c_str()));
    // The 140 given here equals the height BuildReward gives the pill.
    layout->AddRow(reward, 75.0f, false, 140.0f);
    // This row and the next hold objects that are inactive at this point: the gift bar and both
    // continue roots.
    layout->AddRow({find("FillBox")}, 75.0f, true);
    layout->AddRow({screen.m_ContinueWithAdsRoot.Get(), screen.m_ContinueNoAdsRoot.Get()}, 35.0f, true);
    layout->Arrange();
    screen.m_CardLayout = layout;
}

// Returns the canvas and passes the safe area and card out through the references. The names
// "SafeArea" and "Card" are the path the intro's pose follows from the canvas.
GameObject* BuildScreenBase(const char* canvasName, Transform*& safeOut, Image*& cardOut, float cardHeight) {
    GameObject* canvas = MakeScreenCanvas(canvasName, 20);
    // The dimmed room behind the card takes the pointer, so no drag reaches the table.
    MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>()->SetColor(palette::Backdrop);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    Image* card = MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, -20.0f}, {900.0f, cardHeight}},
                            palette::Cream, "", 64.0f);
    // The intro fades the card through this group; without it SetGroupAlpha would skip the card
    // and only the scale would move.
    card->GetGameObject().AddComponent<CanvasGroup>();
    safeOut = &safe;
    cardOut = card;
    return canvas;
}

void BuildSuccessScene() {
    Transform* safe = nullptr;
    Image* card = nullptr;
    GameObject* canvas = BuildScreenBase("ResultCanvas", safe, card, 1340.0f);
    auto* screen = canvas->AddComponent<ResultScreen>();
    // This is the group on the canvas itself, separate from the one BuildScreenBase puts on the
    // card for the intro.
    screen->m_CanvasGroup = canvas->GetComponent<CanvasGroup>();
    Transform& c = card->GetTransform();
    MakeImage("Ribbon", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {760.0f, 150.0f}}, palette::Tangerine, "", 75.0f);
    MakeShadowedText("Outcome", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {740.0f, 130.0f}}, "LEVEL COMPLETE!", 80.0f,
                     palette::Cream);
    screen->m_LevelLabel = MakeText("LevelLabel", c, {{0.5f, 1.0f}, {0.0f, -150.0f}, {800.0f, 80.0f}}, "",
                                    56.0f, palette::Cocoa);
    BuildStars(c, *screen);
    // The HUD's coin counter is hidden between attempts: the screen carries its own, which the coins
    // fly into.
    Transform& coinIcon = MakeCoinCounter("ResultCoins", *safe);
    BuildFeedbackList(c, *screen);
    BuildReward(c, *screen, coinIcon);
    BuildFillBox(c, *screen);
    // Both roots must be stored before BuildCardLayout, which puts them in its last row.
    screen->m_ContinueWithAdsRoot = BuildContinueRoot("ContinueWithAds", c, *screen, true);
    screen->m_ContinueNoAdsRoot = BuildContinueRoot("ContinueNoAds", c, *screen, false);
    BuildThumbnailSlot(*safe, screen->m_ThumbNailCrossPromo);
    BuildCardLayout(*card, *screen);
    SetSound(screen->m_ContinueSFX, "Click");
    SetSound(screen->m_StarRevealSFX, "Chime");
    // One entry per star slot, growing from light to heavy.
    screen->m_StarHaptics = {HapticFeedbackManager::FeedbackType::LightImpact,
                             HapticFeedbackManager::FeedbackType::MediumImpact,
                             HapticFeedbackManager::FeedbackType::HeavyImpact};
    // Belongs on the canvas, because the intro's pose starts its search for "SafeArea" from the
    // animator's own transform.
    auto* animator = canvas->AddComponent<Animator>();
    animator->SetController(IntroController());
    screen->m_Animator = animator;
}

// Shares the base with the win screen but adds neither an intro animator nor a column layout, so
// the card is at full size from the start and the positions given here are final.
void BuildFailScene() {
    Transform* safe = nullptr;
    Image* card = nullptr;
    GameObject* canvas = BuildScreenBase("ResultFailCanvas", safe, card, 1100.0f);
    auto* screen = canvas->AddComponent<ResultFail>();
    Transform& c = card->GetTransform();
    MakeImage("Ribbon", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {760.0f, 150.0f}}, palette::Coral, "", 75.0f);
    MakeShadowedText("Outcome", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {740.0f, 130.0f}}, "LEVEL FAILED", 84.0f,
                     palette::Cream);
    screen->m_LevelLabel = MakeText("LevelLabel", c, {{0.5f, 1.0f}, {0.0f, -150.0f}, {800.0f, 80.0f}}, "",
                                    56.0f, palette::Cocoa);
    Image* face = MakeImage("SadCat", c, {{0.5f, 0.5f}, {0.0f, 150.0f}, {260.0f, 260.0f}}, palette::Tangerine,
                            "cathead");
    face->GetGameObject().SetActive(true);
    screen->m_FailLabel =
        MakeText("FailLabel", c, {{0.5f, 0.5f}, {0.0f, -40.0f}, {800.0f, 100.0f}}, "", 62.0f, palette::Cocoa);
    screen->m_FailMessages = {"The owner came home!", "Out of props!"};
    const Ref<ResultFail> self(screen);
    // A retry of a key level whose key got away is told apart from any other retry.
    auto* retry = canvas->AddComponent<RetryKeyAnalytics>();
    retry->Event = "Retry";
    retry->RetryEventMissedKey = "RetryMissedKey";
    retry->Parameter = GameAnalyticsEventTrigger::Param::CurrentLevel;
    MakeButton("NextButton", c, {{0.5f, 0.0f}, {0.0f, 280.0f}, {520.0f, 150.0f}}, palette::Tangerine,
               "TRY AGAIN", 66.0f, palette::Cream, [self, retry = Ref<RetryKeyAnalytics>(retry)] {
                   ResultFail* s = self.Get();
                   // Leaves before the analytics call, so once the screen has continued, another
                   // tap neither reports a second retry nor continues again.
                   if (!s || s->HasContinued())
                       return;
                   // A missing analytics component skips just the report; the retry itself still
                   // goes ahead.
                   if (RetryKeyAnalytics* r = retry.Get())
                       r->Trigger();
                   s->OnContinue();
               });
    GameObject* skip = MakeElement("SkipHolder", c, {{0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 100.0f}});
    auto* adSkip = skip->AddComponent<AdSkip>();
    adSkip->m_InGame = false;
    const Ref<AdSkip> skipRef(adSkip);
    // Goes to AdSkip alone: unlike the retry button, its handler sends no retry event and does not
    // call the screen's OnContinue.
    GameObject* skipButton =
        MakeButton("SkipButton", skip->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 100.0f}},
                   palette::CocoaGlass, "SKIP LEVEL", 46.0f, palette::Cream, [skipRef] {
                       if (AdSkip* s = skipRef.Get())
                           s->OnPressed();
                   });
    MakeImage("PlayIcon", skipButton->GetTransform(), {{0.0f, 0.5f}, {52.0f, 0.0f}, {52.0f, 52.0f}},
              palette::Cream, "play");
    BuildThumbnailSlot(*safe, screen->m_ThumbNailCrossPromo);
}

} // namespace

// Builds just the screen that is asked for. Each call makes a new canvas and returns nothing, so
// calling it twice leaves two screens in the scene unless the first is removed elsewhere.
void BuildResultScene(bool won) {
    if (won)
        BuildSuccessScene();
    else
        BuildFailScene();
}

} // namespace pz::content
