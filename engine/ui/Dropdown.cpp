/*
 * Keeps a selected index within the options and builds the pop-up list from ordinary UI objects
 * each time it opens. SetValue goes through Set, which clamps, refreshes the caption and then
 * notifies. Show creates a blocker and one button per option, whose handlers call back into
 * SetValue and Hide. A set m_List is what counts as open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pz {
namespace {
// The cast is unchecked: go must have been created with a RectTransform.
RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.GetTransform());
}

void Stretch(RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}
} // namespace

// With 3 options, 5 becomes 2 and -1 becomes 0. The 0 for an empty list is no valid index, so
// RefreshShownValue checks the size.
int Dropdown::Clamp(int value) const {
    if (m_Options.empty())
        return 0;
    return std::clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    const int v = Clamp(value);
    // Compared after clamping: with 3 options and value 2, asking for 7 raises no event.
    const bool changed = v != m_Value;
    m_Value = v;
    RefreshShownValue();
    if (changed && notify)
        OnValueChanged.Invoke(v);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}
void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    m_Options = std::move(options);
    // A shorter list can move the value without raising OnValueChanged.
    m_Value = Clamp(m_Value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    // Appending keeps the current index valid, so nothing is clamped.
    for (const std::string& t : texts)
        m_Options.push_back(OptionData{t, ""});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_Options.clear();
    m_Value = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
    m_CaptionText = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = m_CaptionText.Get())
        caption->SetText(m_Value < static_cast<int>(m_Options.size()) ? m_Options[m_Value].Text : "");
}

bool Dropdown::OnTap() {
    if (IsExpanded())
        Hide();
    else
        Show();
    return true;
}

void Dropdown::Show() {
    if (IsExpanded())
        return;
    auto* rt = RectTransform::Of(&GetTransform());
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    RectTransform* canvasRect = canvas ? canvas->GetRectTransform() : nullptr;
    if (!canvasRect) {
        Log::Warning("Dropdown '" + GetGameObject().Name() + "' is not under a canvas; its list cannot open");
        return;
    }

    // Under the root canvas and last, so nothing in the canvas covers the list.
    GameObject* blocker = GameObject::CreateWith<RectTransform>(BlockerName, canvasRect);
    Stretch(RectOf(*blocker));
    // Invisible, but still a raycast target by default, so it catches taps outside the list.
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    blocker->AddComponent<Button>()->OnClick.Bind(this, [this] { Hide(); });
    m_Blocker = blocker;

    // Converted to canvas-local coordinates because the list becomes a child of the canvas.
    const auto corners = rt->GetWorldCorners();
    const Vector3 bottomLeft = canvasRect->InverseTransformPoint(corners[0]);
    const Vector3 topLeft = canvasRect->InverseTransformPoint(corners[1]);
    const Vector3 bottomRight = canvasRect->InverseTransformPoint(corners[3]);
    const float width = bottomRight.x - bottomLeft.x;
    // Four rows of 60 need 240; with the control's bottom at -400 and the canvas's at -540, -640
    // is too low and the list opens above.
    const float height = m_ItemHeight * static_cast<float>(m_Options.size());
    // Below the control, unless that runs off the canvas: then above it.
    const bool below = bottomLeft.y - height >= canvasRect->GetRect().y;

    GameObject* list = GameObject::CreateWith<RectTransform>(ListName, canvasRect);
    RectTransform& listRect = RectOf(*list);
    // The pivot is the list corner that touches the control.
    listRect.SetPivot(below ? Vector2(0, 1) : Vector2(0, 0));
    listRect.SetSizeDelta({width, height});
    listRect.SetLocalPosition(below ? bottomLeft : topLeft);
    list->AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
    m_List = list;

    for (size_t i = 0; i < m_Options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* item = GameObject::CreateWith<RectTransform>(
            "Item " + std::to_string(i) + ": " + m_Options[i].Text, &listRect);
        RectTransform& itemRect = RectOf(*item);
        // Rows span the list's width and hang from its top edge; at height 60, row 2 sits at -120.
        itemRect.SetAnchors({0, 1}, {1, 1});
        itemRect.SetPivot({0.5f, 1});
        itemRect.SetSizeDelta({0, m_ItemHeight});
        itemRect.SetAnchoredPosition({0, -m_ItemHeight * static_cast<float>(i)});
        auto* background = item->AddComponent<Image>();
        background->SetColor(index == m_Value ? Color(0.8f, 0.88f, 1, 1) : Color(1, 1, 1, 1));
        background->SetSprite(m_Options[i].Sprite);
        item->AddComponent<Button>()->OnClick.Bind(this, [this, index] {
            SetValue(index);
            Hide();
        });

        GameObject* label = GameObject::CreateWith<RectTransform>("Item Label", &itemRect);
        Stretch(RectOf(*label));
        auto* text = label->AddComponent<Text>();
        text->SetText(m_Options[i].Text);
        text->SetFontSize(m_ItemHeight * 0.5f);
        text->SetColor({0.1f, 0.1f, 0.1f, 1});
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&m_List, &m_Blocker}) {
        if (GameObject* go = part->Get(); go && !go->IsDestroying()) {
            go->SetActive(false);
            Destroy(go);
        }
        // Reset at once, so IsExpanded is false before the object is actually destroyed.
        part->Reset();
    }
}

void Dropdown::OnDisable() {
    // The list sits under the canvas, not under this control, so disabling the control would not
    // take it along.
    Hide();
}

} // namespace pz
