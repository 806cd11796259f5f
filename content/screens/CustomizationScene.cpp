/*
 * Builds the customization screen, the button that opens it and the two small templates it uses.
 * BuildCustomizationScene creates the canvas and its TabSelector first, and then passes the
 * selector to the builders, which store in it the cameras, labels, arrows and buttons they make.
 * Taps travel the other way: each handler holds a Ref to the selector, checks it, and calls one of
 * its methods. Animator controllers turn the state of slots and of the purchase button into their
 * looks. BuildGrid looks up the page notch template by name, so RegisterCustomizationTemplates
 * should run before the scene is built.
 */
#include <cmath>
#include <memory>
#include <string>

#include "content/customization/CustomizationContent.h"
#include "content/gameplay/CatModel.h"
#include "content/props/ModelParts.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/FlowChange.h"
#include "game/gameplay/controls/SwipeDetector.h"
#include "game/meta/CatCustomization.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/CustomizationAlert.h"
#include "game/screens/CustomizationAlertAnalytics.h"
#include "game/screens/CustomizeButton.h"
#include "game/screens/TabSelector.h"
#include "game/widgets/AnimationCallback.h"
#include "game/widgets/AnimationCurve.h"
#include "game/widgets/CoinRoller.h"
#include "game/widgets/PageIndicator.h"
#include "game/widgets/RowLayout.h"
#include "game/widgets/ToggleGroup.h"
#include "game/widgets/Turntable.h"

