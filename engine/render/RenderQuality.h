#pragma once

#include <optional>
#include <string_view>

namespace pz {

// What one quality level costs the GPU: plain data, read by the renderer each frame.
struct RenderQualitySettings {
    int shadowMapSize = 2048; // texels, square; 0 turns shadows off
    int shadowTaps = 9;       // shadow-map lookups per pixel: 1, 4 or 9 (each a 2x2 compare)
    int msaaSamples = 4;      // multisamples of the frame target; 0 draws single-sampled
    float renderScale = 1.0f; // the 3D scene's share of the screen's pixels per axis, (0, 1];
                              // below 1 the scene is upscaled and the UI drawn at full size
    int contactShadows = 4;   // soft occluding spheres under bodies, at most this many (up to 4) a surface
    bool highlights = true;   // specular and rim light; without them a pixel's lighting costs far less
};

// The renderer's quality levels, from cheapest to the full look.
class RenderQuality {
public:
    enum class Level { Low, Medium, High };
    static constexpr int kLevelCount = 3;

    // The settings of a level; High is the full look a desktop GPU draws.
    static RenderQualitySettings Settings(Level level);
    // "low", "medium", "high".
    static const char* Name(Level level);
    // The level named so, or none.
    static std::optional<Level> Parse(std::string_view name);
    // Where an automatic choice starts for a GL renderer's name: software rasterisers start at
    // Low, a name that hides the device (a browser's, or none) at Medium, one step from either
    // end, and a named GPU at High.
    static Level StartLevel(std::string_view glRenderer);
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    // Whether the name says nothing of the device: empty, or a browser's generic WebGL name.
    static bool IsHiddenRenderer(std::string_view glRenderer);
};

} // namespace pz
