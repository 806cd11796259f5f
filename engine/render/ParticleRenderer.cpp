/*
 * Gathers the particles of all enabled systems into one float array and draws them as instanced
 * quads. Init builds the shader and vertex layout and must succeed before Draw is used. Draw
 * refills the instance buffer on each call that has particles, and Release gives up the GL
 * objects.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/render/Gl.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderSources.h"

namespace pz {

ParticleRenderer::~ParticleRenderer() {
    Release(false);
}

bool ParticleRenderer::Init() {
    if (!m_Shader.Build("Particles", ShaderSources::kParticleVertex, ShaderSources::kParticleFragment))
        return false;
    // Two triangles forming a unit quad centred on the origin, shared by every instance.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(1, &m_CornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_CornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &m_InstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    // Each instance is 8 floats: position and size in attribute 1, colour in attribute 2. Draw
    // must pack them in this order.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 advances the attribute once per instance, not per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Release(bool contextAlive) {
    if (contextAlive) {
        if (m_Vao)
            glDeleteVertexArrays(1, &m_Vao);
        if (m_CornerVbo)
            glDeleteBuffers(1, &m_CornerVbo);
        if (m_InstanceVbo)
            glDeleteBuffers(1, &m_InstanceVbo);
    } else {
        m_Shader.Abandon();
    }
    // Zeroed names make a repeated Release skip the deletes, as when the destructor runs after an
    // explicit call.
    m_Vao = m_CornerVbo = m_InstanceVbo = 0;
}

void ParticleRenderer::Draw(FrameContext& frame) {
    m_Instances.clear();
    for (const ParticleSystem* system : ParticleSystem::EnabledSystems())
        for (const ParticleSystem::Particle& p : system->Particles())
            m_Instances.insert(m_Instances.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                                   p.color.r, p.color.g, p.color.b, p.color.a});
    if (m_Instances.empty())
        return;
    // 24 floats, for example, make 3 instances.
    const GLsizei count = static_cast<GLsizei>(m_Instances.size() / 8);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Instances.size() * sizeof(float)),
                 m_Instances.data(), GL_STREAM_DRAW);
    m_Shader.Use();
    m_Shader.Set("u_ViewProjection", frame.viewProjection);
    m_Shader.Set("u_CameraRight", frame.cameraRight);
    m_Shader.Set("u_CameraUp", frame.cameraUp);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by nearer geometry but do not hide each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor: 0.5 drawn over 1 stays 1, where the colour factors would
    // give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_Vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++frame.drawCalls;
    glBindVertexArray(0);
    // Depth writes must come back on, since the mask also blocks later depth clears.
    glDepthMask(GL_TRUE);
}

} // namespace pz