namespace pz::content {
namespace {

using namespace screens;

// The turntable stands far off to the side of the room, so the menu's camera sees only the cat
// against its own backdrop.
const Vector3 kStage{300.0f, 0.0f, 0.0f};
// Vertical angle in degrees; CameraOffset works out the distance from it, so a change here moves
// the camera and keeps the framing.
constexpr float kCameraFieldOfView = 40.0f;

// The item panel, in the canvas's units (the layout is 1920 high): it fills the screen from just
// above the banner strip to two thirds of the height.
constexpr float kLayoutHeight = 1920.0f;
// Used both to place the panel and, through kShowBottomOnScreen, to frame the cat, so moving or
// resizing the panel moves the camera along with it.
constexpr float kPanelBottom = 178.0f;
constexpr float kPanelHeight = 1100.0f;

// What the camera must keep in view above the turntable's top: the cat with the tallest hat at
// the top of its highest dance jump (hats are worn on the head, so a camera framed on the body
// alone cuts off the very item on show).
constexpr float kShowHeight = 1.55f;
// Where that goes, in fractions of the screen's height from the bottom: the turntable's top just
// above the panel, so its rim still shows, and the show's top just under the screen's edge; the
// top bar keeps to the corners, so the middle of the screen is free up there.
constexpr float kShowBottomOnScreen = (kPanelBottom + kPanelHeight) / kLayoutHeight + 0.025f;
// Must stay above kShowBottomOnScreen, now (178 + 1100) / 1920 + 0.025 = 0.691: CameraOffset
// divides by the difference of the two.
constexpr float kShowTopOnScreen = 0.965f;

// The camera looks straight along +z, so heights map linearly onto the screen. A window wider than
// the layout keeps the layout's height, and a taller phone keeps its width, which only lowers
// the panel: the vertical framing of the portrait layout holds for both.
Vector3 CameraOffset() {
    // Half the height seen at distance 1, so slope * distance is half the height seen at the
    // stage.
    const float slope = std::tan(kCameraFieldOfView * 0.5f * Math::Deg2Rad);
    const float bottom = kShowBottomOnScreen * 2.0f - 1.0f; // normalised device heights
    const float top = kShowTopOnScreen * 2.0f - 1.0f;
    // The show must fill the span from bottom to top, here 0.381 to 0.93. That makes slope *
    // distance 1.55 / 0.549 = 2.82, and the distance about 7.76.
    const float distance = kShowHeight / ((top - bottom) * slope);
    // The stage's height 0 has to appear at `bottom`, so the camera sits lower by that share of
    // the half height: 0.381 * 2.82, about 1.08 below the turntable's top. Raising it to the cat's
    // level would push the cat down behind the panel.
    return {0.0f, -bottom * slope * distance, -distance};
}
constexpr Color kBackdrop{0.99f, 0.90f, 0.78f};

// Names shared by RegisterCustomizationTemplates and the builders that refer to the templates;
// both sides must use the same constant.
constexpr const char* kNotchTemplate = "Customization/PageNotch";
constexpr const char* kFlyingCoinTemplate = "Customization/FlyingCoin";

constexpr Color kSlotFace{0.60f, 0.43f, 0.31f};
constexpr Color kTabIdle{0.33f, 0.20f, 0.12f, 0.12f};
constexpr Color kDisabled{0.72f, 0.64f, 0.58f};

// The gap between slots is the pitch minus the size, 22 units. BuildGrid also takes 22 off the
// size for a slot's face, which leaves a ring 11 wide on each side.
constexpr float kSlotSize = 210.0f;
constexpr float kSlotPitch = 232.0f;
// BuildGrid lays these out three to a row, so nine fill three rows; more would run down into the
// page indicator.
constexpr int kSlots = 9;

// Leaves z at 1. Each pose of the controllers here sets the scale anew, so a state that is cut
// short can't leave its size behind.
void Scale(Animator& a, float s) {
    a.GetTransform().SetLocalScale(Vector3(s, s, 1.0f));
}

// An item slot's look follows its animator: the ring while "Selected", the lock until
// "Unlocked", a bounce on "Pressed".
std::shared_ptr<const AnimatorController> SlotController(Ref<Image> ring, Ref<GameObject> lock) {
    // Both states call `look`, so the ring and the lock follow the two flags during a bounce as
    // well as at rest. The flags start as false, which means a fresh slot shows its lock and no
    // ring.
    auto c = std::make_shared<AnimatorController>();
    c->Name = "CustomizationSlot";
    c->AddTrigger(TabSelector::kReset);
    c->AddTrigger(TabSelector::kPressed);
    c->AddBool(TabSelector::kUnlocked, false);
    c->AddBool(TabSelector::kSelected, false);
    const auto look = [ring, lock](Animator& a) {
        // The ring is hidden by its alpha, not by deactivating it: its object is the slot itself
        // and carries the button and this animator.
        if (Image* r = ring.Get())
            r->SetAlpha(a.GetBool(TabSelector::kSelected) ? 1.0f : 0.0f);
        if (GameObject* l = lock.Get()) {
            const bool locked = !a.GetBool(TabSelector::kUnlocked);
            // Poses run again and again, so the object is touched only when its state really
            // changes.
            if (l->ActiveSelf() != locked)
                l->SetActive(locked);
        }
    };
    c->AddState("Idle", 1.0f, true).OnPose = [look](Animator& a, float) {
        look(a);
        Scale(a, 1.0f);
    };
    c->AddState("Press", 0.22f).OnPose = [look](Animator& a, float phase) {
        look(a);
        // Half a sine wave: the size goes from 1 down to 0.88 in the middle and back to 1, so the
        // change to Idle shows no jump.
        Scale(a, 1.0f - 0.12f * std::sin(phase * 3.14159265f));
    };
    c->AddTransition("", "Idle", {{TabSelector::kReset, AnimatorController::ConditionMode::If}});
    // Lets a second tap during the bounce start it again instead of being lost.
    c->AddTransition("", "Press", {{TabSelector::kPressed, AnimatorController::ConditionMode::If}})
        .CanTransitionToSelf = true;
    // There is no condition here; the bounce plays to its end and then gives way to Idle by
    // itself.
    c->AddTransition("Press", "Idle").HasExitTime = true;
    return c;
}

// The random-purchase button: greyed while unaffordable; a purchase pulses it, and the end of
// the pulse gives the menu its input back.
std::shared_ptr<const AnimatorController> PurchaseController(Ref<Image> face, Ref<Button> button,
                                                             Ref<Text> label) {
    auto c = std::make_shared<AnimatorController>();
    c->Name = "CustomizationPurchase";
    c->AddTrigger(TabSelector::kPurchase);
    // Runs with every pose and reads the button's state afresh, so whoever changes Interactable
    // needn't update the colour or the text. If the face or the button is gone it does nothing; a
    // missing label only skips the text.
    const auto tint = [face, button, label] {
        Image* f = face.Get();
        const Button* b = button.Get();
        if (!f || !b)
            return;
        f->SetColor(b->Interactable() ? palette::Tangerine : kDisabled);
        if (Text* l = label.Get())
            l->SetText(b->Interactable() ? "UNLOCK RANDOM" : "NOT ENOUGH COINS");
    };
    c->AddState("Idle", 1.0f, true).OnPose = [tint](Animator& a, float) {
        tint();
        Scale(a, 1.0f);
    };
    auto& purchase = c->AddState("Purchase", 0.7f);
    purchase.OnPose = [tint](Animator& a, float phase) {
        tint();
        // A full sine wave: up to 1.1 at a quarter of the pulse, through 1 at the half, down to
        // 0.9 at three quarters and back to 1 at the end.
        Scale(a, 1.0f + 0.1f * std::sin(phase * 3.14159265f * 2.0f));
    };
    // The event sits just short of the end, ahead of the change back to Idle. Without it nothing
    // here would tell the menu that the pulse is over.
    AnimationCallback::Attach(purchase, {{TabSelector::kPurchaseEvent, 0.99f, true}});
    c->AddTransition("", "Purchase", {{TabSelector::kPurchase, AnimatorController::ConditionMode::If}});
    c->AddTransition("Purchase", "Idle").HasExitTime = true;
    return c;
}

// The preview cat on its turntable, and the camera that looks at it.
Camera* BuildStage(TabSelector& selector) {
    // The stage's origin is the height CameraOffset treats as 0. The two discs are stacked below
    // it, the upper from 0 to -0.14 and the lower from -0.14 to -0.22, so the cat stands at height
    // 0.
    GameObject* stage = GameObject::Create("CustomizationStage");
    stage->GetTransform().SetPosition(kStage);
    AddPart(*stage, "Pedestal", PartShape::Cylinder, {1.5f, 0.14f, 1.5f}, {{0.98f, 0.62f, 0.30f}, 0.4f},
            {0.0f, -0.07f, 0.0f});
    AddPart(*stage, "PedestalBase", PartShape::Cylinder, {1.7f, 0.08f, 1.7f}, {{0.45f, 0.28f, 0.18f}, 0.2f},
            {0.0f, -0.18f, 0.0f});

    GameObject* cat = GameObject::Create("PreviewCat", &stage->GetTransform());
    cat->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); // facing the camera
    // Has to come before the customization is set up, which needs the hat node and the fur
    // renderers of the finished model.
    const CatParts parts = BuildCatModel(*cat);
    // The game's cat walks in; the one on show is already sitting.
    auto controller = std::make_shared<AnimatorController>(*CatController());
    // The controller is a copy of the one CatController returns, so changing its first state
    // leaves the game's cats as they are.
    controller->DefaultState = "Idle";
    cat->AddComponent<Animator>()->SetController(controller);
    auto* customization = cat->AddComponent<CatCustomization>();
    ConfigureCatCustomization(*customization, *parts.hatNode);
    customization->ShowsPreviews = true;
    // Hands over each fur renderer of this model, so that the preview's skin is applied to this
    // cat's own meshes.
    for (MeshRenderer* fur : parts.fur)
        customization->SkinMeshes.emplace_back(fur);
    cat->AddComponent<Turntable>();
    selector.m_PreviewObject = stage;

