#include "content/screens/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SafeArea.h"

namespace pz::content::screens {

RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.GetTransform());
}

GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // Phones differ in height far more than in width: keep the width fixed.
    canvas->SetMatchWidthOrHeight(0.0f);
    go->AddComponent<CanvasGroup>();
    return go;
}

GameObject* MakeFill(const std::string& name, Transform& parent, bool safeArea) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(*go);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    if (safeArea)
        go->AddComponent<SafeArea>();
    return go;
}

GameObject* MakeElement(const std::string& name, Transform& parent, const Place& place) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(*go);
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
    Place onTop{{0.5f, 0.5f}, {-drop, drop}, place.size, {0.5f, 0.5f}};
    return MakeText(name, shadow->GetTransform(), onTop, text, fontSize, color);
}

} // namespace pz::content::screens
