#pragma once

#include <cstdint>

#include "engine/render/GlShader.h"

struct ImDrawData;

namespace pz {

// Draws ImGui's draw lists with the engine's GL layer into the bound frame target: one textured,
// vertex-coloured triangle pass per command, scissored to its clip rectangle. Rebuilds its GL
// objects when the window's context changes. Main thread, with a current GL context.
class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Draws `data` into a target of width x height pixels; the GL state it touches is restored.
    void Draw(const ImDrawData& data, int width, int height);

private:
    bool EnsureObjects();
    void Release(bool contextAlive);

    GlShader m_Shader;
    unsigned m_Vao = 0, m_Vbo = 0, m_Ebo = 0, m_FontTexture = 0;
    uint64_t m_ContextId = 0;
    bool m_Failed = false;
};

} // namespace pz
