#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace pz {

class Window;

// The development overlay of a window run: closed at start, opened and closed by F1 (from the
// keyboard or an input script's `key F1`). While open, each frame starts by raising OnDraw, in
// which panels draw with DebugUI; the renderer draws the result over the game and its UI.
// Headless runs have none. Main thread only.
class DebugOverlay final : public EngineSystem {
public:
    // After the input system has sampled the frame, before the UI handles taps.
    static constexpr int kOrder = -90;

    // Raised while the overlay builds its frame; listeners draw their panels with DebugUI. Not
    // raised while it is closed. A listener must not add or remove engine systems.
    static Event<> OnDraw;
    // Raised when the overlay opens (true) or closes (false).
    static Event<bool> OnOpenChanged;

    // `window` must outlive the overlay.
    explicit DebugOverlay(Window& window);
    ~DebugOverlay() override;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // The overlay alive now, or null (always null headless).
    static DebugOverlay* Current();

    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open);

    // Passes one window event (a `const SDL_Event*`) to the overlay; true when the overlay takes
    // it (the pointer or keyboard is over or typing into a panel), so the game must not.
    bool HandleSdlEvent(const void* sdlEvent);

    // Toggles on F1 and, while open, builds the frame's panels.
    void BeginFrame() override;
    // Draws the panels built this frame; give it to RenderSystem::SetOverlayDrawer.
    void Draw(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    bool m_Open = false;
    bool m_Built = false;
    DebugOverlay* m_Previous = nullptr;
};

} // namespace pz
