#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct stbtt_fontinfo;

namespace pz {

// A TrueType font rasterised on demand into a signed-distance glyph atlas (one 8-bit channel),
// so one atlas serves every size. CPU only: measuring and layout work headless; the renderer
// uploads the atlas when Dirty(). Main thread only.
class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 48.0f; // pixel height the distance field is made at

    // A glyph quad in pixels (y up) with its atlas uvs.
    struct Quad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
    };

    // Loads a .ttf file; null (error logged) when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The game font: DejaVu Sans Bold, else DejaVu Sans; null (logged once) when neither exists.
    static Font* Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width of the widest line and the height of all lines ('\n' separated), in pixels.
    Vector2 Measure(std::string_view utf8, float fontSize);
    // Distance between baselines.
    float LineHeight(float fontSize) const;
    float Ascent(float fontSize) const;
    // Glyph quads of one line whose baseline starts at `origin`.
    void LayoutLine(std::string_view utf8Line, float fontSize, const Vector2& origin, std::vector<Quad>& out);

    const std::vector<uint8_t>& AtlasPixels() const { return m_Atlas; }
    bool Dirty() const { return m_Dirty; }
    void ClearDirty() { m_Dirty = false; }

private:
    struct Glyph {
        bool present = false;
        int width = 0, height = 0;
        float xOffset = 0, yOffset = 0; // at bake size, top-left of the bitmap from the pen, y down
        float advance = 0;              // at bake size
        Vector2 uvMin, uvMax;
        int index = 0;
    };

    Font() = default;
    const Glyph& GetGlyph(uint32_t codepoint);
    float LineWidth(std::string_view utf8Line, float fontSize);

    std::vector<unsigned char> m_Data;
    std::unique_ptr<::stbtt_fontinfo> m_Info;
    float m_BakeScale = 1;
    float m_Ascent = 0, m_Descent = 0, m_LineGap = 0; // font units
    std::unordered_map<uint32_t, Glyph> m_Glyphs;
    std::vector<uint8_t> m_Atlas;
    int m_PenX = 1, m_PenY = 1, m_RowHeight = 0;
    bool m_Dirty = true;
    bool m_AtlasFullLogged = false;
};

// Decodes the next UTF-8 code point at text[i] and advances i; bad bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace pz
