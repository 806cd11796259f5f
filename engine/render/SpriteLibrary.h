#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// Named procedural UI sprites, registered by the content as shapes and drawn into one RGBA
// atlas when a library is built: white shapes with shading in their brightness (or coloured
// shapes), tinted by the UI colour. CPU only.
class SpriteLibrary {
public:
    static constexpr int kCell = 128;

    // What a shape answers for a point of its unit cell (y up): covered or not, brightness, and
    // a colour of its own for shapes that stand for something coloured (white takes the tint).
    struct Sample {
        bool inside = false;
        float light = 1.0f;
        Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    };
    using Shape = std::function<Sample(Vector2)>;

    // Registers (or replaces) a shape by name; libraries built afterwards draw it. Main thread.
    static void Register(std::string name, Shape shape);
    // Every registered name, in registration order (its cell order in the atlas).
    static std::vector<std::string> Names();

    // Draws every shape registered so far.
    SpriteLibrary();

    // Atlas uv rectangle (min.xy, max.xy) of a sprite; false when the name is unknown.
    bool Find(std::string_view name, Vector4& uvRect) const;
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    std::vector<std::string> m_Names; // cell order
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = kCell;
};

} // namespace pz
