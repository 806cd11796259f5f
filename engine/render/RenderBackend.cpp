/*
 * Draws a frame in stages: the 3D scene and particles at the scene's size, then the UI and overlay
 * at the screen's size, then whatever copies are needed to reach the window. Render first has
 * EnsureContext and EnsureTargets match the GL objects to the current context, sizes and sample
 * count, and gives up on the frame if either fails. The choice between drawing direct and keeping
 * a copy decides which framebuffers exist, and every later step follows from those ids.
 * SaveScreenshot reads the copy left by the last Render, so it works only after a frame that was
 * not direct.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/Gl.h"
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/UIDrawList.h"

namespace pz {

RenderBackend::~RenderBackend() {
    // GL names mean something only in the context that made them. If another context is current,
    // or none, deleting them could hit unrelated objects, so they are merely forgotten.
    bool alive = m_ContextId != 0 && Window::CurrentContextId() == m_ContextId;
    Release(alive);
}

void RenderBackend::Release(bool contextAlive) {
    m_Scene.Release(contextAlive);
    m_Particles.Release(contextAlive);
    m_UI.Release(contextAlive);
    if (contextAlive)
        ReleaseTargets();
    // Repeated here because ReleaseTargets is skipped for a dead context, and stale ids must not
    // reach the next one.
    m_SceneFbo = m_SceneColor = m_SceneDepth = m_ResolveFbo = m_ResolveColor = 0;
    m_Width = m_Height = m_SceneWidth = m_SceneHeight = 0;
    m_Samples = -1;
    m_TargetsReady = false;
    m_Ready = false;
    m_HasFrame = false;
}

std::string RenderBackend::RendererName() const {
    if (Window::CurrentContextId() == 0)
        return "";
    // glGetString needs a current context and may return null, which must not reach std::string.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool RenderBackend::EnsureContext() {
    const uint64_t current = Window::CurrentContextId();
    if (current == 0) {
        // The flag is never cleared, so this warning appears once in the backend's life.
        if (!m_LoggedNoContext)
            Log::Warning("Render: no window with a GL context; nothing is drawn");
        m_LoggedNoContext = true;
        if (m_ContextId != 0)
            Release(false);
        m_ContextId = 0;
        return false;
    }
    // Also returns false for a context whose setup failed, so broken shaders are not rebuilt and
    // logged again each frame.
    if (current == m_ContextId)
        return m_Ready;
    if (m_ContextId != 0)
        Release(false); // the old context died with its window
    // Recorded before the Init calls, so that a failure counts as this context's result and is
    // retried only when the context changes.
    m_ContextId = current;
    m_Ready = m_Scene.Init() && m_Particles.Init() && m_UI.Init();
    if (!m_Ready)
        Log::Error("Render: the renderer's shaders failed to build; nothing is drawn");
    return m_Ready;
}

void RenderBackend::ReleaseTargets() {
    // Both ids can name the same framebuffer; the scene's branch below then deletes it, once.
    if (m_ResolveFbo && m_ResolveFbo != m_SceneFbo)
        glDeleteFramebuffers(1, &m_ResolveFbo);
    if (m_ResolveColor)
        glDeleteRenderbuffers(1, &m_ResolveColor);
    if (m_SceneFbo)
        glDeleteFramebuffers(1, &m_SceneFbo);
    if (m_SceneColor)
        glDeleteRenderbuffers(1, &m_SceneColor);
    if (m_SceneDepth)
        glDeleteRenderbuffers(1, &m_SceneDepth);
    m_SceneFbo = m_SceneColor = m_SceneDepth = m_ResolveFbo = m_ResolveColor = 0;
    m_TargetsReady = false;
}

namespace {
// A renderbuffer of `samples` multisamples, or a plain one for 0.
unsigned MakeRenderbuffer(GLenum format, int samples, int width, int height) {
    unsigned id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return id;
}
} // namespace

// Rebuilds the framebuffers only when a size, the sample count or the direct choice differs from
// the last success. A failure leaves m_TargetsReady false, so the next frame tries again.
bool RenderBackend::EnsureTargets(int width, int height, int sceneWidth, int sceneHeight, int samples,
                                  bool direct) {
    if (m_TargetsReady && width == m_Width && height == m_Height && sceneWidth == m_SceneWidth &&
        sceneHeight == m_SceneHeight && samples == m_Samples && direct == m_Direct)
        return true;
    ReleaseTargets();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver allows is a GL error. With a limit of 4, a request
    // for 8 gets 4.
    const int usedSamples = std::clamp(samples, 0, std::max(0, static_cast<int>(maxSamples)));
    const bool fullSize = usedSamples == 0 && sceneWidth == width && sceneHeight == height;

    bool ok = true;
    // Drawn straight to the window, a full-size single-sampled scene needs no target of its own.
    if (!(direct && fullSize)) {
        m_SceneColor = MakeRenderbuffer(GL_RGBA8, usedSamples, sceneWidth, sceneHeight);
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        m_SceneDepth = MakeRenderbuffer(GL_DEPTH24_STENCIL8, usedSamples, sceneWidth, sceneHeight);
        glGenFramebuffers(1, &m_SceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_SceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    if (direct) {
        m_ResolveFbo = 0; // the window's own framebuffer takes the stretched scene and the UI
    } else if (fullSize) {
        m_ResolveFbo = m_SceneFbo; // nothing to resolve or scale: the scene's target is the frame
    } else {
        m_ResolveColor = MakeRenderbuffer(GL_RGBA8, 0, width, height);
        glGenFramebuffers(1, &m_ResolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColor);
        // Keeps an earlier failure of the scene's target even if this one is complete.
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Render: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " frame target; nothing is drawn");
        ReleaseTargets();
        return false;
    }
    m_TargetsReady = true;
    m_Width = width;
    m_Height = height;
    m_SceneWidth = sceneWidth;
    m_SceneHeight = sceneHeight;
    // Stores the count asked for, not the clamped one; otherwise a request above the driver's
    // limit would never match and the targets would be rebuilt each frame.
    m_Samples = samples;
    m_Direct = direct;
    // New targets hold no picture yet, so a screenshot must wait for the next Render.
    m_HasFrame = false;
    return true;
}

void RenderBackend::Render(const UIDrawList* ui, const std::function<void(int, int)>* overlay) {
    if (!EnsureContext())
        return;
    FrameContext frame;
    const int width = std::max(1, Screen::Width());
    const int height = std::max(1, Screen::Height());
    const RenderQualitySettings& quality = m_Settings.quality;
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    // A 1280x720 screen at scale 0.5 gives a 640x360 scene. The lower bound of 1 keeps a tiny
    // screen from rounding down to an empty target.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const bool scaled = sceneWidth != width || sceneHeight != height;
    // A multisampled target resolves only at its own size: a scaled scene draws single-sampled.
    const int samples = scaled ? 0 : std::max(0, quality.msaaSamples);
    // The window's drawable may differ in pixels from the screen size the frame is laid out in;
    // the final copy then stretches it.
    int windowW = width, windowH = height;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &windowW, &windowH);
    // Straight into the window when no screenshot needs the frame after the swap, the window is
    // the screen's size, and no multisampled resolve is involved (a resolve into the window's
    // buffer needs identical formats, which the window does not promise).
    const bool direct = !m_KeepFrame && windowW == width && windowH == height && samples == 0;
    if (!EnsureTargets(width, height, sceneWidth, sceneHeight, samples, direct))
        return;

    // A UI that covers the whole screen with an opaque rect (a menu's backdrop) hides the scene:
    // nothing of it is drawn, nor stretched, and every pixel is the UI's.
    const bool hidden =
        ui && ui->LastCover(static_cast<float>(width), static_cast<float>(height)) != UIDrawList::kNoCover;
    frame.width = sceneWidth;
    frame.height = sceneHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // glClear leaves depth untouched while depth writes are masked off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    const Camera* camera = Camera::Main();
    Color background = camera ? camera->BackgroundColor() : Color{0, 0, 0, 1};
    glClearColor(background.r, background.g, background.b, 1.0f);
    if (!hidden)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (camera && !hidden) {
        // Re-arms the warning, so losing the camera again later is logged again.
        m_LoggedNoCamera = false;
        frame.camera = camera;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.viewProjection = frame.projection * frame.view;
        const Transform& t = camera->GetTransform();
        frame.cameraPosition = t.Position();
        frame.cameraRight = t.Right();
        frame.cameraUp = t.Up();
        m_Scene.Draw(frame, m_Settings, m_SceneFbo);
        // Comes after the scene, because the particles blend over its colours and write no depth
        // of their own.
        m_Particles.Draw(frame);
    } else if (!camera && !m_LoggedNoCamera) {
        Log::Warning("Render: no camera tagged \"MainCamera\"; only the UI is drawn");
        m_LoggedNoCamera = true;
    }
    // A scaled scene is stretched into the screen-sized copy first, so the UI over it stays sharp.
    if (scaled && !hidden) {
        // A scaled scene is always single-sampled, which is what permits a blit between different
        // sizes with linear filtering.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // An unscaled scene takes the UI in its own target, before any resolve, so one resolve covers
    // both.
    const unsigned uiTarget = scaled ? m_ResolveFbo : m_SceneFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, uiTarget);
    glViewport(0, 0, width, height);
    frame.width = width;
    frame.height = height;
    if (ui)
        m_UI.Draw(frame, *ui);
    if (overlay && *overlay) {
        (*overlay)(frame.width, frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, uiTarget); // whatever the overlay left bound
    }

    // Reached only by a multisampled, full-size scene: the single-sampled one shares its
    // framebuffer with the resolve target. Resolving requires equal rectangles, hence the same
    // size on both sides.
    if (!scaled && m_ResolveFbo != m_SceneFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (!direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_HasFrame = !direct; // the window's buffer is undefined after the swap: nothing to read back
    m_LastDrawCalls = frame.drawCalls;
}

bool RenderBackend::SaveScreenshot(const std::string& path) {
    // The kept copy belongs to the context that drew it, so a matching context is needed as well
    // as a frame.
    if (!m_HasFrame || m_ContextId == 0 || Window::CurrentContextId() != m_ContextId) {
        Log::Error("Render: no frame has been kept; screenshot " + path + " not saved");
        return false;
    }
    // Four bytes per pixel; widening the first factor makes the whole product size_t, so large
    // frames do not overflow int.
    std::vector<unsigned char> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Blending can leave alpha below 255 in the target, which would make parts of the PNG
    // see-through.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), m_Width, m_Height, 4, pixels.data(), m_Width * 4);
    // The flip flag is global to stb_image_write; left on, it would turn other images upside down.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Render: cannot write screenshot " + path);
        return false;
    }
    Log::Info("Render: screenshot saved to " + path);
    return true;
}

} // namespace pz
