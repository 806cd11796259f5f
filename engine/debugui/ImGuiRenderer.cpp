/*
 * Draws ImGui's finished vertex lists with OpenGL, on top of whatever the current target holds.
 * Draw saves the GL state, has EnsureObjects create the shader, buffers and font texture if the
 * current context lacks them, issues the clipped draw calls, then restores the state. The objects
 * belong to one context, remembered in m_ContextId; when another is current they are forgotten and
 * built again. A failed shader build is remembered and turns drawing off for this renderer.
 */
#include "engine/debugui/ImGuiRenderer.h"

#include <cstddef>

#include "engine/render/Gl.h"
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace pz {
namespace {
// The three attribute locations must match the pointers set up in EnsureObjects.
const char* const kVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Projection;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_Projection * vec4(a_Position, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    o_Color = v_Color * texture(u_Texture, v_Uv);
}
)";

// The GL state the pass changes, put back afterwards so the engine's renderer finds its own.
struct SavedState {
    GLint program = 0, vao = 0, texture = 0, activeTexture = 0, arrayBuffer = 0;
    GLint viewport[4]{};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, scissor = GL_FALSE;

    void Save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The 2D texture binding is kept per unit, so unit 0, the one this pass uses, is selected
        // before its binding is read. The active unit had to be read first.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    static void Set(GLenum cap, GLboolean on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        // Rebinds on unit 0, still active after the pass, and only then goes back to the caller's
        // unit. Swapping these two lines would put the texture on the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        // The array buffer binding is not part of a vertex array, so it needs its own restore; the
        // element buffer binding comes back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Set(GL_BLEND, blend);
        Set(GL_CULL_FACE, cull);
        Set(GL_DEPTH_TEST, depth);
        Set(GL_SCISSOR_TEST, scissor);
    }
};
} // namespace

ImGuiRenderer::~ImGuiRenderer() {
    // GL calls are made only if the context that owns the objects is the current one; otherwise
    // their names could refer to another context's objects.
    Release(m_ContextId != 0 && Window::CurrentContextId() == m_ContextId);
}

void ImGuiRenderer::Release(bool contextAlive) {
    if (contextAlive) {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
        glDeleteBuffers(1, &m_Ebo);
        glDeleteTextures(1, &m_FontTexture);
    } else {
        m_Shader.Abandon();
    }
    m_Vao = m_Vbo = m_Ebo = m_FontTexture = 0;
    // Zero means no objects exist, so the next EnsureObjects builds a new set.
    m_ContextId = 0;
}

bool ImGuiRenderer::EnsureObjects() {
    const uint64_t context = Window::CurrentContextId();
    if (context == 0)
        return false;
    if (context == m_ContextId)
        return true;
    if (m_ContextId != 0)
        Release(false); // the old context went with its window
    // Tested before building, so a shader that failed is not compiled and logged again each frame.
    if (m_Failed)
        return false;
    if (!m_Shader.Build("DebugOverlay", kVertex, kFragment)) {
        m_Failed = true; // logged by Build; the game goes on without the overlay
        return false;
    }
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glGenBuffers(1, &m_Ebo);
    // While bound, the vertex array records the element buffer and, through each attribute
    // pointer, the array buffer that is bound at that moment. Both buffers must therefore be bound
    // before the pointers are set.
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes, normalized so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &m_FontTexture);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Stores the GL name in the atlas as ImGui's texture id; Draw casts the id of each command
    // back to a GL name.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_FontTexture)));
    // Set last, so the early return above only ever sees a complete set.
    m_ContextId = context;
    return true;
}

void ImGuiRenderer::Draw(const ImDrawData& data, int width, int height) {
    // An empty display size would divide by zero in the scale factors below.
    if (data.CmdListsCount == 0 || data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0 || width <= 0 ||
        height <= 0)
        return;
    SavedState saved;
    // Comes before EnsureObjects, which itself changes the buffer and texture bindings.
    saved.Save();
    if (!EnsureObjects()) {
        saved.Restore();
        return;
    }
    // The frame target may be larger than ImGui's window units (high-DPI drawables).
    const float sx = static_cast<float>(width) / data.DisplaySize.x;
    const float sy = static_cast<float>(height) / data.DisplaySize.y;
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Given column by column. It maps the left and right edges to -1 and 1, and top and bottom to
    // 1 and -1, because ImGui's y runs down. On an 800x600 display at origin 0, point (200,150)
    // becomes (-0.5, 0.5).
    const Matrix4 projection{{2.0f / (r - l), 0, 0, 0},
                             {0, 2.0f / (t - b), 0, 0},
                             {0, 0, -1, 0},
                             {(r + l) / (l - r), (t + b) / (b - t), 0, 1}};

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Alpha has its own source factor, so coverage builds up in the target: 0.5 drawn over 0.5
    // leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    m_Shader.Use();
    m_Shader.Set("u_Projection", projection);
    m_Shader.Set("u_Texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ebo);

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // Each list replaces the buffer contents, so its commands must be drawn before the next
        // list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback)
                continue; // no panel of ours installs one
            // Clip rectangles are in ImGui units and are scaled to target pixels: with a 1600
            // pixel target for a display 800 wide, x 100 becomes 200.
            const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            if (x1 <= x0 || y1 <= y0)
                continue;
            // GL measures the scissor box from the bottom left, so the lower edge is flipped: y1
            // of 400 in a target 1200 high gives 800.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // Indices count from the command's own first vertex, so VtxOffset is added as the base
            // vertex. IdxOffset counts indices and becomes bytes: 6 two-byte indices give 12.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    saved.Restore();
}

} // namespace pz
