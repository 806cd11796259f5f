/*
 * Turns primitive shapes into child objects that draw them, and fits a contact shadow under the
 * finished model. AddPart takes meshes and materials from caches that are never emptied, so parts
 * with equal shapes or looks share them. AddContactShadow measures what the parts draw, which is
 * why it is called after them.
 */
#include "content/props/ModelParts.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pz::content {

namespace {
// Each mesh measures 1 along every axis, so scaling it by a part's size gives that size as full
// extents.
std::shared_ptr<Mesh> UnitMesh(PartShape shape) {
    static const std::shared_ptr<Mesh> box = Mesh::Box({1, 1, 1});
    static const std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 20);
    static const std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 20);
    static const std::shared_ptr<Mesh> cone = Mesh::Cone(0.5f, 1.0f, 20);
    switch (shape) {
    case PartShape::Box:
        return box;
    case PartShape::Sphere:
        return sphere;
    case PartShape::Cylinder:
        return cylinder;
    case PartShape::Cone:
        return cone;
    case PartShape::Torus:
        break;
    }
    return box;
}

// The two radii vary independently, which scaling one unit mesh could not give without distorting
// the tube, so a mesh is kept for each exact pair.
std::shared_ptr<Mesh> TorusMesh(float ring, float tube) {
    static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> cache;
    auto& mesh = cache[{ring, tube}];
    if (!mesh)
        mesh = Mesh::Torus(ring, tube, 24, 10);
    return mesh;
}

using LookKey = std::tuple<float, float, float, float, float, int, float, float, float, float, float>;
// A new PartLook field that affects drawing must be added here, or looks differing only in it
// would share a material.
LookKey KeyOf(const PartLook& l) {
    return {l.color.r,        l.color.g,        l.color.b,        l.color.a,        l.glossiness,  l.pattern,
            l.patternColor.r, l.patternColor.g, l.patternColor.b, l.patternColor.a, l.patternScale};
}
} // namespace

// The caller gets the cached object itself, so changing it alters each part with the same look.
std::shared_ptr<Material> PartMaterial(const PartLook& look) {
    static std::map<LookKey, std::shared_ptr<Material>> cache;
    auto& material = cache[KeyOf(look)];
    if (!material) {
        material = std::make_shared<Material>("Prop", look.color);
        material->SetFloat("_Glossiness", look.glossiness);
        if (look.pattern != 0) {
            material->SetFloat("_Pattern", static_cast<float>(look.pattern));
            material->SetColor("_PatternColor", look.patternColor);
            material->SetFloat("_PatternScale", look.patternScale);
        }
    }
    return material;
}

GameObject& AddPart(GameObject& parent, const char* name, PartShape shape, const Vector3& size,
                    const PartLook& look, const Vector3& position, const Vector3& euler) {
    GameObject* part = GameObject::Create(name, &parent.GetTransform());
    // Copied at this moment, so builders set the parent's layer before adding parts.
    part->SetLayer(parent.Layer());
    Transform& t = part->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    if (shape == PartShape::Torus) {
        part->AddComponent<MeshRenderer>(TorusMesh(size.x, size.y), PartMaterial(look));
    } else {
        // The scale would also stretch anything parented to this part, so limbs hang from unscaled
        // joints instead.
        t.SetLocalScale(size);
        part->AddComponent<MeshRenderer>(UnitMesh(shape), PartMaterial(look));
    }
    return *part;
}

void AddContactShadow(GameObject& root, float strength) {
    // Measuring in the root's own space makes the result independent of where the root stands.
    const Matrix4 toRoot = glm::inverse(root.GetTransform().LocalToWorldMatrix());
    Vector3 lo(1e30f), hi(-1e30f);
    for (const MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!renderer->GetMesh())
            continue;
        const Mesh::Bounds& b = renderer->GetMesh()->GetBounds();
        const Matrix4 m = toRoot * renderer->GetTransform().LocalToWorldMatrix();
        // The bits of corner pick max or min on x, y and z: corner 5 is max x, min y, max z. All
        // eight are needed because a turned part can have its extreme at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                            corner & 4 ? b.max.z : b.min.z};
            const Vector3 q = Vector3(m * Vector4(p, 1.0f));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    // With nothing drawn the bounds are still inverted, and no shadow is added.
    if (lo.x > hi.x)
        return;
    const Vector3 half = (hi - lo) * 0.5f;
    // Twice half.y is the full height. The vacuum is 0.78 wide but about 0.375 high, so its radius
    // is 0.375 rather than 0.39.
    const float radius = std::min(std::max(half.x, half.z), half.y * 2.0f);
    auto* shadow = root.AddComponent<ContactShadow>();
    shadow->SetRadius(radius);
    shadow->SetOffset({(lo.x + hi.x) * 0.5f, lo.y + radius, (lo.z + hi.z) * 0.5f});
    shadow->SetStrength(strength);
}

} // namespace pz::content
