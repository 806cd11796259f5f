#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pz {

// The application window with its OpenGL 3.3 core context (SDL2). Works under X, Xvfb and SDL's
// offscreen driver (SDL_VIDEODRIVER=offscreen). In a browser it is the page's canvas with an
// OpenGL ES 3.0 (WebGL 2) context, sized by the page's style at the device's pixel ratio.
// Main thread only.
class Window {
public:
    using EventHandler = std::function<void(const void* sdlEvent)>;

    // Opens a resizable window with a current GL context and sets pz::Screen to its drawable
    // size (see PinScreenSize); null (with the reason in *error) when there is no display or no GL 3.3
    // context.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        std::string* error = nullptr, bool hidden = false);
    // Whether a window can be opened at all: a display (X, Wayland) or SDL_VIDEODRIVER is set;
    // in a browser the page is always there.
    static bool HasDisplay();
    // Identifies the live GL context; 0 when no window is open. Changes with every new window.
    static uint64_t CurrentContextId();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains pending events: passes each to the handler and tracks resizes into pz::Screen
    // (unless its size is pinned).
    // False once the user asked to close the window.
    bool PollEvents();
    // Receives every SDL event (an `const SDL_Event*`) during PollEvents.
    void SetEventHandler(EventHandler handler) { m_Handler = std::move(handler); }
    // Shows the frame drawn since the last swap.
    void SwapBuffers();
    // Tries to turn vertical sync on or off (not every driver allows it).
    void SetVSync(bool on);
    // Seconds between two refreshes of the display the window is on; 1/60 when it does not say.
    double RefreshInterval() const;
    void SetTitle(const std::string& title);
    // Keeps pz::Screen at this size whatever the drawable's size: the frame is drawn at it and
    // scaled into the window. A replayed input script then sees the same screen in any window,
    // at any pixel density and after any resize, as it does headless. 0 x 0 follows the drawable.
    void PinScreenSize(int width, int height);
    // Drawable size in pixels.
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The SDL_Window*, for code inside the engine that needs it.
    void* NativeHandle() const { return m_Window; }

private:
    Window() = default;
    void UpdateSize();

    void* m_Window = nullptr;
    void* m_Context = nullptr;
    EventHandler m_Handler;
    int m_Width = 0;
    int m_Height = 0;
    int m_PinnedWidth = 0;
    int m_PinnedHeight = 0;
    uint64_t m_ContextId = 0;
    bool m_CloseRequested = false;
};

} // namespace pz
