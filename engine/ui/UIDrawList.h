#pragma once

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
    Rect rect;                  // screen pixels (Text: the box the text is laid out in)
    Color color;                // already multiplied by inherited canvas-group alpha
    float fillAmount = 1.0f;    // Rect: 0..1 of the rect, filled from the left (horizontal fill)
    bool radialFill = false;    // Rect: fill clockwise from the top instead
    float cornerRadius = 0.0f;  // Rect: pixels
    std::string sprite;         // Rect: optional named procedural sprite ("circle", "star", ...)
    std::string text;           // Text: UTF-8
    float fontSize = 32.0f;     // Text: pixels
    Align align = Align::Center;
    bool worldSpace = false;    // Text: placed at worldPosition instead of rect
    Vector3 worldPosition{0, 0, 0};
    int sortOrder = 0;          // canvas sort order, for information
};

struct UIDrawList {
    std::vector<UIDrawCommand> commands;
    void Clear() { commands.clear(); }
};

} // namespace pz
