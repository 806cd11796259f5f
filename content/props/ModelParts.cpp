/*
 * Builds drawable child objects out of a few shared primitives. AddPart makes the child, places it
 * and gives it a MeshRenderer whose mesh and material come from function-local static caches.
 * Parts of equal look share one material object, so changing it through one part changes them all.
 * The caches are never emptied, so their entries last as long as the program.
 */
#include "content/props/ModelParts.h"

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pz::content {

namespace {
// Each mesh is 1 unit across, so a local scale of 0.2 draws it 0.2 wide. Torus would end up as the
// box, but AddPart sends that shape to TorusMesh instead.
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

// Each pair of radii needs its own mesh, since scaling one torus would change ring and tube
// together. The lookup leaves a null entry the first time, which is then filled.
std::shared_ptr<Mesh> TorusMesh(float ring, float tube) {
    static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> cache;
    auto& mesh = cache[{ring, tube}];
    if (!mesh)
        mesh = Mesh::Torus(ring, tube, 24, 10);
    return mesh;
}

using LookKey = std::tuple<float, float, float, float, float, int, float, float, float, float, float>;
// Each field of PartLook has to be in the key: looks differing only in a field left out would get
// the same material.
LookKey KeyOf(const PartLook& l) {
    return {l.color.r,        l.color.g,        l.color.b,        l.color.a,        l.glossiness,  l.pattern,
            l.patternColor.r, l.patternColor.g, l.patternColor.b, l.patternColor.a, l.patternScale};
}
} // namespace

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
    // Copied once, at this moment, so the parent's layer must be set before its parts are added.
    part->SetLayer(parent.Layer());
    Transform& t = part->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    if (shape == PartShape::Torus) {
        part->AddComponent<MeshRenderer>(TorusMesh(size.x, size.y), PartMaterial(look));
    } else {
        t.SetLocalScale(size);
        part->AddComponent<MeshRenderer>(UnitMesh(shape), PartMaterial(look));
    }
    return *part;
}

} // namespace pz::content