    GameObject* cameraObject = GameObject::Create("CustomizationCamera");
    // Tagged as a main camera, like any camera that wants to be found by that tag; the caller also
    // stores it in the selector as the menu's camera.
    cameraObject->SetTag(Camera::kMainCameraTag);
    // The offset is relative to the stage, so kStage can move without a change to the framing.
    cameraObject->GetTransform().SetPosition(kStage + CameraOffset());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(kCameraFieldOfView);
    camera->SetBackgroundColor(kBackdrop);
    return camera;
}

GameObject* MakeIconButton(const std::string& name, Transform& parent, const Place& place, Color color,
                           const std::string& sprite, float iconSize, std::function<void()> onClick) {
    // The button is made without a text, and the icon is laid over its centre as a child, so it
    // moves and scales with the button.
    GameObject* button =
        MakeButton(name, parent, place, color, "", 10.0f, palette::Cream, std::move(onClick));
    MakeImage(name + "Icon", button->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {iconSize, iconSize}},
              palette::Cream, sprite);
    return button;
}

// The back button goes under `controls`, the coin panel under `safe`. One CanvasGroup on the
// controls can therefore switch off the button without affecting the coin count.
void BuildTopBar(Transform& controls, Transform& safe, TabSelector& selector) {
    const Ref<TabSelector> self(&selector);
    MakeIconButton("CustomizationBackButton", controls, {{0.0f, 1.0f}, {110.0f, -95.0f}, {140.0f, 120.0f}},
                   palette::CocoaGlass, "arrowleft", 64.0f, [self] {
                       if (TabSelector* s = self.Get())
                           s->OnQuitScreen();
                   });
    Image* pill = MakeImage("CoinPanel", safe, {{1.0f, 1.0f}, {-180.0f, -95.0f}, {280.0f, 100.0f}},
                            palette::CocoaGlass, "", 50.0f);
    MakeImage("CoinIcon", pill->GetTransform(), {{0.0f, 0.5f}, {52.0f, 0.0f}, {76.0f, 76.0f}}, palette::Honey,
              "coin");
    // The label starts out empty and is handed to PlayerCoins, so the amount is not written here.
    auto* coins = pill->GetGameObject().AddComponent<PlayerCoins>();
    coins->CoinLabel = MakeText("CoinLabel", pill->GetTransform(),
                                {{0.5f, 0.5f}, {36.0f, 0.0f}, {180.0f, 90.0f}}, "", 56.0f, palette::Cream);
}

