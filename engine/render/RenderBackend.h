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
// and smaller than the screen, as the quality settings say), resolves it into a screen-sized
// copy (screenshots read it, valid after the swap) and copies that to the window. The UI is drawn
// at the screen's size whatever the scene's scale. Rebuilds its GL objects when the window's
// context changes; render-internal.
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

    RenderSettings& Settings() { return m_Settings; }
    // The GL renderer's name while a context is current, else empty.
    std::string RendererName() const;
    int LastDrawCalls() const { return m_LastDrawCalls; }

private:
    bool EnsureContext();
    bool EnsureTargets(int width, int height, int sceneWidth, int sceneHeight, int samples);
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
    unsigned m_ResolveFbo = 0, m_ResolveColor = 0; // m_SceneFbo itself when single-sampled and full size
    int m_Width = 0, m_Height = 0;
    int m_SceneWidth = 0, m_SceneHeight = 0, m_Samples = -1;
    bool m_HasFrame = false;
    int m_LastDrawCalls = 0;
};

} // namespace pz
