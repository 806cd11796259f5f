#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameContext.h"
#include "engine/render/GlShader.h"
#include "engine/render/Mesh.h"

namespace pz {

class Material;
struct ContactSphere;

// Draws the mesh renderers: a shadow-map pass from the main light, then lit opaque meshes, then
// transparent ones back to front. Owns the GPU copies of meshes; render-internal.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init();
    // Frees GL objects when the context is alive, else just forgets them.
    void Release(bool contextAlive);
    // Draws into the bound framebuffer, restoring it after the shadow pass.
    void Draw(FrameContext& frame, const RenderSettings& settings, unsigned targetFramebuffer);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::weak_ptr<Mesh> mesh;
    };

    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    void PurgeDeadMeshes();
    bool EnsureShadowMap(int size);
    static void ApplyMaterial(GlShader& lit, const Material& material);
    // The contact shadows (at most limit) under a mesh's world box, into spheres and strengths;
    // returns how many.
    static int GatherContactShadows(const std::vector<ContactSphere>& contacts, int limit,
                                    const Mesh::Bounds& bounds, const Matrix4& model, Vector4* spheres,
                                    float* strengths);

    GlShader m_Lit;
    GlShader m_LitContact; // m_Lit with contact shadows, for the surfaces under bodies
    GlShader m_Shadow;
    std::unordered_map<uint64_t, GpuMesh> m_Meshes;
    std::shared_ptr<Material> m_DefaultMaterial;
    unsigned m_ShadowFbo = 0;
    unsigned m_ShadowTexture = 0;
    int m_ShadowSize = 0;
    int m_FramesSincePurge = 0;
};

} // namespace pz
