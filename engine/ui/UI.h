#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

class Canvas;
class GameObject;
class Graphic;
class Selectable;
struct UIDrawList;

// One graphic under a screen point.
struct UIRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    int sortOrder = 0;
};

// The UI tree's services: layout, drawing, graphic raycasts, lookup by name and scripted taps.
// Everything works headless. Main thread only.
class UI {
public:
    // Width and height of a text at a font size, in the same units as the font size.
    using TextMeasure = std::function<Vector2(const std::string& text, float fontSize)>;
    // World point to screen pixels (origin bottom-left); false when it cannot be seen.
    using WorldToScreen = std::function<bool(const Vector3& world, Vector2& screen)>;

    // Replaces the text measure; null restores the default (0.55 x font size per character,
    // one font size per line).
    static void SetTextMeasure(TextMeasure measure);
    static Vector2 MeasureText(const std::string& text, float fontSize);
    // Sets the camera projection used for world-space canvases; null removes it (such canvases
    // are then neither drawn as rectangles nor hit by rays).
    static void SetWorldToScreen(WorldToScreen projection);
    static bool ProjectToScreen(const Vector3& world, Vector2& screen);

    // Sizes screen-space canvases for the current screen and brings every rectangle up to date.
    // Reads through RectTransform (and raycasts and the draw list) need no call first: they
    // bring their own chain up to date.
    static void UpdateLayout();
    // Clears `list` and fills it back to front with what the enabled canvases show.
    static void BuildDrawList(UIDrawList& list);

    // Every raycast-target graphic under the point, topmost first. Skips inactive objects,
    // disabled graphics and canvases, and subtrees whose canvas groups do not block rays.
    static std::vector<UIRaycastHit> RaycastAll(const Vector2& screenPoint);
    // The topmost hit, or null.
    static Graphic* Raycast(const Vector2& screenPoint);
    // The control a tap at the point would operate: the control on or above the topmost hit, if
    // it is interactable; null when nothing is hit or the hit is blocked or inert.
    static Selectable* FindInteractableAt(const Vector2& screenPoint);
    // The control on or above the topmost hit, interactable or not (what a press captures).
    static Selectable* FindSelectableAt(const Vector2& screenPoint);

    // First object under a root canvas, in draw order, named `path`: a plain name matches at
    // any depth, "A/B/C" matches C whose parent is B whose parent is A. Inactive objects and
    // their subtrees are skipped; with includeInactive, any UI object of the loaded scenes
    // matches, active or not, in creation order.
    static GameObject* Find(std::string_view path, bool includeInactive = false);
    // Taps the named control (see Find): it must be active, interactable and reachable by
    // pointer rays. Logs a warning and returns false when it is missing or cannot be tapped.
    static bool Click(const std::string& elementName);
    // Why Click would refuse the element (quietly); empty when it can be tapped now.
    static std::string WhyNotClickable(const std::string& elementName);

    // Restores the default text measure and removes the projection (between tests).
    static void Reset();
};

} // namespace pz
