#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// The widgets a development panel draws with. Valid only while DebugOverlay::OnDraw is being
// raised (main thread, at the start of a frame of a window run); outside it every call does
// nothing and returns false. Positions are overlay pixels, origin top-left, y down.
class DebugUI {
public:
    // Whether a panel may draw now.
    static bool Active();

    // A movable panel placed at `initial` the first time; false when collapsed (skip the contents
    // but still call End).
    static bool Begin(const char* title, const Rect& initial);
    static void End();

    static void Text(std::string_view text);
    static void Text(std::string_view text, const Color& color);
    // True in the frame the button was clicked.
    static bool Button(const char* label);
    static void SameLine();
    static void Separator();
    // An integer field with -/+ steps; true when the value changed.
    static bool InputInt(const char* label, int& value);
    static bool Checkbox(const char* label, bool& value);

    // A scrolled region `height` pixels tall (0: the rest of the panel) that keeps following the
    // bottom while it is scrolled to the bottom; pair with EndScroll.
    static void BeginScroll(const char* id, float height);
    static void EndScroll();

    // Reserves `width` x `height` at the cursor and returns where it is.
    static Rect ReserveArea(float width, float height);
    // Filled triangles (x and y of each vertex; z is ignored), clipped to the panel.
    static void Triangles(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                          const Color& color);
    static void FillRect(const Rect& rect, const Color& color);
};

} // namespace pz