void BuildTabs(Transform& panel, TabSelector& selector) {
    // The row is the tab's number, which is passed to OnValueChanged. Reordering the rows
    // therefore changes which tab each caption opens.
    static const char* const names[TabSelector::kTabCount][2] = {
        {"TabSkins", "SKINS"}, {"TabHats", "HATS"}, {"TabDances", "DANCES"}};
    std::vector<ToggleGroup*> group;
    const Ref<TabSelector> self(&selector);
    for (int tab = 0; tab < TabSelector::kTabCount; ++tab) {
        // Centres at -320, 0 and 320 with a width of 300, which leaves 20 units between tabs.
        const Place place{
            {0.5f, 1.0f}, {-320.0f + 320.0f * static_cast<float>(tab), -78.0f}, {300.0f, 108.0f}};
        Image* face = MakeImage(names[tab][0], panel, place, kTabIdle, "", 54.0f);
        face->SetRaycastTarget(true);
        MakeText(std::string(names[tab][0]) + "Label", face->GetTransform(),
                 {{0.5f, 0.5f}, {0, 0}, {290.0f, 100.0f}}, names[tab][1], 50.0f, palette::Cocoa);
        // The lit version is as large as the idle face and carries its own label, so showing it
        // covers the idle look completely. It starts hidden, and ToggleGroup gets it as its active
        // state.
        Image* active = MakeImage("Active", face->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {300.0f, 108.0f}},
                                  palette::Tangerine, "", 54.0f);
        MakeText("ActiveLabel", active->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {290.0f, 100.0f}},
                 names[tab][1], 52.0f, palette::Cream);
        active->GetGameObject().SetActive(false);
        auto* toggle = face->GetGameObject().AddComponent<ToggleGroup>();
        toggle->ActiveState = &active->GetGameObject();
        auto* button = face->GetGameObject().AddComponent<Button>();
        button->OnClick.Bind(button, [self, toggle = Ref<ToggleGroup>(toggle), tab] {
            TabSelector* s = self.Get();
            // The check comes before both calls, so while input is blocked neither the highlight
            // nor the content changes, and the two stay in step.
            if (!s || s->InputBlocked())
                return;
            if (ToggleGroup* t = toggle.Get())
                t->OnPress();
            s->OnValueChanged(tab);
        });
        selector.m_Tabs.emplace_back(toggle);
        group.push_back(toggle);
    }
    // A second pass, because a tab can be linked to the others only once all of them exist. Each
    // one gets every tab but itself, which is how pressing one can put out the rest.
    for (ToggleGroup* toggle : group)
        for (ToggleGroup* other : group)
            if (other != toggle)
                toggle->OtherToggles.emplace_back(other);
}

