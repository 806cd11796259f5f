/*
 * Forwards panel drawing calls to Dear ImGui, but only while the overlay is raising its draw
 * event. Each call checks that state through Active first, so outside it no ImGui function is
 * reached and queries return false or an empty rectangle. Begin and End, like BeginScroll and
 * EndScroll, must pair up within one draw, since ImGui keeps a stack of open windows.
 */
#include "engine/debugui/DebugUI.h"

#include <imgui.h>

namespace pz {
namespace detail {
bool DebugUIDrawing(); // DebugOverlay.cpp
} // namespace detail

namespace {
ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
} // namespace

bool DebugUI::Active() {
    return detail::DebugUIDrawing();
}

bool DebugUI::Begin(const char* title, const Rect& initial) {
    if (!Active())
        return false;
    // FirstUseEver applies the placement once, so later frames keep where the user moved or
    // resized the panel.
    ImGui::SetNextWindowPos(ImVec2(initial.x, initial.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(initial.width, initial.height), ImGuiCond_FirstUseEver);
    return ImGui::Begin(title);
}

void DebugUI::End() {
    if (Active())
        ImGui::End();
}

void DebugUI::Text(std::string_view text) {
    if (Active())
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void DebugUI::Text(std::string_view text, const Color& color) {
    if (!Active())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    // Undoes the push at once, so the colour does not leak into later widgets.
    ImGui::PopStyleColor();
}

bool DebugUI::Button(const char* label) {
    return Active() && ImGui::Button(label);
}

void DebugUI::SameLine() {
    if (Active())
        ImGui::SameLine();
}

void DebugUI::Separator() {
    if (Active())
        ImGui::Separator();
}

bool DebugUI::InputInt(const char* label, int& value) {
    return Active() && ImGui::InputInt(label, &value);
}

bool DebugUI::Checkbox(const char* label, bool& value) {
    return Active() && ImGui::Checkbox(label, &value);
}

void DebugUI::BeginScroll(const char* id, float height) {
    if (Active())
        ImGui::BeginChild(id, ImVec2(0, height), true, ImGuiWindowFlags_HorizontalScrollbar);
}

void DebugUI::EndScroll() {
    if (!Active())
        return;
    // Follow new lines only while the reader has not scrolled up to read older ones.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    // Comes after the scroll calls, which act on the window that is current, here the child
    // region.
    ImGui::EndChild();
}

Rect DebugUI::ReserveArea(float width, float height) {
    if (!Active())
        return {};
    // Read before Dummy, which advances the cursor past the reserved area.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (width <= 0)
        width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, height));
    return {origin.x, origin.y, width, height};
}

void DebugUI::Triangles(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                        const Color& color) {
    if (!Active())
        return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 c = ToImColor(color);
    // Three indices make a triangle and leftovers are dropped: 7 indices draw at most two.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], d = indices[i + 2];
        // One index out of range skips its whole triangle; the rest still draw.
        if (a >= vertices.size() || b >= vertices.size() || d >= vertices.size())
            continue;
        list->AddTriangleFilled(ImVec2(vertices[a].x, vertices[a].y), ImVec2(vertices[b].x, vertices[b].y),
                                ImVec2(vertices[d].x, vertices[d].y), c);
    }
}

// Coordinates are absolute screen positions, as ReserveArea returns them, not offsets within the
// panel.
void DebugUI::FillRect(const Rect& rect, const Color& color) {
    if (Active())
        ImGui::GetWindowDrawList()->AddRectFilled(
            ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height), ToImColor(color));
}

} // namespace pz
