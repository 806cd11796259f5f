#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace pz {
class GameObject;
class Image;
class RectTransform;
class Slider;
class Transform;
} // namespace pz

// Building blocks shared by the screen scenes: one warm palette, portrait canvases and
// anchored elements. Decorations never take pointer rays, so they never swallow the paw's drag.
namespace pz::content::screens {

namespace palette {
inline constexpr Color Cream{1.00f, 0.96f, 0.88f};
inline constexpr Color Cocoa{0.33f, 0.20f, 0.12f};
inline constexpr Color CocoaGlass{0.30f, 0.18f, 0.10f, 0.55f};
inline constexpr Color Tangerine{0.98f, 0.55f, 0.20f};
inline constexpr Color Honey{1.00f, 0.80f, 0.24f};
inline constexpr Color Coral{0.93f, 0.38f, 0.31f};
inline constexpr Color Mint{0.45f, 0.78f, 0.52f};
inline constexpr Color Shadow{0.12f, 0.07f, 0.04f, 0.45f};
inline constexpr Color Backdrop{0.10f, 0.06f, 0.04f, 0.60f};
inline constexpr Color UnlitStar{0.56f, 0.43f, 0.32f, 1.0f};
} // namespace palette

// Where an element sits: on one anchor point of its parent, `position` away from it, with its
// pivot at `pivot`.
struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
};

// The widest shape the UI takes: a wider window shows it in a centred portrait column.
inline constexpr float kMaxAspect = 9.0f / 16.0f;

RectTransform& RectOf(GameObject& go);
// A portrait screen-space canvas (1080 x 1920, expanding so that all of it fits any window) with
// a canvas group.
GameObject* MakeCanvas(const std::string& name, int sortOrder);
// A screen's canvas: the same, fading in and out with the screen (CanvasFader) and registered as
// the menu in front (ActiveMenu).
GameObject* MakeScreenCanvas(const std::string& name, int sortOrder);
// A rounded button with a centred label; taps run `onClick`.
GameObject* MakeButton(const std::string& name, Transform& parent, const Place& place, Color color,
                       const std::string& label, float fontSize, Color labelColor,
                       std::function<void()> onClick);
// A child of `parent` filling it, fitted to the screen's safe area when `safeArea`.
GameObject* MakeFill(const std::string& name, Transform& parent, bool safeArea = false);
GameObject* MakeElement(const std::string& name, Transform& parent, const Place& place);
// A coloured (optionally rounded, optionally sprite) image that lets pointer rays through.
Image* MakeImage(const std::string& name, Transform& parent, const Place& place, Color color,
                 const std::string& sprite = "", float cornerRadius = 0.0f);
Text* MakeText(const std::string& name, Transform& parent, const Place& place, const std::string& text,
               float fontSize, Color color, Text::Alignment alignment = Text::Alignment::Center);
// A display-only bar for a meter with a trailing bar: a rounded track, and inside it (inset by 6)
// the trail behind the fill, both stretched to the slider's fill area.
struct MeterParts {
    Image* track;
    Image* trail;
    Slider* slider;
};
MeterParts MakeMeterBar(Transform& parent, const Place& place, Color trackColor, Color fillColor,
                        float cornerRadius);
// The player's coin balance in the screen's top-right corner: a cream pill with the coin and the
// count (PlayerCoins keeps it current). Returns the coin icon, where flying coins land.
Transform& MakeCoinCounter(const std::string& name, Transform& safe);
// A text over a soft drop shadow, for titles drawn straight over the room.
Text* MakeShadowedText(const std::string& name, Transform& parent, const Place& place,
                       const std::string& text, float fontSize, Color color);

} // namespace pz::content::screens