void BuildGrid(Transform& panel, TabSelector& selector) {
    const Ref<TabSelector> self(&selector);
    for (int i = 0; i < kSlots; ++i) {
        // Column and row come from the slot's number: slot 5 is column 5 % 3 - 1 = 1 and row 5 / 3
        // = 1, so it lies at x 232 and y -532.
        const float x = kSlotPitch * static_cast<float>(i % 3 - 1);
        const float y = -300.0f - kSlotPitch * static_cast<float>(i / 3);
        const std::string name = "Item_" + std::to_string(i);
        Image* ring = MakeImage(name, panel, {{0.5f, 1.0f}, {x, y}, {kSlotSize, kSlotSize}},
                                palette::Tangerine, "", 40.0f);
        // The outer image takes the taps for the whole slot, as the button is on the same object.
        ring->SetRaycastTarget(true);
        Transform& r = ring->GetTransform();
        Image* face = MakeImage("Face", r, {{0.5f, 0.5f}, {0, 0}, {kSlotSize - 22.0f, kSlotSize - 22.0f}},
                                kSlotFace, "", 32.0f);
        Image* icon = MakeImage("Icon", face->GetTransform(), {{0.5f, 0.5f}, {0, 4.0f}, {156.0f, 156.0f}},
                                palette::Cream, "");
        // A half transparent sheet made after the icon, so it darkens the icon of a locked item
        // while keeping it recognisable.
        Image* lock = MakeImage("Lock", face->GetTransform(),
                                {{0.5f, 0.5f}, {0, 0}, {kSlotSize - 22.0f, kSlotSize - 22.0f}},
                                {0.20f, 0.12f, 0.07f, 0.50f}, "", 32.0f);
        // Badge and padlock are children of the sheet, so the slot's controller hides all three by
        // deactivating one object.
        Image* badge = MakeImage("LockBadge", lock->GetTransform(),
                                 {{1.0f, 0.0f}, {-34.0f, 34.0f}, {58.0f, 58.0f}}, palette::Cocoa, "circle");
        MakeImage("LockIcon", badge->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {40.0f, 40.0f}}, palette::Cream,
                  "lock");
        GameObject& slot = ring->GetGameObject();
        auto* button = slot.AddComponent<Button>();
        slot.AddComponent<Animator>()->SetController(
            SlotController(Ref<Image>(ring), Ref<GameObject>(&lock->GetGameObject())));
        // Passes the pressed button itself, not its number, so the selector has to find the slot
        // from it.
        button->OnClick.Bind(button, [self, b = Ref<Button>(button)] {
            if (TabSelector* s = self.Get())
                s->OnButtonPressed(b.Get());
        });
        // Icons are added in slot order, so entry i belongs to "Item_" i; they have no sprite yet.
        selector.m_ButtonIcons.emplace_back(icon);
    }
    // The same step serves as side and as direction: -1 puts the arrow at x -452 and turns back a
    // page, 1 puts it at 452 and turns forward. Their height, -532, is that of the grid's middle
    // row.
    for (int d : {-1, 1}) {
        GameObject* arrow =
            MakeIconButton(d < 0 ? "PreviousPageButton" : "NextPageButton", panel,
                           {{0.5f, 1.0f}, {d * 452.0f, -532.0f}, {96.0f, 170.0f}}, palette::CocoaGlass,
                           d < 0 ? "arrowleft" : "arrow", 56.0f, [self, d] {
                               if (TabSelector* s = self.Get())
                                   s->ChangePage(d);
                           });
        (d < 0 ? selector.m_PreviousPageArrow : selector.m_NextPageArrow) = arrow;
    }
    selector.m_UnlockCondition =
        MakeText("UnlockCondition", panel, {{0.5f, 1.0f}, {0.0f, -172.0f}, {980.0f, 64.0f}}, "", 44.0f,
                 palette::Cocoa);

    GameObject* indicator =
        MakeElement("PageIndicator", panel, {{0.5f, 1.0f}, {0.0f, -906.0f}, {400.0f, 40.0f}});
    // The indicator makes its dots from the template, and the RowLayout on the same object spaces
    // them, so the number of pages isn't fixed here.
    auto* pages = indicator->AddComponent<PageIndicator>();
    pages->NotchTemplate = Resources::FindTemplate(kNotchTemplate);
    indicator->AddComponent<RowLayout>()->m_Spacing = 56.0f;
    selector.m_PageIndicator = pages;
}

