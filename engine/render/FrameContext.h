#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderQuality.h"

namespace pz {

class Camera;

// What every render pass of one frame shares; render-internal.
struct FrameContext {
    const Camera* camera = nullptr;
    Matrix4 view{1};
    Matrix4 projection{1};
    Matrix4 viewProjection{1};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    int width = 1;
    int height = 1;
    int drawCalls = 0;
};

// Renderer-wide lighting and quality settings.
struct RenderSettings {
    Color skyAmbient{0.50f, 0.53f, 0.60f, 1};
    Color groundAmbient{0.30f, 0.27f, 0.25f, 1};
    float shadowDistance = 20.0f;
    RenderQualitySettings quality = RenderQuality::Settings(RenderQuality::Level::High);
};

} // namespace pz
