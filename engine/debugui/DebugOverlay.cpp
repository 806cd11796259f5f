#include "engine/debugui/DebugOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/debugui/ImGuiRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace pz {
namespace {
DebugOverlay* g_Current = nullptr;
bool g_Drawing = false; // DebugUI works only inside OnDraw
} // namespace

namespace detail {
bool DebugUIDrawing() {
    return g_Drawing;
}
} // namespace detail

Event<> DebugOverlay::OnDraw;
Event<bool> DebugOverlay::OnOpenChanged;

struct DebugOverlay::Impl {
    ImGuiContext* context = nullptr;
    ImGuiRenderer renderer;
    bool backend = false;
};

DebugOverlay::DebugOverlay(Window& window) : m_Impl(std::make_unique<Impl>()), m_Previous(g_Current) {
    IMGUI_CHECKVERSION();
    m_Impl->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // panels start where the code puts them; nothing is written to disk
    io.LogFilename = nullptr;
    // The atlas is built here, once; the renderer uploads it when it first draws.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    m_Impl->backend = ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeHandle()),
                                                   SDL_GL_GetCurrentContext());
    g_Current = this;
}

DebugOverlay::~DebugOverlay() {
    if (g_Current == this)
        g_Current = m_Previous;
    ImGui::SetCurrentContext(m_Impl->context);
    if (m_Impl->backend)
        ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Impl->context);
}

DebugOverlay* DebugOverlay::Current() {
    return g_Current;
}

void DebugOverlay::SetOpen(bool open) {
    if (open == m_Open)
        return;
    m_Open = open;
    m_Built = false;
    OnOpenChanged.Raise(open);
}

bool DebugOverlay::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent || !m_Impl->backend)
        return false;
    ImGui::SetCurrentContext(m_Impl->context);
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!m_Open)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEMOTION:
        return false; // the game keeps tracking the mouse, so a drag never loses its end
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
        // F1 must always reach the input layer, or the overlay could not be closed.
        return io.WantCaptureKeyboard && e.key.keysym.sym != SDLK_F1;
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DebugOverlay::BeginFrame() {
    if (Input::GetKeyDown(Key::F1))
        SetOpen(!m_Open);
    m_Built = false;
    if (!m_Open || !m_Impl->backend)
        return;
    ImGui::SetCurrentContext(m_Impl->context);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    g_Drawing = true;
    OnDraw.Raise();
    g_Drawing = false;
    ImGui::Render();
    m_Built = true;
}

void DebugOverlay::Draw(int width, int height) {
    if (!m_Open || !m_Built)
        return;
    ImGui::SetCurrentContext(m_Impl->context);
    if (const ImDrawData* data = ImGui::GetDrawData())
        m_Impl->renderer.Draw(*data, width, height);
}

} // namespace pz
