/*
 * Turns the enabled mesh renderers into GL draw calls for one frame and keeps the GL objects this
 * needs between frames. Init must succeed in a live context before Draw is called; Release ends
 * that context's use. Draw sorts renderers into opaque and transparent lists, redraws the depth
 * map seen from the light if its contents changed, then draws both lists with the lit programs.
 * Meshes reach the GPU on first use through Upload and leave it in PurgeDeadMeshes once their
 * owner has dropped them. The shadow and lit passes share one light matrix and the same item
 * lists, so shadow lookups line up with what was drawn.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/Gl.h"
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSources.h"

namespace pz {

// One contact shadow of this frame: world centre and radius, strength.
struct ContactSphere {
    // The centre is in xyz and the radius in w, the layout of the shader's u_Occluders, so it is
    // passed on unchanged.
    Vector4 sphere;
    float strength;
};

namespace {
// Behind-the-view distance kept in the shadow map, so casters above the camera still cast.
constexpr float kShadowCasterReach = 30.0f;

// Lives for one Draw call only: the pointers are borrowed from the renderers. The model matrix is
// read once so that the shadow pass, its reuse test and the lit pass agree on the placement.
struct DrawItem {
    const MeshRenderer* renderer;
    const Material* material;
    Matrix4 model;
    float depth; // distance along the view, for sorting transparent items
};

// The defaults light a scene that has no main Light. The direction is the way the light travels,
// so the shader negates it to point at the light.
struct SunState {
    Vector3 direction{0.35f, -0.85f, 0.4f};
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 0.75f;
    bool shadows = true;
    float softness = 0.5f;
    float strength = 0.6f;
};

SunState ReadSun() {
    SunState sun;
    if (const Light* light = Light::Main()) {
        sun.direction = light->Direction();
        sun.color = light->GetColor();
        sun.intensity = light->Intensity();
        sun.shadows = light->Shadows();
        sun.softness = light->ShadowSoftness();
        sun.strength = light->ShadowStrength();
    } else {
        // The default vector is slightly longer than 1 (about 1.0025), and the shader's dot
        // products need unit length. A Light's own direction is used as it comes.
        sun.direction = glm::normalize(sun.direction);
    }
    return sun;
}

// Orthographic light view fitted around the visible slice of the view frustum, snapped to whole
// texels so shadows do not shimmer as the camera moves.
Matrix4 FitLightViewProjection(const FrameContext& frame, const Vector3& lightDir, float distance,
                               int texels) {
    const Camera& camera = *frame.camera;
    float nearPlane = camera.NearClipPlane();
    // Keeps the slice at least 0.01 deep even if the shadow distance is shorter than the near
    // plane. With near 0.3, far 500 and distance 40 the slice runs from 0.3 to 40.
    float farPlane = std::max(nearPlane + 0.01f, std::min(camera.FarClipPlane(), distance));
    Matrix4 invView = glm::inverse(frame.view);
    std::array<Vector3, 8> corners;
    int k = 0;
    for (float d : {nearPlane, farPlane}) {
        // An orthographic view has the same height at both planes; a perspective one grows with d:
        // a 60 degree field of view at d = 10 gives 10 * tan(30°), about 5.77.
        float halfH = camera.Orthographic() ? camera.OrthographicSize()
                                            : d * std::tan(camera.FieldOfView() * Math::Deg2Rad * 0.5f);
        float halfW = halfH * camera.Aspect();
        const Vector2 shift = camera.LensShift(); // the screen's edges lie off the axis by it
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f})
                corners[k++] =
                    Vector3(invView * Vector4((sx - shift.x) * halfW, (sy - shift.y) * halfH, -d, 1));
    }
    // A sphere around the corners, not a tight box, is fitted: its size does not depend on how the
    // camera is turned, so the texel size stays the same while the view rotates.
    Vector3 centre(0);
    for (const Vector3& c : corners)
        centre += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounds up to a sixteenth so that tiny float differences between frames do not change the
    // texel size: 10.03 becomes 161 / 16 = 10.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // takes z as its up axis.
    Vector3 up = std::abs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // A pure rotation about the world origin: the texel grid below is thereby fixed in the world
    // and does not travel with the camera.
    Matrix4 axes = glm::lookAt(Vector3(0), lightDir, up);
    Vector3 lightSpace = Vector3(axes * Vector4(centre, 1));
    // World size of one texel: radius 16 in a 1024 map gives 32 / 1024 = 0.03125. The centre then
    // moves in whole steps of it across the light's view; depth along the light is not snapped.
    float texel = 2 * radius / static_cast<float>(texels);
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;
    centre = Vector3(glm::inverse(axes) * Vector4(lightSpace, 1));

    // The eye sits radius + reach before the centre, so the far plane at 2 * radius + reach just
    // touches the far side of the sphere. Changing one of the two distances means changing the
    // other.
    Matrix4 view = glm::lookAt(centre - lightDir * (radius + kShadowCasterReach), centre, up);
    Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + kShadowCasterReach);
    return projection * view;
}
// Contact shadows reach this many radii from a body's centre (the shader's cover ends there).
constexpr float kContactReach = 4.0f;
// Must match the array sizes and the loop bound of ContactLight in the lit fragment shader.
constexpr int kMaxContactShadows = 4; // the lit shader's slots

// The world box around a mesh's local bounds under a model matrix.
void WorldBox(const Mesh::Bounds& bounds, const Matrix4& model, Vector3& lo, Vector3& hi) {
    const Vector3 centre = Vector3(model * Vector4((bounds.min + bounds.max) * 0.5f, 1.0f));
    const Vector3 half = (bounds.max - bounds.min) * 0.5f;
    // Each world extent is the sum of the absolute contributions of the three local axes, so
    // rotation and mirroring cannot shrink the box. A cube of half size 1 turned 45° about y gets
    // an x extent of about 1.41.
    const glm::mat3 m(model);
    Vector3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(m[axis]) * half[axis];
    lo = centre - extent;
    hi = centre + extent;
}
} // namespace

// Makes no GL calls, as the context may already be gone by now. To free the GL objects, the owner
// has to call Release(true) while the context lives.
SceneRenderer::~SceneRenderer() {
    Release(false);
}

// Needs a current GL context. Returns false when the cheapest lit pair or the shadow program does
// not build; the costlier lit sets may fail later, since Lit falls back to this pair.
bool SceneRenderer::Init() {
    m_DefaultMaterial = std::make_shared<Material>("Default", Color{0.8f, 0.8f, 0.8f, 1});
    // The cheapest lit set is built now, so a source that does not compile is known at once.
    Lit(1, false);
    return m_Lit[0].plain.Valid() && m_Lit[0].contact.Valid() &&
           m_Shadow.Build("Shadow", ShaderSources::kShadowVertex, ShaderSources::kShadowFragment);
}

// Picks a slot from the lookup count and the highlights flag, and builds it on first request.
SceneRenderer::LitPrograms& SceneRenderer::Lit(int taps, bool highlights) {
    static constexpr std::array<int, 3> kTaps{1, 4, 9};
    size_t tapIndex = 0;
    // Rounds up to the next supported count and stops at the last: 2 gives 4, 5 gives 9, 16 also
    // gives 9, and 0 gives 1.
    while (tapIndex + 1 < kTaps.size() && taps > kTaps[tapIndex])
        ++tapIndex;
    // Slots 0 to 2 have no highlights, 3 to 5 have them: 4 lookups with highlights is 1 + 3 = 4.
    const size_t index = tapIndex + (highlights ? kTaps.size() : 0);
    LitPrograms& set = m_Lit[index];
    if (!set.tried) {
        // Set before building, so a set that fails is not compiled again each frame.
        set.tried = true;
        // The defines must come before the fragment source, which tests them with #ifdef and falls
        // back to 9 lookups if SHADOW_TAPS is not set.
        const std::string define = "#define SHADOW_TAPS " + std::to_string(kTaps[tapIndex]) + "\n" +
                                   (highlights ? "" : ShaderSources::kNoHighlightsDefine);
        const std::string plain = define + ShaderSources::kLitFragment;
        const std::string contact = define + ShaderSources::kContactDefine + ShaderSources::kLitFragment;
        const std::string name = "Lit" + std::to_string(kTaps[tapIndex]) + (highlights ? "" : "Plain");
        if (!set.plain.Build(name, ShaderSources::kLitVertex, plain.c_str()) ||
            !set.contact.Build(name + "Contact", ShaderSources::kLitVertex, contact.c_str())) {
            // Both go if either fails, so a valid plain program implies a valid contact one; the
            // check at the end relies on that.
            set.plain.Delete();
            set.contact.Delete();
        }
    }
    // Slot 0 is its own last resort and is returned even if invalid; Init reports that case.
    return set.plain.Valid() || index == 0 ? set : m_Lit[0];
}

// With a dead context the old names mean nothing, so they are dropped without GL calls. Either way
// the caches end up empty and the renderer can be initialised again.
void SceneRenderer::Release(bool contextAlive) {
    if (contextAlive) {
        for (auto& [id, gpu] : m_Meshes) {
            glDeleteVertexArrays(1, &gpu.vao);
            glDeleteBuffers(1, &gpu.vbo);
            glDeleteBuffers(1, &gpu.ebo);
        }
        if (m_ShadowFbo)
            glDeleteFramebuffers(1, &m_ShadowFbo);
        if (m_ShadowTexture)
            glDeleteTextures(1, &m_ShadowTexture);
    } else {
        m_Shadow.Abandon();
    }
    for (LitPrograms& set : m_Lit) {
        for (GlShader* program : {&set.plain, &set.contact}) {
            if (contextAlive)
                program->Delete();
            else
                program->Abandon();
        }
        // Lets Lit build the set again in the next context.
        set.tried = false;
    }
    m_Meshes.clear();
    m_ShadowFbo = m_ShadowTexture = 0;
    m_ShadowSize = 0;
    // Without this the next context could take its new, undrawn map for one that already holds the
    // old casters.
    m_ShadowValid = false;
    m_ShadowCasters.clear();
    m_ShadowPasses = 0;
}

// Returns the cached copy by mesh id, or builds it. A cached id is returned without looking at the
// vertex data again. The pointer survives later insertions into the map, but not the erasing of
// its entry by PurgeDeadMeshes or Release.
const SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto it = m_Meshes.find(mesh->Id());
    if (it != m_Meshes.end())
        return &it->second;
    GpuMesh gpu;
    // A weak reference, so the cache does not keep the mesh alive and can tell when it has died.
    gpu.mesh = mesh;
    gpu.indexCount = static_cast<int>(mesh->Indices().size());
    const size_t n = mesh->VertexCount();
    std::vector<float> interleaved;
    // Eight floats a vertex: position, normal, uv. Normals and uvs are read by the same index as
    // positions, so they need at least as many entries.
    interleaved.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh->Positions()[i];
        const Vector3& nm = mesh->Normals()[i];
        const Vector2& uv = mesh->Uvs()[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ebo);
    // The vertex array records this binding, so it must be made while gpu.vao is bound; drawing
    // later binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24. Locations 0, 1 and 2
    // are those declared in the lit vertex shader; the shadow shader reads only 0.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later element buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
    return &m_Meshes.emplace(mesh->Id(), gpu).first->second;
}

// Scans on one call in 120, since dead meshes cost only memory until then. Runs at the start of
// Draw, before that frame takes pointers into the map, and needs the live context.
void SceneRenderer::PurgeDeadMeshes() {
    if (++m_FramesSincePurge < 120)
        return;
    m_FramesSincePurge = 0;
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the depth texture and its framebuffer, or keeps them if the size is unchanged. After a
// rebuild the shadow framebuffer stays bound; the map is then marked invalid, so Draw runs the
// shadow pass, which binds the target again.
bool SceneRenderer::EnsureShadowMap(int size) {
    if (m_ShadowTexture && m_ShadowSize == size)
        return true;
    m_ShadowValid = false;
    if (m_ShadowFbo)
        glDeleteFramebuffers(1, &m_ShadowFbo);
    if (m_ShadowTexture)
        glDeleteTextures(1, &m_ShadowTexture);
    glGenTextures(1, &m_ShadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, gl::kShadowDepthFormat, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader samples through sampler2DShadow, which needs compare mode: a lookup returns how
    // much of the surface is lit, not a depth. Linear filtering blends the comparisons of
    // neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTexture, 0);
    const GLenum noColour = GL_NONE; // glDrawBuffer is not in ES
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    m_ShadowSize = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render: the shadow map framebuffer is incomplete; shadows are off");
        glDeleteFramebuffers(1, &m_ShadowFbo);
        glDeleteTextures(1, &m_ShadowTexture);
        m_ShadowFbo = m_ShadowTexture = 0;
        return false;
    }
    return true;
}

// The program must already be in use. Values a material does not set get a default here, so
// nothing carries over from the item drawn before.
void SceneRenderer::ApplyMaterial(GlShader& lit, const Material& material) {
    std::array<Vector4, Material::kMaxPaletteColors> palette{};
    const auto& colours = material.GetVectorArray(Material::kPaletteColors);
    // One past the last non-zero colour: red, green, zero, blue, zero gives 4, so a zero between
    // colours still counts.
    int count = 0;
    for (int i = 0; i < static_cast<int>(std::min<size_t>(colours.size(), palette.size())); ++i) {
        palette[i] = colours[i];
        // Trailing zero entries are unused slots of a shorter palette.
        if (colours[i] != Vector4(0))
            count = i + 1;
    }
    std::array<float, Material::kMaxBiases> biases{};
    const auto& biasValues = material.GetFloatArray(Material::kBiases);
    int biasCount = static_cast<int>(std::min<size_t>(biasValues.size(), biases.size()));
    std::copy_n(biasValues.begin(), biasCount, biases.begin());

    lit.Set("u_Color", material.GetColor());
    // The whole array is sent, zeros included, which overwrites the previous material's longer
    // palette.
    lit.SetArray("u_Palette", palette.data(), static_cast<int>(palette.size()));
    lit.Set("u_PaletteCount", count);
    lit.SetArray("u_Biases", biases.data(), static_cast<int>(biases.size()));
    // Fewer biases than colour steps is fine: the shader uses the last one for the remaining
    // steps, and a linear blend when there are none.
    lit.Set("u_BiasCount", biasCount);
    // A negative index means the gradient along the height; 0 or more picks one flat colour.
    lit.Set("u_PaletteIndex", material.GetFloat("_PaletteIndex", -1.0f));
    lit.Set("u_TexOffset", material.GetTextureOffset(Material::kMainTexture));
    // The shader knows 1 (stripes), 2 (checks) and 3 (dots); other values draw no pattern.
    lit.Set("u_Pattern", static_cast<int>(material.GetFloat("_Pattern", 0)));
    lit.Set("u_PatternColor",
            material.HasColor("_PatternColor") ? material.GetColor("_PatternColor") : Color{1, 1, 1, 1});
    lit.Set("u_PatternScale", material.GetFloat("_PatternScale", 8.0f));
    lit.Set("u_Glossiness", material.GetFloat("_Glossiness", 0.2f));
    lit.Set("u_Emission", material.GetFloat("_Emission", 0.0f));
}

// Takes the first matches in list order, not the nearest ones. Both output arrays must have room
// for limit entries.
int SceneRenderer::GatherContactShadows(const std::vector<ContactSphere>& contacts, int limit,
                                        const Mesh::Bounds& bounds, const Matrix4& model, Vector4* spheres,
                                        float* strengths) {
    if (contacts.empty())
        return 0;
    Vector3 lo, hi;
    WorldBox(bounds, model, lo, hi);
    int count = 0;
    for (const ContactSphere& c : contacts) {
        if (count >= limit)
            break;
        const Vector3 centre(c.sphere);
        // Only what lies under the body takes its shadow: a surface whose top rises past the
        // body's middle stands beside it (a neighbouring prop, a wall) and is skipped.
        if (hi.y > centre.y + c.sphere.w * 0.5f)
            continue;
        // The distance is from the centre to the closest point of the box, 0 if the centre is
        // inside, compared squared to save a root. A radius of 0.5 reaches 2 units, where the
        // shader's cover falls to 1/16 - 0.0625 = 0.
        const float reach = c.sphere.w * kContactReach;
        const Vector3 nearest = glm::clamp(centre, lo, hi);
        if (glm::dot(nearest - centre, nearest - centre) > reach * reach)
            continue;
        spheres[count] = c.sphere;
        strengths[count] = c.strength;
        ++count;
    }
    return count;
}

// The target framebuffer and viewport must be set by the caller: they are set here only after a
// shadow pass, not on frames that reuse the map.
void SceneRenderer::Draw(FrameContext& frame, const RenderSettings& settings, unsigned targetFramebuffer) {
    PurgeDeadMeshes();
    std::vector<DrawItem> opaque, transparent;
    const Matrix4 view = frame.view;
    // Drawn after the frame's destruction, so every enabled renderer counts.
    for (const MeshRenderer* r : MeshRenderer::EnabledRenderers()) {
        // Nothing to draw; skipping here also keeps such meshes out of Upload and out of the
        // caster list.
        if (!r->GetMesh() || r->GetMesh()->Indices().empty())
            continue;
        const Material* material = r->SharedMaterial() ? r->SharedMaterial().get() : m_DefaultMaterial.get();
        Matrix4 model = r->GetTransform().LocalToWorldMatrix();
        // The view looks down negative z, hence the sign. Column 3 is the object's origin, so
        // large transparent objects sort by that point and not by their nearest surface.
        float depth = -(view * model[3]).z;
        (material->GetColor().a < 0.999f ? transparent : opaque).push_back({r, material, model, depth});
    }
    // Farthest first, as blending needs. The stable sort keeps items of equal depth in the same
    // order from frame to frame, so they do not flicker.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // The registered contact shadows, gathered once; each surface takes those within reach.
    std::vector<ContactSphere> contacts;
    // The clamp protects the fixed-size arrays filled in drawList, whatever the quality settings
    // ask for.
    const int contactLimit = std::clamp(settings.quality.contactShadows, 0, kMaxContactShadows);
    if (contactLimit > 0)
        for (const ContactShadow* c : ContactShadow::Enabled()) {
            const GameObject& go = c->GetGameObject();
            if (c->IsDestroying() || go.IsDestroying() || !go.ActiveInHierarchy() || c->Radius() <= 0.0f ||
                c->Strength() <= 0.0f)
                continue;
            contacts.push_back({c->WorldSphere(), c->Strength()});
        }

    const SunState sun = ReadSun();
    // The map is created only if the light and the quality both want shadows; if creating it
    // fails, the frame is drawn without them.
    const bool shadows =
        sun.shadows && settings.quality.shadowMapSize > 0 && EnsureShadowMap(settings.quality.shadowMapSize);
    Matrix4 lightViewProjection(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (shadows) {
        lightViewProjection =
            FitLightViewProjection(frame, sun.direction, settings.shadowDistance, m_ShadowSize);
        // The casters of this frame, from the draw lists already built (registered renderers only).
        m_FrameCasters.clear();
        // The order counts in the comparison below, so transparent casters that swap places in the
        // depth sort also cause a redraw.
        for (const auto* list : {&opaque, &transparent})
            for (const DrawItem& item : *list)
                if (item.renderer->CastShadows())
                    m_FrameCasters.push_back({item.renderer->GetMesh()->Id(), item.model});
        // Exact comparison is enough, because an unchanged camera, light and set of casters
        // produce the same numbers again. Meshes are compared by id, not by content.
        const bool reuse =
            m_ShadowValid && m_ShadowLightView == lightViewProjection && m_FrameCasters == m_ShadowCasters;
        if (!reuse) {
            glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
            glViewport(0, 0, m_ShadowSize, m_ShadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            // Both sides of a face cast, so open meshes leave no gaps and the winding of mirrored
            // objects does not matter here.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depth away from the light, more on steep faces, so surfaces do not
            // shadow themselves. It works together with the bias in ShadowTerm.
            glPolygonOffset(1.5f, 3.0f);
            m_Shadow.Use();
            m_Shadow.Set("u_LightViewProjection", lightViewProjection);
            for (const auto* list : {&opaque, &transparent})
                for (const DrawItem& item : *list) {
                    if (!item.renderer->CastShadows())
                        continue;
                    const GpuMesh* gpu = Upload(item.renderer->GetMesh());
                    m_Shadow.Set("u_Model", item.model);
                    glBindVertexArray(gpu->vao);
                    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
                    ++frame.drawCalls;
                }
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
            glViewport(0, 0, frame.width, frame.height);
            m_ShadowValid = true;
            m_ShadowLightView = lightViewProjection;
            // Swapping keeps the storage of both vectors; the old list left in m_FrameCasters is
            // cleared before its next use.
            std::swap(m_ShadowCasters, m_FrameCasters);
            ++m_ShadowPasses;
        }
    }

    LitPrograms& programs = Lit(settings.quality.shadowTaps, settings.quality.highlights);
    // Uniforms belong to a program, so both need the frame's values. The order matters: plain
    // comes last and stays in use, which is what current assumes below.
    for (GlShader* lit : {&programs.contact, &programs.plain}) {
        lit->Use();
        lit->Set("u_ViewProjection", frame.viewProjection);
        lit->Set("u_LightViewProjection", lightViewProjection);
        lit->Set("u_CameraPos", frame.cameraPosition);
        lit->Set("u_LightDir", sun.direction);
        lit->Set("u_LightColor", Vector3(sun.color.r, sun.color.g, sun.color.b) * sun.intensity);
        lit->Set("u_SkyColor", Vector3(settings.skyAmbient.r, settings.skyAmbient.g, settings.skyAmbient.b));
        lit->Set("u_GroundColor",
                 Vector3(settings.groundAmbient.r, settings.groundAmbient.g, settings.groundAmbient.b));
        lit->Set("u_ShadowStrength", sun.strength);
        lit->Set("u_ShadowSoftness", sun.softness);
        // The shader's step of one texel. At 0 it is not read, since u_ShadowsOn is then 0 for the
        // items drawn.
        lit->Set("u_ShadowTexel", shadows ? 1.0f / static_cast<float>(m_ShadowSize) : 0.0f);
        lit->Set("u_ShadowMap", 0);
    }
    GlShader* current = &programs.plain;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? m_ShadowTexture : 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    auto drawList = [&](const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            const GpuMesh* gpu = Upload(item.renderer->GetMesh());
            const Mesh::Bounds& bounds = item.renderer->GetMesh()->GetBounds();
            std::array<Vector4, kMaxContactShadows> spheres{};
            std::array<float, kMaxContactShadows> strengths{};
            const int contactCount = GatherContactShadows(contacts, contactLimit, bounds, item.model,
                                                          spheres.data(), strengths.data());
            GlShader& lit = contactCount > 0 ? programs.contact : programs.plain;
            // Switches only on a change, and before the first Set, since the uniforms below have
            // to go to the program in use.
            if (&lit != current) {
                lit.Use();
                current = &lit;
            }
            if (contactCount > 0) {
                // All slots are sent: the unused ones hold radius 0 and add no cover, so the
                // shader can loop over a fixed count.
                lit.SetArray("u_Occluders", spheres.data(), kMaxContactShadows);
                lit.SetArray("u_OccluderStrength", strengths.data(), kMaxContactShadows);
            }
            // Lowest y and height in local space, for the palette gradient: a mesh from -1 to 3
            // sends (-1, 4), and a vertex at y = 1 gets height 0.5.
            lit.Set("u_HeightRange", Vector2(bounds.min.y, bounds.max.y - bounds.min.y));
            lit.Set("u_Model", item.model);
            // The inverse transpose keeps normals perpendicular to the surface under uneven
            // scaling, where the model matrix itself would tilt them.
            lit.Set("u_NormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
            lit.Set("u_ShadowsOn", shadows && item.renderer->ReceiveShadows() ? 1 : 0);
            ApplyMaterial(lit, *item.material);
            // The view mirrors z, so outside faces wind clockwise on screen; mirrored objects flip back.
            glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
            glBindVertexArray(gpu->vao);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++frame.drawCalls;
        }
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawList(opaque);
    glEnable(GL_BLEND);
    // Alpha is blended with factor ONE so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones through the depth test, but do not write
    // depth and so do not cut each other out.
    glDepthMask(GL_FALSE);
    drawList(transparent);
    // Must be back on before the next frame: glClear obeys the depth mask, so the shadow map would
    // otherwise not be cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace pz
