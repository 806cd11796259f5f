#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

namespace pz {

struct UIDrawList;
class RenderBackend;

// Draws the frame in EndFrame: every enabled MeshRenderer of the loaded scenes seen from
// Camera::Main() with hemisphere ambient, the main Light and its shadow map, then particles, then
// the UI draw list. Needs a Window's GL context; without one it draws nothing (logged once).
// Main thread only.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system added most recently that is still alive, or null.
    static RenderSystem* Current();

    void EndFrame() override;
    // Draws one frame now into the back buffer (EndFrame calls it).
    void Render();
    // Writes the last drawn frame as a PNG; false (logged) when nothing was drawn or the file
    // cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Keeps each frame readable for SaveScreenshot (on unless told); off, frames go straight
    // into the window with no screen-sized copy.
    void SetKeepFrame(bool keep);
    // The UI list to draw after the 3D scene each frame; the provider may return null.
    void SetUIProvider(std::function<const UIDrawList*()> provider) { m_UIProvider = std::move(provider); }
    // Drawn over everything, UI included, each frame with the frame's size in pixels and the
    // frame's GL target bound (development overlays); null removes it.
    using OverlayDrawer = std::function<void(int width, int height)>;
    void SetOverlayDrawer(OverlayDrawer drawer) { m_Overlay = std::move(drawer); }

    // Hemisphere ambient: sky colour from above, ground colour from below.
    void SetAmbient(const Color& sky, const Color& ground);
    // Shadow map resolution in texels (square); 0 turns shadows off.
    void SetShadowMapSize(int texels);
    // How far in front of the camera shadows are drawn, metres.
    void SetShadowDistance(float metres);

    // Draws at this quality level from now on, whatever the frame times (High unless told).
    void SetQuality(RenderQuality::Level level);
    // Chooses the level itself: starts from the GL renderer's name once a context exists and
    // follows the measured frame times (QualityGovernor). Only drawing changes, never the game.
    void SetAutoQuality();
    RenderQuality::Level Quality() const { return m_Level; }
    // Time spent waiting for the next frame since the last one (pacing to the display): the
    // automatic quality counts a frame's work, not its wait.
    void AddIdleTime(double seconds) { m_IdleSeconds += seconds > 0 ? seconds : 0; }
    // Logs the frames a second drawn so far, and since the last change of quality ("Render: ..."
    // lines, which only a window has).
    void LogFrameRate() const;

    // Size in pixels of a text line at fontSize (multi-line with '\n'); works headless.
    static Vector2 MeasureText(std::string_view text, float fontSize);

    // Draw calls issued by the last frame (for benchmarks and tests).
    int LastDrawCalls() const;
    // Shadow-map passes drawn in this GL context so far: a still scene draws one and reuses it.
    int ShadowPasses() const;

private:
    using Clock = std::chrono::steady_clock;
    void ApplyQuality(RenderQuality::Level level);
    void FollowFrameTime();

    std::unique_ptr<RenderBackend> m_Backend;
    RenderQuality::Level m_Level = RenderQuality::Level::High;
    bool m_Auto = false;
    std::optional<QualityGovernor> m_Governor; // auto, once the renderer is known
    Clock::time_point m_FirstFrame, m_LastFrame, m_LevelSince;
    double m_IdleSeconds = 0;
    int64_t m_Frames = 0;
    int64_t m_FramesAtLevel = 0;
    std::function<const UIDrawList*()> m_UIProvider;
    OverlayDrawer m_Overlay;
};

} // namespace pz
