/*
 * Turns a UI draw list into GL draws in list order, which blending depends on: later commands lie
 * over earlier ones. Draw sets the shared state (screen size, blending, vertex array, sprite atlas
 * on unit 0) and hands each command to DrawRect or DrawText. These pick a program through
 * UseProgram, set its uniforms and pass triangles to Submit. Init comes before Draw, as it makes
 * the vertex array, the buffer and the sprite atlas; programs other than the plain rect's and the
 * glyph texture wait for their first use.
 */
#include "engine/render/UIRenderer.h"

#include "engine/render/Gl.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/UIDrawList.h"

namespace pz {
namespace {
// Leaves the new texture bound to the active unit, so the caller picks the unit first. Only level
// 0 is filled, which is enough because the minification filter uses no mipmaps.
unsigned MakeTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed; at GL's default alignment of 4, one-byte pixels in a width that is
    // no multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

// The destructor cannot tell whether the context still exists, so it makes no glDelete calls. To
// free the GL objects, call Release(true) beforehand while the context is current.
UIRenderer::~UIRenderer() {
    Release(false);
}

bool UIRenderer::Init() {
    // The plain rect's program is built now, so a source that does not compile is known at once.
    m_Current = nullptr;
    if (!UseProgram(false, false, false))
        return false;
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(1, &m_Vbo);
    // glVertexAttribPointer records the currently bound buffer in the bound vertex array, so both
    // are bound first. A Vertex is four floats: position at byte 0, uv at byte 8.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    // Release keeps the sprites, so an Init for a new context uploads the same pixels without
    // drawing the shapes again. Shapes registered since the library was built are not among them.
    if (!m_Sprites)
        m_Sprites = std::make_unique<SpriteLibrary>();
    m_AtlasTexture =
        MakeTexture(GL_RGBA8, GL_RGBA, m_Sprites->Width(), m_Sprites->Height(), m_Sprites->Pixels().data());
    return true;
}

// Without a living context the ids are only forgotten, since the same numbers may name objects of
// another context. Both ways reset the state, so Init may follow and a second Release finds no ids
// to delete.
void UIRenderer::Release(bool contextAlive) {
    if (contextAlive) {
        if (m_Vao)
            glDeleteVertexArrays(1, &m_Vao);
        if (m_Vbo)
            glDeleteBuffers(1, &m_Vbo);
        if (m_AtlasTexture)
            glDeleteTextures(1, &m_AtlasTexture);
        if (m_GlyphTexture)
            glDeleteTextures(1, &m_GlyphTexture);
    }
    for (GlShader& program : m_Programs) {
        if (contextAlive)
            program.Delete();
        else
            program.Abandon();
    }
    // Lets the next use build each program again, including one that failed before.
    m_Tried = {};
    m_Current = nullptr;
    m_Vao = m_Vbo = m_AtlasTexture = m_GlyphTexture = 0;
}

bool UIRenderer::UseProgram(bool text, bool sprite, bool radial) {
    // A sprite with radial fill gets 1 + 2 = 3; text takes its own slot whatever the other flags
    // say.
    const int index = text ? kTextProgram : (sprite ? 1 : 0) + (radial ? 2 : 0);
    GlShader& program = m_Programs[static_cast<size_t>(index)];
    if (!m_Tried[static_cast<size_t>(index)]) {
        // Marked before building, so a program that fails is tried once and not compiled again on
        // every draw.
        m_Tried[static_cast<size_t>(index)] = true;
        std::string fragment;
        if (text)
            fragment = ShaderSources::kUITextDefine;
        if (sprite)
            fragment += ShaderSources::kUISpriteDefine;
        if (radial)
            fragment += ShaderSources::kUIRadialDefine;
        fragment += ShaderSources::kUIFragment;
        if (program.Build("UI" + std::to_string(index), ShaderSources::kUIVertex, fragment.c_str())) {
            program.Use();
            // Sampler units are stored in the program itself, so setting them once after the build
            // is enough: unit 0 holds the sprites, unit 1 the glyphs.
            program.Set("u_Atlas", 0);
            program.Set("u_Glyphs", 1);
            m_Current = &program;
        }
    }
    if (!program.Valid())
        return false;
    if (m_Current != &program) {
        program.Use();
        m_Current = &program;
    }
    // Uniforms belong to a single program, so the size is set on whichever one is picked, and it
    // may differ from the last frame's.
    program.Set("u_ScreenSize", m_ScreenSize);
    return true;
}

// Called with texture unit 1 active: the glyph atlas lives there.
void UIRenderer::UploadGlyphs() {
    Font* font = Font::Default();
    if (!font)
        return;
    // The first upload sends the whole atlas and so clears the dirty mark too. Later the same
    // texture is refilled, and only when the font reports a change.
    if (!m_GlyphTexture) {
        m_GlyphTexture =
            MakeTexture(GL_R8, GL_RED, Font::kAtlasSize, Font::kAtlasSize, font->AtlasPixels().data());
        font->ClearDirty();
    } else if (font->Dirty()) {
        glBindTexture(GL_TEXTURE_2D, m_GlyphTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                        font->AtlasPixels().data());
        font->ClearDirty();
    }
}

void UIRenderer::Submit(FrameContext& frame, const std::vector<Vertex>& vertices) {
    if (vertices.empty())
        return;
    // The array buffer binding is not part of the vertex array, so it is set here. Draw must have
    // bound m_Vao, and the caller must have made its program current.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // Giving the buffer new storage for each draw spares the driver from waiting for earlier draws
    // that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++frame.drawCalls;
}

void UIRenderer::DrawRect(FrameContext& frame, const UIDrawCommand& c) {
    if (c.rect.width <= 0 || c.rect.height <= 0 || c.color.a <= 0 || c.fillAmount <= 0)
        return;
    Vector4 uv{0, 0, 1, 1};
    bool sprite = false;
    if (!c.sprite.empty()) {
        sprite = m_Sprites->Find(c.sprite, uv);
        // insert reports true only for a name not seen before, so an unknown sprite is logged once
        // and not every frame.
        if (!sprite && m_UnknownSprites.insert(c.sprite).second)
            Log::Warning("Render: unknown sprite '" + c.sprite + "'; drawn as a plain rectangle");
    }
    if (!UseProgram(false, sprite, c.radialFill))
        return;
    m_Current->Set("u_Color", c.color);
    m_Current->Set("u_Rect", Vector4(c.rect.x, c.rect.y, c.rect.width, c.rect.height));
    m_Current->Set("u_Fill", c.fillAmount);
    if (sprite)
        m_Current->Set("u_SpriteUv", uv);
    else
        m_Current->Set("u_Radius", c.cornerRadius);
    const float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.width, y1 = c.rect.y + c.rect.height;
    // Two triangles share the diagonal from (x0, y0) to (x1, y1); u and v run from 0 to 1 across
    // the rect.
    m_Vertices = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                  {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    Submit(frame, m_Vertices);
}

void UIRenderer::DrawText(FrameContext& frame, const UIDrawCommand& c) {
    Font* font = Font::Default();
    if (!font || c.text.empty() || c.color.a <= 0 || c.fontSize <= 0)
        return;
    Rect box = c.rect;
    if (c.worldSpace) {
        const Camera* camera = Camera::Main();
        if (!camera)
            return;
        Vector3 p = camera->WorldToScreenPoint(c.worldPosition);
        // A point behind the camera or not beyond the near plane has no sensible place on the
        // screen, so its text is skipped.
        if (p.z <= camera->NearClipPlane())
            return;
        // For world text only the rect's size counts; the box is centred on the projected point.
        box = {p.x - box.width * 0.5f, p.y - box.height * 0.5f, box.width, box.height};
    }
    std::vector<std::string_view> lines;
    std::string_view text = c.text;
    // The pieces are views into c.text. Empty lines are kept: "a\n\nb" gives three, and a trailing
    // newline adds an empty last line that counts towards the height.
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const float lineHeight = font->LineHeight(c.fontSize);
    // Centres the block vertically, with y up. Two lines of 20 in a box at y 100 with height 60
    // give top = 100 + 30 + 20 = 150, so the text spans 150 down to 110.
    const float top = box.y + box.height * 0.5f + lineHeight * static_cast<float>(lines.size()) * 0.5f;
    std::vector<Font::Quad> quads;
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = font->Measure(lines[i], c.fontSize).x;
        float x = box.x;
        // Left alignment keeps box.x. A centred line wider than the box sticks out equally on both
        // sides.
        if (c.align == UIDrawCommand::Align::Center)
            x = box.x + (box.width - width) * 0.5f;
        if (c.align == UIDrawCommand::Align::Right)
            x = box.x + box.width - width;
        float baseline = top - font->Ascent(c.fontSize) - lineHeight * static_cast<float>(i);
        font->LayoutLine(lines[i], c.fontSize, {x, baseline}, quads);
    }
    m_Vertices.clear();
    for (const Font::Quad& q : quads) {
        Vertex a{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y}, b{q.max.x, q.min.y, q.uvMax.x, q.uvMin.y};
        Vertex d{q.max.x, q.max.y, q.uvMax.x, q.uvMax.y}, e{q.min.x, q.max.y, q.uvMin.x, q.uvMax.y};
        m_Vertices.insert(m_Vertices.end(), {a, b, d, a, d, e});
    }
    // Comes after the layout, so that glyphs it may have added to the atlas are uploaded before
    // the draw.
    glActiveTexture(GL_TEXTURE1);
    UploadGlyphs();
    glBindTexture(GL_TEXTURE_2D, m_GlyphTexture);
    // Unit 0 still holds the sprite atlas, so later rects need no new binding.
    glActiveTexture(GL_TEXTURE0);
    if (!UseProgram(true, false, false))
        return;
    m_Current->Set("u_Color", c.color);
    Submit(frame, m_Vertices);
}

void UIRenderer::Draw(FrameContext& frame, const UIDrawList& list) {
    if (list.commands.empty())
        return;
    m_ScreenSize = Vector2(static_cast<float>(frame.width), static_cast<float>(frame.height));
    m_Current = nullptr; // other passes used programs of their own since
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha adds up as coverage: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_Vao);
    // What an opaque full-screen rect hides is not drawn.
    const size_t cover = list.LastCover(m_ScreenSize.x, m_ScreenSize.y);
    // Starts at the covering rect itself, which still has to be drawn.
    for (size_t i = cover == UIDrawList::kNoCover ? 0 : cover; i < list.commands.size(); ++i) {
        const UIDrawCommand& c = list.commands[i];
        if (c.kind == UIDrawCommand::Kind::Rect)
            DrawRect(frame, c);
        else
            DrawText(frame, c);
    }
    // Depth test and culling stay off and blending stays on for whatever draws next.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace pz
