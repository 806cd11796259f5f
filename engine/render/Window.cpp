/*
 * Owns an SDL window with its OpenGL context, desktop 3.3 core or ES 3.0, and keeps Screen's size
 * in step with it. Open creates both and numbers the context; PollEvents handles closing and
 * resizing, then passes each event to the handler if one is set. Size changes go through
 * UpdateSize, which Open, PollEvents and PinScreenSize call, and which in browser builds refreshes
 * the safe area too.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/Gl.h"
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page measures the notch's insets over the canvas in CSS pixels (Module.pzSafeInsets: top,
// right, bottom, left); the screen's safe area is the rest, in the screen's pixels.
EM_JS(double, pz_PageSafeInset, (int side), {
    var insets = Module['pzSafeInsets'];
    return insets && insets[side] > 0 ? insets[side] : 0;
});
EM_JS(double, pz_CanvasCssWidth, (), { return Module['canvas'] ? Module['canvas'].clientWidth : 0; });

namespace {
void UpdateSafeAreaFromPage() {
    const double css = pz_CanvasCssWidth();
    // Screen pixels per CSS pixel: a 1200-pixel screen on a canvas 400 CSS pixels wide gives 3, so
    // an inset of 40 becomes 120. Without a canvas width the scale is 0 and all insets vanish.
    const float scale = css > 0 ? static_cast<float>(pz::Screen::Width() / css) : 0.0f;
    const float top = static_cast<float>(pz_PageSafeInset(0)) * scale;
    const float right = static_cast<float>(pz_PageSafeInset(1)) * scale;
    const float bottom = static_cast<float>(pz_PageSafeInset(2)) * scale;
    const float left = static_cast<float>(pz_PageSafeInset(3)) * scale;
    const float w = static_cast<float>(pz::Screen::Width()), h = static_cast<float>(pz::Screen::Height());
    // Without insets, or with insets that would leave no area, an empty rect is passed. Otherwise
    // the rect starts at the bottom left, so the bottom inset is its y.
    if (top + right + bottom + left <= 0.0f || left + right >= w || top + bottom >= h)
        pz::Screen::SetSafeArea({});
    else
        pz::Screen::SetSafeArea({left, bottom, w - left - right, h - top - bottom});
}
} // namespace
#endif

namespace pz {
namespace {
// Numbers start at 1, so 0 can mean no context, and they are not reused: a new context differs
// from a deleted one even if its address is the same.
uint64_t g_NextContextId = 1;
uint64_t g_CurrentContextId = 0;

SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "?";
}

bool Fail(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    return false;
}
} // namespace

bool Window::HasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    // A driver named explicitly counts as a display, since SDL also has drivers that need no
    // display server, such as "dummy". Variables that are set but empty count as unset.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
#endif
}

uint64_t Window::CurrentContextId() {
    return g_CurrentContextId;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error,
                                     bool hidden) {
    // Video and the GL library stay loaded until exit once started: unloading the driver with the
    // last window loses the driver's own allocations and makes the next window reload it.
    static bool s_GlLoaded = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("No display for a window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL counts loads of the GL library, so this extra one keeps it loaded when the last window
    // goes.
    if (!s_GlLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Fail(error, std::string("No OpenGL library: ") + SDL_GetError());
            return nullptr;
        }
        s_GlLoaded = true;
    }
    // From here on an early return destroys the partly built Window, whose destructor skips the
    // handles that were not created.
    std::unique_ptr<Window> window(new Window());
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed the drawable can have more pixels than the window's nominal size,
    // which is why UpdateSize asks for the drawable's.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Each side falls back by itself: 800 by 0 opens as 800 by 960.
    window->m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width > 0 ? width : 540, height > 0 ? height : 960, flags);
    if (!window->m_Window) {
        Fail(error, std::string("Could not create a window: ") + SDL_GetError());
        return nullptr;
    }
    window->m_Context = SDL_GL_CreateContext(AsSdl(window->m_Window));
    if (!window->m_Context) {
        Fail(error, gl::kEs ? std::string("This browser cannot draw the game: it offers no WebGL 2 (") +
                                  SDL_GetError() + ")"
                            : std::string("Could not create an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(AsSdl(window->m_Window), window->m_Context);
#if !defined(__EMSCRIPTEN__)
    // epoxy gives the version as 10 * major + minor, so 3.3 is 33. It asks the current context, so
    // the context is made current first.
    if (epoxy_gl_version() < 33) {
        Fail(error, "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")");
        return nullptr;
    }
#endif
    // Numbered only after the checks have passed, so a failed Open uses up no number and leaves
    // the current id as it was.
    g_CurrentContextId = g_NextContextId++;
    window->m_ContextId = g_CurrentContextId;
    window->UpdateSize();
    Log::Info("Window: OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER));
    return window;
}

Window::~Window() {
    // Closing an older window leaves the id of a newer one in place.
    if (m_ContextId != 0 && g_CurrentContextId == m_ContextId)
        g_CurrentContextId = 0;
    // The context goes before the window it was created for.
    if (m_Context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window)
        SDL_DestroyWindow(AsSdl(m_Window));
}

bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            m_CloseRequested = true;
        // Only this window's own close and size events act here, while the handler below receives
        // those of other windows too.
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(AsSdl(m_Window))) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                m_CloseRequested = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
        }
        // Runs after UpdateSize, so the handler already sees the new screen size.
        if (m_Handler)
            m_Handler(&event);
    }
    // The request is not reset here, so after a close each later call returns false as well.
    return !m_CloseRequested;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(AsSdl(m_Window));
}

void Window::SetVSync(bool on) {
    // SDL applies the interval to the current context, so this window's must be current.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        Log::Warning(std::string("Window: cannot change the swap interval: ") + SDL_GetError());
}

double Window::RefreshInterval() const {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it is unknown; then 60 Hz is assumed. A rate of 144 gives about
    // 6.9 ms.
    if (SDL_GetWindowDisplayMode(AsSdl(m_Window), &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(AsSdl(m_Window), title.c_str());
}

void Window::PinScreenSize(int width, int height) {
    // Negative values become 0, and a 0 on either side ends the pinning, so Screen follows the
    // drawable again.
    m_PinnedWidth = std::max(width, 0);
    m_PinnedHeight = std::max(height, 0);
    UpdateSize();
}

void Window::UpdateSize() {
    // The real drawable size is stored even while pinned; only what Screen is told changes.
    SDL_GL_GetDrawableSize(AsSdl(m_Window), &m_Width, &m_Height);
    if (m_PinnedWidth > 0 && m_PinnedHeight > 0)
        Screen::SetSize(m_PinnedWidth, m_PinnedHeight);
    else
        Screen::SetSize(m_Width, m_Height);
#if defined(__EMSCRIPTEN__)
    // Must follow SetSize, because the insets are scaled by Screen's width.
    UpdateSafeAreaFromPage();
#endif
}

} // namespace pz