void BuildButtons(Transform& panel, TabSelector& selector) {
    const Ref<TabSelector> self(&selector);
    // Made without a text because its own label must sit left of the centre: it spans -274 to 66,
    // the price panel 78 to 278, and the button reaches 300 on either side.
    GameObject* purchase =
        MakeButton("RandomPurchaseButton", panel, {{0.5f, 1.0f}, {-180.0f, -1012.0f}, {600.0f, 132.0f}},
                   palette::Tangerine, "", 10.0f, palette::Cream, [self] {
                       if (TabSelector* s = self.Get())
                           s->OnRandomPurchase();
                   });
    Transform& p = purchase->GetTransform();
    Text* purchaseLabel = MakeText("PurchaseLabel", p, {{0.5f, 0.5f}, {-104.0f, 0.0f}, {340.0f, 110.0f}},
                                   "UNLOCK RANDOM", 40.0f, palette::Cream);
    Image* price = MakeImage("PricePanel", p, {{0.5f, 0.5f}, {178.0f, 0.0f}, {200.0f, 92.0f}},
                             palette::Shadow, "", 46.0f);
    MakeImage("PriceCoin", price->GetTransform(), {{0.0f, 0.5f}, {40.0f, 0.0f}, {58.0f, 58.0f}},
              palette::Honey, "coin");
    // The price label goes into a list and starts empty, so the amount shown comes from the
    // selector.
    selector.m_ButtonPriceLabels.emplace_back(MakeText("PriceLabel", price->GetTransform(),
                                                       {{0.5f, 0.5f}, {28.0f, 0.0f}, {130.0f, 90.0f}}, "",
                                                       48.0f, palette::Cream));
    auto* purchaseButton = purchase->GetComponent<Button>();
    selector.m_PurchaseRandom = purchaseButton;
    auto* animator = purchase->AddComponent<Animator>();
    // The controller reads and tints the very components MakeButton put on this object, so they
    // must exist before it is made.
    animator->SetController(PurchaseController(Ref<Image>(purchase->GetComponent<Image>()),
                                               Ref<Button>(purchaseButton), Ref<Text>(purchaseLabel)));
    selector.m_PurchaseAnimator = animator;

    // Spans 150 to 490 across the panel, while the purchase button ends at 120, which leaves 30
    // units between them.
    GameObject* watch =
        MakeButton("WatchAdButton", panel, {{0.5f, 1.0f}, {320.0f, -1012.0f}, {340.0f, 132.0f}},
                   palette::Mint, "", 10.0f, palette::Cream, [self] {
                       if (TabSelector* s = self.Get())
                           s->OnWatchRewardedVideo();
                   });
    Transform& w = watch->GetTransform();
    Image* play =
        MakeImage("PlayBadge", w, {{0.5f, 0.5f}, {-110.0f, 0.0f}, {84.0f, 84.0f}}, palette::Cream, "circle");
    MakeImage("PlayIcon", play->GetTransform(), {{0.5f, 0.5f}, {4.0f, 0.0f}, {44.0f, 44.0f}}, palette::Mint,
              "arrow");
    selector.m_RewardedVideoCoinLabel = MakeText(
        "VideoCoinsLabel", w, {{0.5f, 0.5f}, {16.0f, 0.0f}, {140.0f, 100.0f}}, "", 50.0f, palette::Cream);
    MakeImage("VideoCoin", w, {{0.5f, 0.5f}, {122.0f, 0.0f}, {60.0f, 60.0f}}, palette::Honey, "coin");
    selector.m_WatchAdButton = watch->GetComponent<Button>();

    // The video's coins fly from the button to the coin counter.
    GameObject* rollerObject = MakeElement("VideoCoinRoller", w, {{0.5f, 0.5f}, {0, 0}, {10.0f, 10.0f}});
    auto* roller = rollerObject->AddComponent<CoinRoller>();
    // The coins start from the whole button, not from the small roller object, which is only there
    // to carry the component.
    roller->Origin = &w;
    roller->SpawnTemplate = kFlyingCoinTemplate;
    roller->SpawnCount = {8.0f, 12.0f};
    roller->DelayBetweenActivations = 0.05f;
    roller->DestroyOnCompletion = true;
    // Distance grows from 0 to 1 over 0.7 while the two offsets shrink from 0.15 and -0.15 to 0.
    // The coins set out beside the straight path and are back on it when they arrive; changing one
    // curve's time means changing all three.
    roller->Distance = {AnimationCurve::EaseInOut(0.0f, 0.0f, 0.7f, 1.0f)};
    roller->Offset = {AnimationCurve::Linear(0.0f, 0.15f, 0.7f, 0.0f),
                      AnimationCurve::Linear(0.0f, -0.15f, 0.7f, 0.0f)};
    roller->m_DecreaseSource = false;
    // Without the clip the list stays as it is, and the screen is built all the same.
    if (AudioClipPtr clip = AudioClipLibrary::Get("Coin"))
        roller->m_CoinsRollup.m_AudioClips = {clip};
    selector.m_RewardedVideoCoinRoller = roller;
}

} // namespace

