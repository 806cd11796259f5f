#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// What the UI tree asks the renderer to draw in one frame, back to front. Screen-space entries
// are in pixels with the origin at the bottom-left; world-space text carries a world position
// that the renderer projects through the main camera. The UI fills it headless too; only the
// renderer reads it.
struct UIDrawCommand {
    enum class Kind { Rect, Text };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Rect;
    Rect rect;                 // screen pixels (Text: the box the text is laid out in)
    Color color;               // already multiplied by inherited canvas-group alpha
    float fillAmount = 1.0f;   // Rect: 0..1 of the rect, filled from the left (horizontal fill)
    bool radialFill = false;   // Rect: fill clockwise from the top instead
    float cornerRadius = 0.0f; // Rect: pixels
    std::string sprite;        // Rect: optional named procedural sprite ("circle", "star", ...)
    std::string text;          // Text: UTF-8
    float fontSize = 32.0f;    // Text: pixels
    Align align = Align::Center;
    bool worldSpace = false; // Text: placed at worldPosition instead of rect
    Vector3 worldPosition{0, 0, 0};
    int sortOrder = 0; // canvas sort order, for information
};

struct UIDrawList {
    static constexpr size_t kNoCover = static_cast<size_t>(-1);

    std::vector<UIDrawCommand> commands;
    void Clear() { commands.clear(); }

    // The last command that hides everything drawn before it on a width x height screen (the 3D
    // scene and the commands before it): an opaque plain rect over the whole screen whose rounded
    // corners, if any, lie off it. kNoCover when there is none.
    size_t LastCover(float width, float height) const {
        for (size_t i = commands.size(); i-- > 0;) {
            const UIDrawCommand& c = commands[i];
            const float r = c.cornerRadius > 0.0f ? c.cornerRadius : 0.0f;
            if (c.kind == UIDrawCommand::Kind::Rect && c.sprite.empty() && !c.radialFill &&
                c.fillAmount >= 1.0f && c.color.a >= 1.0f && c.rect.x <= -r && c.rect.y <= -r &&
                c.rect.x + c.rect.width >= width + r && c.rect.y + c.rect.height >= height + r)
                return i;
        }
        return kNoCover;
    }
};

} // namespace pz
