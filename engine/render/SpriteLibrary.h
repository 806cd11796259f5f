#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// The named procedural UI sprites ("circle", "star", "coin", "key", "hand", and whatever the
// content registers) drawn once into one RGBA atlas: white shapes with shading in their
// brightness, tinted by the UI colour. CPU only.
class SpriteLibrary {
public:
    static constexpr int kCell = 128;

    // What a shape answers for a point of its unit cell (y up): covered or not, and brightness.
    struct Sample {
        bool inside = false;
        float light = 1.0f;
    };
    using Shape = std::function<Sample(Vector2)>;

    // Adds a named shape to every library built from now on (register before the window opens);
    // a built-in or registered name is never replaced. Main thread.
    static void RegisterShape(std::string name, Shape shape);

    SpriteLibrary();

    // Atlas uv rectangle (min.xy, max.xy) of a sprite; false when the name is unknown.
    bool Find(std::string_view name, Vector4& uvRect) const;
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = kCell;
};

} // namespace pz
