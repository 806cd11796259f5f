/*
 * Answers each query by walking the canvas trees afresh; between calls the code keeps only the
 * text measure and the projection. Collect flattens one root canvas into its visible graphics in
 * draw order, each with its resolved group state. BuildDrawList reads that list forwards and turns
 * it into commands, while RaycastAll reads it backwards so that what is drawn last is hit first.
 * Click works by name instead: Find locates the element and WhyNotClickable vets it, with no
 * screen point involved.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace pz {
namespace {

UI::TextMeasure s_Measure;
UI::WorldToScreen s_Project;

// Counts lines and the longest line in code points. "ab\ncde" at size 10 has 2 lines and a longest
// of 3, giving 16.5 x 20; an empty text still counts as one line of zero width.
Vector2 DefaultMeasure(const std::string& text, float fontSize) {
    size_t lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            ++current; // count code points, not UTF-8 continuation bytes
        }
    }
    // The last line has no "\n" after it, so it is compared here.
    longest = std::max(longest, current);
    return {0.55f * fontSize * static_cast<float>(longest), fontSize * static_cast<float>(lines)};
}

// A graphic as the UI sees it this frame, in draw order.
struct Visible {
    Graphic* graphic;
    // The root canvas the walk started from, even for graphics below a nested canvas, so commands
    // and hits carry the root's sort order.
    Canvas* canvas;
    CanvasGroup::State state;
};

void Walk(GameObject& go, Canvas* canvas, const CanvasGroup::State& inherited, std::vector<Visible>& out) {
    if (!go.ActiveSelf() || go.IsDestroying())
        return;
    // Only nested canvases are tested here, and a disabled one hides its whole subtree. The
    // starting canvas is passed over.
    if (&go != &canvas->GetGameObject())
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->Enabled())
            return;
    CanvasGroup::State own;
    const bool inherits = CanvasGroup::Accumulate(go, own);
    CanvasGroup::State state = own;
    // When Accumulate returns false, the object's own state stands alone and nothing from above
    // applies. Otherwise alphas multiply (0.5 under 0.5 gives 0.25) and either flag, once false,
    // stays false further down.
    if (inherits) {
        state.alpha *= inherited.alpha;
        state.interactable = state.interactable && inherited.interactable;
        state.blocksRaycasts = state.blocksRaycasts && inherited.blocksRaycasts;
    }
    // The emitters and RaycastAll use a graphic's rectangle without a null check, so they rely on
    // this filter. An object without a rectangle adds no graphics, but its children are still
    // walked.
    if (RectTransform::Of(&go.GetTransform()))
        for (const auto& c : go.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && !g->IsDestroying())
                out.push_back(Visible{g, canvas, state});
    // Children follow their parent's own graphics, so they draw over it, and later siblings draw
    // over earlier ones.
    for (Transform* child : go.GetTransform().Children())
        Walk(child->GetGameObject(), canvas, state, out);
}

std::vector<Visible> Collect(Canvas* canvas) {
    std::vector<Visible> out;
    GameObject& root = canvas->GetGameObject();
    const Transform* parent = root.GetTransform().Parent();
    // The walk begins at the canvas, so groups on objects above it have to be resolved up front.
    const CanvasGroup::State above =
        parent ? CanvasGroup::Resolve(parent->GetGameObject()) : CanvasGroup::State{};
    Walk(root, canvas, above, out);
    return out;
}

// Twice the signed area of triangle a, b, p: positive when p lies left of the line from a to b,
// zero when it lies on it.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool InsideQuad(const std::array<Vector2, 4>& q, const Vector2& p) {
    // Twice the quad's signed area, from two triangles. A quad collapsed to a point gives zero for
    // every edge test below and would otherwise contain every point.
    const float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    if (area == 0)
        return false;
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        anyPositive |= c > 0;
        anyNegative |= c < 0;
    }
    // Inside means no two edges disagree on the side. This holds for either winding, so mirrored
    // quads work, and a point on an edge counts as inside.
    return !(anyPositive && anyNegative);
}

Rect Bounds(const std::array<Vector2, 4>& q) {
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const Vector2& v : q) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

UIDrawCommand::Align ToDrawAlign(Text::Alignment a) {
    switch (a) {
    case Text::Alignment::Left:
        return UIDrawCommand::Align::Left;
    case Text::Alignment::Right:
        return UIDrawCommand::Align::Right;
    default:
        return UIDrawCommand::Align::Center;
    }
}

void EmitImage(const Image& image, const Visible& v, UIDrawList& list) {
    std::array<Vector2, 4> corners;
    if (!image.GetRectTransform()->GetScreenCorners(corners))
        return;
    UIDrawCommand cmd;
    cmd.kind = UIDrawCommand::Kind::Rect;
    cmd.rect = Bounds(corners);
    cmd.color = image.GetColor();
    cmd.color.a *= v.state.alpha;
    cmd.fillAmount = image.FillAmount();
    cmd.radialFill = image.GetFillMethod() == Image::FillMethod::Radial360;
    // Canvas units to pixels, as the rectangle itself was scaled.
    const float localWidth = image.GetRectTransform()->GetRect().width;
    // A rect 200 units wide that covers 400 pixels doubles a radius of 10 to 20. A zero width
    // keeps the radius as it is and avoids dividing by zero.
    cmd.cornerRadius = image.CornerRadius() * (localWidth > 0 ? cmd.rect.width / localWidth : 1.0f);
    cmd.sprite = image.Sprite();
    cmd.sortOrder = v.canvas->SortOrder();
    list.commands.push_back(std::move(cmd));
}

void EmitText(const Text& text, const Visible& v, UIDrawList& list) {
    if (text.GetText().empty())
        return;
    const RectTransform* rt = text.GetRectTransform();
    UIDrawCommand cmd;
    cmd.kind = UIDrawCommand::Kind::Text;
    cmd.text = text.GetText();
    cmd.color = text.GetColor();
    cmd.color.a *= v.state.alpha;
    cmd.align = ToDrawAlign(text.GetAlignment());
    cmd.sortOrder = v.canvas->SortOrder();
    // A mirrored scale is negative, hence the absolute value.
    const float worldHeight = text.FittedFontSize() * std::abs(rt->LossyScale().y);
    std::array<Vector2, 4> corners;
    const bool onScreen = rt->GetScreenCorners(corners);
    if (onScreen)
        cmd.rect = Bounds(corners);
    // World-space text is emitted even when its corners could not be projected, with rect left at
    // its default; screen-space text is dropped in that case.
    if (v.canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace) {
        const auto w = rt->GetWorldCorners();
        cmd.worldSpace = true;
        cmd.worldPosition = (w[0] + w[2]) * 0.5f;
        // Pixel size from the projected height of one line; canvas units without a projection.
        Vector2 a, b;
        // Both the centre and the point one line height above it must project; a and b are read
        // only then. Points at (100, 50) and (100, 74) give 24 pixels.
        cmd.fontSize = UI::ProjectToScreen(cmd.worldPosition, a) &&
                               UI::ProjectToScreen(cmd.worldPosition + rt->Up() * worldHeight, b)
                           ? glm::length(b - a)
                           : text.FittedFontSize();
    } else {
        if (!onScreen)
            return;
        cmd.fontSize = worldHeight;
    }
    list.commands.push_back(std::move(cmd));
}

// Compares from the last part upwards: for "A/B" the object must be named B and its parent A.
// Ancestors above A are not looked at, and running out of parents is a mismatch.
bool MatchesPath(const GameObject& go, const std::vector<std::string_view>& parts) {
    const Transform* t = &go.GetTransform();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->GetGameObject().Name() != *it)
            return false;
        t = t->Parent();
    }
    return true;
}

// Depth first, testing an object before its children. An object that is skipped takes its whole
// subtree with it.
GameObject* FindIn(GameObject& go, const std::vector<std::string_view>& parts, bool includeInactive) {
    if (go.IsDestroying() || (!includeInactive && !go.ActiveSelf()))
        return nullptr;
    if (MatchesPath(go, parts))
        return &go;
    for (Transform* child : go.GetTransform().Children())
        if (GameObject* found = FindIn(child->GetGameObject(), parts, includeInactive))
            return found;
    return nullptr;
}

} // namespace

void UI::SetTextMeasure(TextMeasure measure) {
    s_Measure = std::move(measure);
}

Vector2 UI::MeasureText(const std::string& text, float fontSize) {
    return s_Measure ? s_Measure(text, fontSize) : DefaultMeasure(text, fontSize);
}

void UI::SetWorldToScreen(WorldToScreen projection) {
    s_Project = std::move(projection);
}

bool UI::ProjectToScreen(const Vector3& world, Vector2& screen) {
    // Without a projection this returns false and leaves `screen` untouched.
    return s_Project && s_Project(world, screen);
}

void UI::UpdateLayout() {
    for (Canvas* canvas : Canvas::RootCanvases()) {
        canvas->ApplyScreen();
        // Every rectangle, inactive ones too, so positions read through plain transforms agree.
        std::vector<Transform*> stack{&canvas->GetTransform()};
        // A transform is synced before its children are pushed, so a parent's rectangle is up to
        // date before theirs are computed.
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (auto* rt = RectTransform::Of(t))
                rt->SyncLayout();
            for (Transform* child : t->Children())
                stack.push_back(child);
        }
    }
}

void UI::BuildDrawList(UIDrawList& list) {
    list.Clear();
    // No full layout here: every rectangle read below brings its own chain up to date.
    for (Canvas* canvas : Canvas::RootCanvases()) {
        for (const Visible& v : Collect(canvas)) {
            // Transparency matters only for drawing: RaycastAll does not look at alpha, so a fully
            // faded graphic can still take rays unless its group stops them.
            if (v.state.alpha <= 0)
                continue;
            if (auto* image = dynamic_cast<Image*>(v.graphic))
                EmitImage(*image, v, list);
            else if (auto* text = dynamic_cast<Text*>(v.graphic))
                EmitText(*text, v, list);
        }
    }
}

std::vector<UIRaycastHit> UI::RaycastAll(const Vector2& screenPoint) {
    std::vector<UIRaycastHit> hits;
    auto canvases = Canvas::RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto visible = Collect(*c);
        for (auto v = visible.rbegin(); v != visible.rend(); ++v) {
            if (!v->graphic->RaycastTarget() || !v->state.blocksRaycasts)
                continue;
            std::array<Vector2, 4> corners;
            // Tests the actual quad, not its bounding box, so the empty corners around a rotated
            // graphic do not count as hits.
            if (!v->graphic->GetRectTransform()->GetScreenCorners(corners) ||
                !InsideQuad(corners, screenPoint))
                continue;
            hits.push_back(UIRaycastHit{v->graphic, &v->graphic->GetGameObject(), *c, (*c)->SortOrder()});
        }
    }
    return hits;
}

Graphic* UI::Raycast(const Vector2& screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().graphic;
}

Selectable* UI::FindSelectableAt(const Vector2& screenPoint) {
    Graphic* top = Raycast(screenPoint);
    // The hit is often a child of the control, such as its label, hence the search upwards. If
    // nothing is found there, controls lying beneath the hit are not tried.
    return top ? top->GetComponentInParent<Selectable>() : nullptr;
}

Selectable* UI::FindInteractableAt(const Vector2& screenPoint) {
    Selectable* s = FindSelectableAt(screenPoint);
    return s && s->IsInteractable() ? s : nullptr;
}

GameObject* UI::Find(std::string_view path, bool includeInactive) {
    std::vector<std::string_view> parts;
    // The parts are views into `path`. "A/B" gives "A" and "B"; because of the <=, a trailing
    // slash adds an empty last part, which matches only an object with an empty name.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (path.empty())
        return nullptr;
    if (includeInactive) {
        for (GameObject* go : GameObject::AllObjects())
            if (!go->IsDestroying() && RectTransform::Of(&go->GetTransform()) && MatchesPath(*go, parts))
                return go;
        return nullptr;
    }
    // Canvases are searched last to first, so if two contain the name, the one drawn later wins.
    // Within a canvas the first match in draw order is returned.
    auto canvases = Canvas::RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (GameObject* found = FindIn((*c)->GetGameObject(), parts, false))
            return found;
    return nullptr;
}

std::string UI::WhyNotClickable(const std::string& elementName) {
    GameObject* go = Find(elementName);
    if (!go)
        return "no active element named '" + elementName + "'";
    Selectable* control = go->GetComponentInParent<Selectable>();
    if (!control)
        return "'" + elementName + "' is not a control";
    // Consults only the canvas groups on and above the element; other graphics covering it and its
    // RaycastTarget flag play no part.
    if (!CanvasGroup::Resolve(*go).blocksRaycasts)
        return "'" + elementName + "' does not receive pointer rays";
    if (!control->IsInteractable())
        return "'" + elementName + "' is not interactable";
    return {};
}

bool UI::Click(const std::string& elementName) {
    if (const std::string why = WhyNotClickable(elementName); !why.empty()) {
        Log::Warning("UI.Click: " + why);
        return false;
    }
    // An empty reason means the same lookup has just found both the object and its control, so
    // neither is checked for null. Keep the Find arguments here the same as in WhyNotClickable.
    return Find(elementName)->GetComponentInParent<Selectable>()->Click();
}

void UI::Reset() {
    s_Measure = nullptr;
    s_Project = nullptr;
}

} // namespace pz
