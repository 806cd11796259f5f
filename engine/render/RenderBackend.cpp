/*
 * Turns the main camera's view, a UI list and an overlay callback into pixels in the current
 * window, and can write the latest result as a PNG. A frame runs in a fixed order: check the GL
 * context, match the offscreen targets to the screen size, clear, draw, resolve, copy. GL names
 * belong to one context, so m_ContextId decides whether they may be deleted or must just be
 * dropped. SaveScreenshot depends on m_HasFrame, which a finished Render sets and which new
 * targets or a Release clear.
 */
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include "engine/render/Gl.h"
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/UIDrawList.h"

namespace pz {

// GL deletes are issued only if the context that made the objects is still current; an id of 0
// means nothing was built.
RenderBackend::~RenderBackend() {
    bool alive = m_ContextId != 0 && Window::CurrentContextId() == m_ContextId;
    Release(alive);
}

// With a dead context the names are zeroed without GL calls: if the old framebuffer was number 3,
// deleting 3 now could destroy an unrelated object of a newer context. m_ContextId is left for the
// caller to update.
void RenderBackend::Release(bool contextAlive) {
    m_Scene.Release(contextAlive);
    m_Particles.Release(contextAlive);
    m_UI.Release(contextAlive);
    if (contextAlive)
        ReleaseTargets();
    m_MsaaFbo = m_MsaaColor = m_MsaaDepth = m_ResolveFbo = m_ResolveColor = 0;
    m_Width = m_Height = 0;
    m_Ready = false;
    m_HasFrame = false;
}

bool RenderBackend::EnsureContext() {
    const uint64_t current = Window::CurrentContextId();
    if (current == 0) {
        // This flag is not reset, so the warning appears once per backend.
        if (!m_LoggedNoContext)
            Log::Warning("Render: no window with a GL context; nothing is drawn");
        m_LoggedNoContext = true;
        if (m_ContextId != 0)
            Release(false);
        m_ContextId = 0;
        return false;
    }
    if (current == m_ContextId)
        return m_Ready;
    if (m_ContextId != 0)
        Release(false); // the old context died with its window
    // The id is stored before the Init calls, so a failed build leaves m_Ready false and later
    // frames in this context return early instead of compiling and logging again.
    m_ContextId = current;
    m_Ready = m_Scene.Init() && m_Particles.Init() && m_UI.Init();
    if (!m_Ready)
        Log::Error("Render: the renderer's shaders failed to build; nothing is drawn");
    return m_Ready;
}

void RenderBackend::ReleaseTargets() {
    if (m_MsaaFbo)
        glDeleteFramebuffers(1, &m_MsaaFbo);
    if (m_MsaaColor)
        glDeleteRenderbuffers(1, &m_MsaaColor);
    if (m_MsaaDepth)
        glDeleteRenderbuffers(1, &m_MsaaDepth);
    if (m_ResolveFbo)
        glDeleteFramebuffers(1, &m_ResolveFbo);
    if (m_ResolveColor)
        glDeleteRenderbuffers(1, &m_ResolveColor);
    // The glDelete calls leave these variables unchanged, and EnsureTargets takes a nonzero
    // m_MsaaFbo for a usable target.
    m_MsaaFbo = m_MsaaColor = m_MsaaDepth = m_ResolveFbo = m_ResolveColor = 0;
}

// Keeps the targets while the size stays the same; going from 1280x720 to 1281x720 rebuilds both
// and loses the old picture.
bool RenderBackend::EnsureTargets(int width, int height) {
    if (m_MsaaFbo && width == m_Width && height == m_Height)
        return true;
    ReleaseTargets();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Takes at most 4 samples and no more than the driver offers: a limit of 8 gives 4, a limit of
    // 2 gives 2. Colour and depth must use the same count or the framebuffer is incomplete.
    const GLsizei samples = std::clamp(maxSamples, 0, 4);

    glGenRenderbuffers(1, &m_MsaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_MsaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_MsaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_MsaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_MsaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_MsaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_MsaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_MsaaDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // The second target has one sample per pixel, because glReadPixels cannot read a multisampled
    // framebuffer.
    glGenRenderbuffers(1, &m_ResolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_ResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColor);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Render: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " frame target; nothing is drawn");
        ReleaseTargets();
        return false;
    }
    m_Width = width;
    m_Height = height;
    // New storage has undefined contents, so screenshots are refused until Render fills it.
    m_HasFrame = false;
    return true;
}

void RenderBackend::Render(const UIDrawList* ui, const std::function<void(int, int)>* overlay) {
    if (!EnsureContext())
        return;
    FrameContext frame;
    // A screen size of 0 becomes 1, since a zero-sized attachment would make the framebuffer
    // incomplete.
    frame.width = std::max(1, Screen::Width());
    frame.height = std::max(1, Screen::Height());
    if (!EnsureTargets(frame.width, frame.height))
        return;

    glBindFramebuffer(GL_FRAMEBUFFER, m_MsaaFbo);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the depth mask, so with writes off the old depth values would survive the
    // clear below.
    glDepthMask(GL_TRUE);
    const Camera* camera = Camera::Main();
    Color background = camera ? camera->BackgroundColor() : Color{0, 0, 0, 1};
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (camera) {
        // Finding a camera re-arms the warning, so losing it again is logged again.
        m_LoggedNoCamera = false;
        frame.camera = camera;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.viewProjection = frame.projection * frame.view;
        const Transform& t = camera->GetTransform();
        frame.cameraPosition = t.Position();
        frame.cameraRight = t.Right();
        frame.cameraUp = t.Up();
        m_Scene.Draw(frame, m_Settings, m_MsaaFbo);
        m_Particles.Draw(frame);
    } else if (!m_LoggedNoCamera) {
        Log::Warning("Render: no camera tagged \"MainCamera\"; only the UI is drawn");
        m_LoggedNoCamera = true;
    }
    if (ui)
        m_UI.Draw(frame, *ui);
    // RenderSystem passes the address of its std::function even when none is set, and calling an
    // empty one throws, hence both tests.
    if (overlay && *overlay) {
        (*overlay)(frame.width, frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_MsaaFbo); // whatever the overlay left bound
    }

    // First copy: averages the samples. A multisampled blit needs source and destination
    // rectangles of equal size, so it cannot also scale to the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_MsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Second copy: stretches to the window's drawable size, which may differ from the frame, for
    // example 1280x720 to 2560x1440. The frame size stands in if SDL reports no window.
    int windowW = frame.width, windowH = frame.height;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &windowW, &windowH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_HasFrame = true;
    m_LastDrawCalls = frame.drawCalls;
}

bool RenderBackend::SaveScreenshot(const std::string& path) {
    if (!m_HasFrame || m_ContextId == 0 || Window::CurrentContextId() != m_ContextId) {
        Log::Error("Render: no frame has been drawn; screenshot " + path + " not saved");
        return false;
    }
    // Four bytes per pixel, so 1280x720 needs 3,686,400. The cast makes the product size_t instead
    // of int.
    std::vector<unsigned char> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Overwrites the alpha bytes at 3, 7, 11 and so on, so the PNG is opaque whatever alpha the
    // drawing left.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), m_Width, m_Height, 4, pixels.data(), m_Width * 4);
    // The flip setting is global to stb_image_write, so it is put back for other users, also when
    // the write failed.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Render: cannot write screenshot " + path);
        return false;
    }
    Log::Info("Render: screenshot saved to " + path);
    return true;
}

} // namespace pz
