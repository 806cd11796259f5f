/*
 * Builds canvases, buttons, images, texts, meters and the coin counter in code out of a few small
 * helpers. MakeElement creates an anchored child, MakeImage and MakeText put one graphic on it,
 * and the larger builders nest those calls, passing each new transform on as the next parent.
 * Creation order matters, because later siblings and children draw over what came before. Images
 * and texts start with raycasts off, so a caller that wants taps has to turn them on.
 */
#include "content/screens/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/SafeArea.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/ActiveMenu.h"
#include "game/screens/CanvasFader.h"

namespace pz::content::screens {

// The cast is unchecked: the object must have been created with a RectTransform, as the builders
// here do through CreateWith<RectTransform>.
RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.GetTransform());
}

GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // Phones differ in height far more than in width: keep the width fixed, unless the window
    // is wider than the layout (a desktop), where the height decides.
    canvas->SetMatchWidthOrHeight(0.0f);
    canvas->SetExpand(true);
    go->AddComponent<CanvasGroup>();
    return go;
}

GameObject* MakeScreenCanvas(const std::string& name, int sortOrder) {
    GameObject* go = MakeCanvas(name, sortOrder);
    go->AddComponent<CanvasFader>();
    go->AddComponent<ActiveMenu>();
    return go;
}

GameObject* MakeButton(const std::string& name, Transform& parent, const Place& place, Color color,
                       const std::string& label, float fontSize, Color labelColor,
                       std::function<void()> onClick) {
    // A corner radius of half the height rounds the ends fully: a button 120 high gets a radius of
    // 60.
    Image* image = MakeImage(name, parent, place, color, "", place.size.y * 0.5f);
    // MakeImage switches raycasts off, so without this the button would receive no taps. The label
    // keeps them off and lets taps through to this image.
    image->SetRaycastTarget(true);
    MakeText(name + "Label", image->GetTransform(),
             {{0.5f, 0.5f}, {0.0f, 0.0f}, place.size - Vector2(20.0f, 10.0f)}, label, fontSize, labelColor);
    auto* button = image->GetGameObject().AddComponent<Button>();
    button->OnClick.Bind(button, std::move(onClick));
    return &image->GetGameObject();
}

GameObject* MakeFill(const std::string& name, Transform& parent, bool safeArea) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(*go);
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means an exact fit.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    if (safeArea) {
        auto* fit = go->AddComponent<SafeArea>();
        // The aspect limit must be set before the first fit below, which reads it.
        fit->m_MaxAspect = kMaxAspect;
        fit->ApplySafeArea(Screen::SafeArea());
    }
    return go;
}

GameObject* MakeElement(const std::string& name, Transform& parent, const Place& place) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(*go);
    // Both anchors share one point, so the size delta is the element's real size and does not
    // follow the parent's.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return go;
}

Image* MakeImage(const std::string& name, Transform& parent, const Place& place, Color color,
                 const std::string& sprite, float cornerRadius) {
    auto* image = MakeElement(name, parent, place)->AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    image->SetCornerRadius(cornerRadius);
    image->SetRaycastTarget(false);
    return image;
}

Text* MakeText(const std::string& name, Transform& parent, const Place& place, const std::string& text,
               float fontSize, Color color, Text::Alignment alignment) {
    auto* label = MakeElement(name, parent, place)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

Text* MakeShadowedText(const std::string& name, Transform& parent, const Place& place,
                       const std::string& text, float fontSize, Color color) {
    // The shadow is the parent, so the text (a child) draws over it.
    const float drop = fontSize * 0.06f;
    Place shadowPlace = place;
    shadowPlace.position += Vector2(drop, -drop);
    Text* shadow = MakeText(name + "Shadow", parent, shadowPlace, text, fontSize, palette::Shadow);
    // Undoes the shadow's offset, so the text lands exactly on `place`: at font size 100 the
    // shadow sits 6 right and 6 down, and the text 6 left and 6 up from it. The two hold separate
    // strings, so changing the returned text leaves the shadow's words as they were.
    Place onTop{{0.5f, 0.5f}, {-drop, drop}, place.size, {0.5f, 0.5f}};
    return MakeText(name, shadow->GetTransform(), onTop, text, fontSize, color);
}

MeterParts MakeMeterBar(Transform& parent, const Place& place, Color trackColor, Color fillColor,
                        float cornerRadius) {
    Image* track = MakeImage("Track", parent, place, trackColor, "", cornerRadius);
    GameObject* fillArea = MakeFill("FillArea", track->GetTransform());
    // Takes 6 off each side; the parts inside use a radius smaller by the same 6, which keeps
    // their corners parallel to the track's.
    RectOf(*fillArea).SetSizeDelta({-12.0f, -12.0f});
    // Created before the fill so that it draws behind it. The default place is only temporary,
    // since the loop below stretches both parts.
    Image* trail = MakeImage("Trail", fillArea->GetTransform(), {}, palette::Cream, "", cornerRadius - 6.0f);
    Image* fill = MakeImage("Fill", fillArea->GetTransform(), {}, fillColor, "", cornerRadius - 6.0f);
    for (Image* part : {trail, fill}) {
        RectTransform* rect = part->GetRectTransform();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    auto* slider = track->GetGameObject().AddComponent<Slider>();
    slider->SetInteractable(false);
    // The slider is given only the fill; the trail is returned separately for the caller to drive.
    slider->SetFillRect(fill->GetRectTransform());
    return {track, trail, slider};
}

Transform& MakeCoinCounter(const std::string& name, Transform& safe) {
    Image* pill = MakeImage(name, safe, {{1.0f, 1.0f}, {-40.0f, -60.0f}, {300.0f, 104.0f}, {1.0f, 1.0f}},
                            palette::Cream, "", 52.0f);
    Image* icon = MakeImage("CoinIcon", pill->GetTransform(), {{0.0f, 0.5f}, {56.0f, 0.0f}, {84.0f, 84.0f}},
                            palette::Honey, "coin");
    // In the pill's 300 units the icon spans 14 to 98 and this label 102 to 272, so a wider icon
    // or label would make them overlap.
    Text* label = MakeText("CoinLabel", pill->GetTransform(),
                           {{1.0f, 0.5f}, {-28.0f, 0.0f}, {170.0f, 84.0f}, {1.0f, 0.5f}}, "0", 58.0f,
                           palette::Cocoa, Text::Alignment::Right);
    pill->GetGameObject().AddComponent<PlayerCoins>()->CoinLabel = label;
    return icon->GetTransform();
}

} // namespace pz::content::screens
