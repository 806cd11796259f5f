#pragma once

#include <array>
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
    // Makes the program for text, or for a rect with or without a sprite and radial fill, the
    // current one (built on first use); false when it does not build.
    bool UseProgram(bool text, bool sprite, bool radial);

    static constexpr int kTextProgram = 4; // rects take 0..3: sprite + 2 * radial
    std::array<GlShader, 5> m_Programs;
    std::array<bool, 5> m_Tried{};
    GlShader* m_Current = nullptr;
    Vector2 m_ScreenSize{0.0f};
    std::unique_ptr<SpriteLibrary> m_Sprites; // built with the GL objects: drawing it takes a while
    unsigned m_Vao = 0, m_Vbo = 0, m_AtlasTexture = 0, m_GlyphTexture = 0;
    std::vector<Vertex> m_Vertices;
    std::set<std::string> m_UnknownSprites;
};

} // namespace pz
