/*
 * Decodes UTF-8 text, rasterises each glyph into a shared atlas the first time it is needed, and
 * turns lines of text into textured quads. Measuring and layout both fetch glyphs through
 * GetGlyph, so either can add to the atlas and set the dirty flag. Glyph metrics are cached at the
 * bake size and scaled by fontSize / kBakeSize on use. LineWidth and LayoutLine advance the pen by
 * the same rule, which keeps measured and drawn widths equal.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// Distance values drop by about 21.3 per pixel, from 128 on the outline to 0 at 6 pixels outside,
// so the falloff just fills the padding.
constexpr float kDistanceScale = 128.0f / kPadding;

const char* const kFontPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
} // namespace

// Needs i < text.size(), as the lead byte is read unchecked. For E2 82 AC, extra is 2 and the lead
// leaves 2; the next bytes make it 130, then 8364, which is U+20AC.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0 && c < 0xF8) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes there and a cut-off sequence
        // does not swallow the character after it.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::unique_ptr<Font> font(new Font());
    std::optional<std::string> bytes = FileUtil::ReadAll(path);
    if (!bytes || bytes->empty()) {
        Log::Error("Font: cannot read " + path);
        return nullptr;
    }
    // stbtt_fontinfo keeps a pointer into these bytes instead of a copy, so they must stay
    // unchanged in m_Data as long as the font is used.
    font->m_Data.assign(bytes->begin(), bytes->end());
    font->m_Info = std::make_unique<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(font->m_Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->m_Info.get(), font->m_Data.data(), offset)) {
        Log::Error("Font: " + path + " is not a TrueType font");
        return nullptr;
    }
    font->m_BakeScale = stbtt_ScaleForPixelHeight(font->m_Info.get(), kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->m_Info.get(), &ascent, &descent, &gap);
    font->m_Ascent = static_cast<float>(ascent);
    font->m_Descent = static_cast<float>(descent);
    font->m_LineGap = static_cast<float>(gap);
    font->m_Atlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    return font;
}

Font* Font::Default() {
    static std::unique_ptr<Font> s_Font;
    static bool s_Tried = false;
    if (!s_Tried) {
        // Set before loading, so a failure is remembered too: later calls return null without
        // touching the disk or logging again.
        s_Tried = true;
        for (const char* path : kFontPaths)
            if (FileUtil::Exists(path) && (s_Font = Load(path)))
                break;
        if (!s_Font)
            Log::Error("Font: no DejaVu Sans font installed; text is not drawn");
    }
    return s_Font.get();
}

// Defined here because m_Info's deleter needs the complete stbtt_fontinfo, which the header only
// declares.
Font::~Font() = default;

float Font::LineHeight(float fontSize) const {
    // Descent is negative below the baseline, so subtracting it adds to the height.
    return (m_Ascent - m_Descent + m_LineGap) * m_BakeScale * fontSize / kBakeSize;
}

float Font::Ascent(float fontSize) const {
    return m_Ascent * m_BakeScale * fontSize / kBakeSize;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = m_Glyphs.find(codepoint);
    if (it != m_Glyphs.end())
        return it->second;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(m_Info.get(), static_cast<int>(codepoint));
    if (g.index == 0 && codepoint != '?' && codepoint > 0x20) {
        Glyph fallback = GetGlyph('?');
        return m_Glyphs[codepoint] = fallback;
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(m_Info.get(), g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * m_BakeScale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(m_Info.get(), m_BakeScale, g.index, kPadding, kOnEdge,
                                           kDistanceScale, &w, &h, &xoff, &yoff);
    // Null for glyphs without an outline, such as a space: they keep their advance but produce no
    // quad.
    if (sdf) {
        // Glyphs are packed in rows with a one-pixel gap. At pen x 1000 a 30-pixel glyph would
        // need 1031 of 1024, so it starts a new row below the tallest glyph of the current one.
        if (m_PenX + w + 1 > kAtlasSize) {
            m_PenX = 1;
            m_PenY += m_RowHeight + 1;
            m_RowHeight = 0;
        }
        if (m_PenY + h + 1 > kAtlasSize) {
            if (!m_AtlasFullLogged)
                Log::Warning("Font: glyph atlas is full; further new glyphs are not drawn");
            m_AtlasFullLogged = true;
        } else {
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf + y * w, w, m_Atlas.begin() + (m_PenY + y) * kAtlasSize + m_PenX);
            g.present = true;
            g.width = w;
            g.height = h;
            g.xOffset = static_cast<float>(xoff);
            g.yOffset = static_cast<float>(yoff);
            const float inv = 1.0f / kAtlasSize;
            g.uvMin = {m_PenX * inv, m_PenY * inv};
            g.uvMax = {(m_PenX + w) * inv, (m_PenY + h) * inv};
            m_PenX += w + 1;
            m_RowHeight = std::max(m_RowHeight, h);
            m_Dirty = true;
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    // Glyphs that found no room are cached as well, so they still take up width and are not
    // rasterised again.
    return m_Glyphs[codepoint] = g;
}

float Font::LineWidth(std::string_view line, float fontSize) {
    const float scale = fontSize / kBakeSize;
    float width = 0;
    int previous = 0;
    for (size_t i = 0; i < line.size();) {
        const Glyph& g = GetGlyph(NextCodepoint(line, i));
        // Kerning depends on the pair, so it is added before the second glyph. Index 0 doubles as
        // "no previous glyph".
        if (previous)
            width += static_cast<float>(stbtt_GetGlyphKernAdvance(m_Info.get(), previous, g.index)) *
                     m_BakeScale * scale;
        width += g.advance * scale;
        previous = g.index;
    }
    return width;
}

Vector2 Font::Measure(std::string_view text, float fontSize) {
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        width =
            std::max(width, LineWidth(text.substr(start, end == std::string_view::npos ? end : end - start),
                                      fontSize));
        // Counted even for an empty piece: empty text is one line high, and "a\n" is two.
        ++lines;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {width, LineHeight(fontSize) * static_cast<float>(lines)};
}

void Font::LayoutLine(std::string_view line, float fontSize, const Vector2& origin, std::vector<Quad>& out) {
    const float scale = fontSize / kBakeSize;
    float pen = origin.x;
    int previous = 0;
    for (size_t i = 0; i < line.size();) {
        const Glyph& g = GetGlyph(NextCodepoint(line, i));
        if (previous)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(m_Info.get(), previous, g.index)) *
                   m_BakeScale * scale;
        if (g.present) {
            // Bitmap offsets are y-down from the baseline; the screen is y-up.
            Vector2 topLeft{pen + g.xOffset * scale, origin.y - g.yOffset * scale};
            Vector2 size{static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale};
            // The quad's min is its bottom-left while atlas rows run downwards, so min takes the
            // larger v. At scale 0.5 with baseline 100, yOffset -36 and height 40, the quad spans
            // y 98 to 118.
            out.push_back({{topLeft.x, topLeft.y - size.y},
                           {topLeft.x + size.x, topLeft.y},
                           {g.uvMin.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMin.y}});
        }
        pen += g.advance * scale;
        previous = g.index;
    }
}

} // namespace pz
