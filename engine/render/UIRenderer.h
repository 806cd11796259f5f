#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/FrameContext.h"
#include "engine/render/GlShader.h"
#include "engine/render/SpriteLibrary.h"

namespace pz {

struct UIDrawList;
struct UIDrawCommand;

// Draws a UI draw list over the frame in pixel space: rounded and filled rects, the procedural
// sprites, and text through the default font's distance-field atlas; render-internal.
class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init();
    void Release(bool contextAlive);
    void Draw(FrameContext& frame, const UIDrawList& list);

private:
    struct Vertex {
        float x, y, u, v;
    };

    void DrawRect(FrameContext& frame, const UIDrawCommand& command);
    void DrawText(FrameContext& frame, const UIDrawCommand& command);
    void Submit(FrameContext& frame, const std::vector<Vertex>& vertices);
    void UploadGlyphs();

    GlShader m_Shader;
    std::unique_ptr<SpriteLibrary> m_Sprites; // built with the GL objects: drawing it takes a while
    unsigned m_Vao = 0, m_Vbo = 0, m_AtlasTexture = 0, m_GlyphTexture = 0;
    std::vector<Vertex> m_Vertices;
    std::set<std::string> m_UnknownSprites;
};

} // namespace pz
