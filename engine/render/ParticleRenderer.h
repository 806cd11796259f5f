#pragma once

#include <vector>

#include "engine/render/FrameContext.h"
#include "engine/render/GlShader.h"

namespace pz {

// Draws every live particle of the playing particle systems as soft round billboards in one
// instanced call, blended over the scene without writing depth; render-internal.
class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init();
    void Release(bool contextAlive);
    void Draw(FrameContext& frame);

private:
    GlShader m_Shader;
    unsigned m_Vao = 0, m_CornerVbo = 0, m_InstanceVbo = 0;
    std::vector<float> m_Instances;
};

} // namespace pz
