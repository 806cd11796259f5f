/*
 * Keeps one process-wide screen size and safe area, with sizes below one pixel raised to 1.
 */
#include "engine/core/Screen.h"

namespace pz {
namespace {
int g_Width = 720;
int g_Height = 1280;
Rect g_SafeArea{};
} // namespace

int Screen::Width() {
    return g_Width;
}
int Screen::Height() {
    return g_Height;
}
Rect Screen::SafeArea() {
    // Worked out on reading, so an empty area follows later size changes.
    if (g_SafeArea.width <= 0 || g_SafeArea.height <= 0)
        return Rect{0, 0, static_cast<float>(g_Width), static_cast<float>(g_Height)};
    return g_SafeArea;
}
void Screen::SetSize(int width, int height) {
    g_Width = width > 0 ? width : 1;
    g_Height = height > 0 ? height : 1;
}
void Screen::SetSafeArea(const Rect& area) {
    g_SafeArea = area;
}

} // namespace pz
