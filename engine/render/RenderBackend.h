#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/FrameContext.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UIRenderer.h"

namespace pz {

struct UIDrawList;

// The GL side of RenderSystem: renders each frame's scene into an offscreen target (multisampled,
// and smaller than the screen, as the quality settings say) and brings it to the window, with
// the UI drawn at the screen's size whatever the scene's scale. While frames are kept (for a
// screenshot) it resolves into a screen-sized copy that stays readable after the swap and copies
// that to the window; otherwise a single-sampled scene is stretched, or drawn, straight into the
// window's buffer and the UI over it there. Rebuilds its GL objects when the window's context
// changes; render-internal.
class RenderBackend {
public:
    RenderBackend() = default;
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Draws the scene, then `ui`, then `overlay` (called with the frame's size in pixels while
    // the frame's target is bound, so screenshots show what it draws).
    void Render(const UIDrawList* ui, const std::function<void(int width, int height)>* overlay = nullptr);
    bool SaveScreenshot(const std::string& path);
    // Whether each frame is kept in a screen-sized copy SaveScreenshot can read (on unless told:
    // a frame drawn straight into the window cannot be read back after the swap).
    void SetKeepFrame(bool keep) { m_KeepFrame = keep; }

    RenderSettings& Settings() { return m_Settings; }
    // The GL renderer's name while a context is current, else empty.
    std::string RendererName() const;
    int LastDrawCalls() const { return m_LastDrawCalls; }
    int ShadowPasses() const { return m_Scene.ShadowPasses(); }

private:
    bool EnsureContext();
    bool EnsureTargets(int width, int height, int sceneWidth, int sceneHeight, int samples, bool direct);
    void ReleaseTargets();
    void Release(bool contextAlive);

    RenderSettings m_Settings;
    SceneRenderer m_Scene;
    ParticleRenderer m_Particles;
    UIRenderer m_UI;
    uint64_t m_ContextId = 0;
    bool m_Ready = false;
    bool m_LoggedNoContext = false;
    bool m_LoggedNoCamera = false;
    unsigned m_SceneFbo = 0, m_SceneColor = 0, m_SceneDepth = 0;
    // m_SceneFbo itself when single-sampled and full size; 0 (the window) when drawn direct, and
    // so is m_SceneFbo for a direct full-size scene.
    unsigned m_ResolveFbo = 0, m_ResolveColor = 0;
    bool m_TargetsReady = false;
    bool m_Direct = false;
    bool m_KeepFrame = true;
    int m_Width = 0, m_Height = 0;
    int m_SceneWidth = 0, m_SceneHeight = 0, m_Samples = -1;
    bool m_HasFrame = false;
    int m_LastDrawCalls = 0;
};

} // namespace pz
