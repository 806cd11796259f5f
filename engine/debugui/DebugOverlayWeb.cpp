// The browser build's development overlay: the same interface with nothing to draw, for the
// overlay's library (Dear ImGui) is not part of that build. F1 still opens and closes it, so a
// script that presses F1 sees the same game; panels are never asked to draw.
#include "engine/debugui/DebugOverlay.h"
#include "engine/debugui/DebugUI.h"
#include "engine/input/Input.h"

namespace pz {
namespace {
DebugOverlay* g_Current = nullptr;
} // namespace

Event<> DebugOverlay::OnDraw;
Event<bool> DebugOverlay::OnOpenChanged;

struct DebugOverlay::Impl {};

DebugOverlay::DebugOverlay(Window&) : m_Impl(std::make_unique<Impl>()), m_Previous(g_Current) {
    g_Current = this;
}

DebugOverlay::~DebugOverlay() {
    if (g_Current == this)
        g_Current = m_Previous;
}

DebugOverlay* DebugOverlay::Current() {
    return g_Current;
}

void DebugOverlay::SetOpen(bool open) {
    if (open == m_Open)
        return;
    m_Open = open;
    OnOpenChanged.Raise(open);
}

bool DebugOverlay::HandleSdlEvent(const void*) {
    return false;
}

void DebugOverlay::BeginFrame() {
    if (Input::GetKeyDown(Key::F1))
        SetOpen(!m_Open);
}

void DebugOverlay::Draw(int, int) {}

bool DebugUI::Active() {
    return false;
}
bool DebugUI::Begin(const char*, const Rect&) {
    return false;
}
void DebugUI::End() {}
void DebugUI::Text(std::string_view) {}
void DebugUI::Text(std::string_view, const Color&) {}
bool DebugUI::Button(const char*) {
    return false;
}
void DebugUI::SameLine() {}
void DebugUI::Separator() {}
bool DebugUI::InputInt(const char*, int&) {
    return false;
}
bool DebugUI::Checkbox(const char*, bool&) {
    return false;
}
void DebugUI::BeginScroll(const char*, float) {}
void DebugUI::EndScroll() {}
Rect DebugUI::ReserveArea(float, float) {
    return {};
}
void DebugUI::Triangles(const std::vector<Vector3>&, const std::vector<uint32_t>&, const Color&) {}
void DebugUI::FillRect(const Rect&, const Color&) {}

} // namespace pz
