#pragma once

#include <array>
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
    // Shadow-map passes drawn since Init: the map is redrawn only when a shadow caster, the light
    // or the camera's fitted light view changed.
    int ShadowPasses() const { return m_ShadowPasses; }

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

    // The lit program for one count of shadow-map lookups, plain and with contact shadows (for
    // the surfaces under bodies); built when a quality level first asks for that count.
    struct LitPrograms {
        GlShader plain;
        GlShader contact;
        bool tried = false;
    };
    // The programs for `taps` lookups (1, 4 or 9; others round up), with or without highlights,
    // or the cheapest set when those do not build.
    LitPrograms& Lit(int taps, bool highlights);

    std::array<LitPrograms, 6> m_Lit; // 1, 4 and 9 lookups without highlights, then with
    GlShader m_Shadow;
    std::unordered_map<uint64_t, GpuMesh> m_Meshes;
    std::shared_ptr<Material> m_DefaultMaterial;
    unsigned m_ShadowFbo = 0;
    unsigned m_ShadowTexture = 0;
    int m_ShadowSize = 0;
    // What the shadow map holds: the light's view and each caster's mesh and placement, in
    // drawing order; a frame that matches all of them reuses the map.
    struct ShadowCaster {
        uint64_t mesh;
        Matrix4 model;
        bool operator==(const ShadowCaster&) const = default;
    };
    bool m_ShadowValid = false;
    Matrix4 m_ShadowLightView{1};
    std::vector<ShadowCaster> m_ShadowCasters, m_FrameCasters;
    int m_ShadowPasses = 0;
    int m_FramesSincePurge = 0;
};

} // namespace pz