void RegisterCustomizationTemplates() {
    // A page notch: a dot, lit while its page shows.
    Resources::RegisterTemplate(kNotchTemplate, [](GameObject& root) {
        Image* dot = MakeImage("Dot", root.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {30.0f, 30.0f}},
                               {0.33f, 0.20f, 0.12f, 0.30f}, "circle");
        // Larger than the dot, 38 against 30, so the lit mark covers it fully. It starts hidden,
        // and the ToggleGroup on the root switches it.
        Image* lit = MakeImage("Lit", dot->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {38.0f, 38.0f}},
                               palette::Tangerine, "circle");
        lit->GetGameObject().SetActive(false);
        root.AddComponent<ToggleGroup>()->ActiveState = &lit->GetGameObject();
    });
    Resources::RegisterTemplate(kFlyingCoinTemplate, [](GameObject& root) {
        MakeImage("Coin", root.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {70.0f, 70.0f}}, palette::Honey,
                  "coin");
    });
}

// Builds the round button with its caption and alert badge as layers under one holder, whose lower
// left corner is placed at `bottomLeft`. `frontEnd` is the canvas group that opening the screen
// hides; it is passed on as given.
void BuildCustomizeButton(Transform& parent, CanvasGroup* frontEnd, const Vector2& bottomLeft) {
    // The alert sits outside the button it hides until the feature is first available.
    GameObject* holder =
        MakeElement("CustomizeAlert", parent, {{0.0f, 0.0f}, bottomLeft, {190.0f, 230.0f}, {0.0f, 0.0f}});
    auto* alert = holder->AddComponent<CustomizationAlert>();
    alert->HideUntilFirstAvailable = true;

    // Everything visible hangs below this object, which becomes the alert's m_WidgetRoot. Hiding
    // it takes the button away while the holder and its alert component stay active and can bring
    // it back.
    GameObject* widget = MakeFill("CustomizeWidget", holder->GetTransform());
    Image* face = MakeImage("CustomizeButton", widget->GetTransform(),
                            {{0.5f, 1.0f}, {0.0f, -85.0f}, {170.0f, 170.0f}}, palette::Cream, "circle");
    face->SetRaycastTarget(true);
    Transform& f = face->GetTransform();
    MakeImage("Rim", f, {{0.5f, 0.5f}, {0, 0}, {150.0f, 150.0f}}, palette::Tangerine, "circle");
    MakeImage("Cat", f, {{0.5f, 0.5f}, {0, -4.0f}, {108.0f, 108.0f}}, palette::Cream, "cathead");
    Image* label = MakeImage("CustomizeLabelPanel", widget->GetTransform(),
                             {{0.5f, 0.0f}, {0.0f, 28.0f}, {190.0f, 56.0f}}, palette::CocoaGlass, "", 28.0f);
    MakeText("CustomizeLabel", label->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {186.0f, 52.0f}}, "MY CAT",
             38.0f, palette::Cream);
    // A child of the button's face, set at its upper right corner, so it follows the button.
    GameObject* badge = MakeElement("Alert", f, {{1.0f, 1.0f}, {-22.0f, -22.0f}, {64.0f, 64.0f}});
    MakeImage("AlertDot", badge->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {64.0f, 64.0f}}, palette::Coral,
              "circle");
    MakeText("AlertMark", badge->GetTransform(), {{0.5f, 0.5f}, {0, 2.0f}, {60.0f, 60.0f}}, "!", 48.0f,
             palette::Cream);
    // The badge starts invisible and never takes the pointer, so a tap on the exclamation mark
    // still reaches the button beneath it.
    alert->m_AlertCanvas = badge->AddComponent<CanvasGroup>();
    alert->m_AlertCanvas->SetAlpha(0.0f);
    alert->m_AlertCanvas->SetBlocksRaycasts(false);

    GameObject& button = face->GetGameObject();
    button.AddComponent<CustomizeButton>();
    auto* change = button.AddComponent<FlowChange>();
    // Pushes the customization flow on top of the current one, so the menu stays underneath to
    // return to.
    change->Type = FlowChange::Change::Push;
    change->ID = "Customization";
    change->m_HideCanvas = frontEnd;
    if (AudioClipPtr clip = AudioClipLibrary::Get("Click"))
        change->m_SFX.m_AudioClips = {clip};
    auto* analytics = button.AddComponent<CustomizationAlertAnalytics>();
    analytics->Event = "Customization";
    analytics->EventWithAlert = "CustomizationWithAlert";
    analytics->m_Alert = alert;
    auto* tap = button.AddComponent<Button>();
    // The analytics call comes first, before the flow change hides the front end. Each Ref is
    // checked on its own, so the screen still opens if the analytics component is gone.
    tap->OnClick.Bind(
        tap, [analytics = Ref<CustomizationAlertAnalytics>(analytics), change = Ref<FlowChange>(change)] {
            if (CustomizationAlertAnalytics* a = analytics.Get())
                a->Trigger();
            if (FlowChange* c = change.Get())
                c->OnChange();
        });
    alert->m_WidgetRoot = widget;
}

void BuildCustomizationScene() {
    // The selector must exist before any builder runs, because each one stores parts in it or
    // binds its buttons to it.
    GameObject* canvas = MakeScreenCanvas("CustomizationCanvas", 20);
    auto* selector = canvas->AddComponent<TabSelector>();
    selector->m_AllowLockedPreview = true;
    if (AudioClipPtr clip = AudioClipLibrary::Get("Click"))
        selector->m_ClickSFX.m_AudioClips = {clip};
    // BuildStage also sets the selector's preview object; only the camera comes back as a result.
    selector->m_MenuCamera = BuildStage(*selector);

    // Nothing under the menu takes the pointer.
    Image* shield = MakeFill("InputShield", canvas->GetTransform())->AddComponent<Image>();
    // Fully transparent, and made before the safe area so that the controls lie on top of it. As a
    // child of the canvas it also covers the margins outside the safe area.
    shield->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    GameObject* controls = MakeFill("Controls", safe);
    // One group over the back button and the whole panel lets the selector block all of them at
    // once, for example while a purchase pulses.
    selector->m_DisableInput = controls->AddComponent<CanvasGroup>();

    // Above the banner strip.
    Image* panel = MakeImage("Panel", controls->GetTransform(),
                             {{0.5f, 0.0f}, {0.0f, kPanelBottom}, {1060.0f, kPanelHeight}, {0.5f, 0.0f}},
                             palette::Cream, "", 64.0f);
    // The panel hangs from its lower edge, at kPanelBottom. The parts inside it count downwards
    // from its top edge, so their y values are negative.
    Transform& p = panel->GetTransform();
    BuildTopBar(controls->GetTransform(), safe, *selector);
    BuildTabs(p, *selector);
    BuildGrid(p, *selector);
    BuildButtons(p, *selector);

    // The two angle ranges mirror each other and are a quarter turn wide each, from 45 to 135 and
    // from -135 to -45. A movement that falls between them, up or down, matches neither and turns
    // no page.
    auto* swipes =
        GameObject::Create("CustomizationSwipes", &canvas->GetTransform())->AddComponent<SwipeDetector>();
    // A finger moving left brings in the page on the right, and the other way round.
    swipes->m_Swipes = {{TabSelector::kRightSwipe, {45.0f, 135.0f}, false, 0.4f, 160.0f},
                        {TabSelector::kLeftSwipe, {-135.0f, -45.0f}, false, 0.4f, 160.0f}};
}

} // namespace pz::content
