#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace pz {

class Mesh;
class Material;

// Draws a mesh with its object's transform. Holds a list of shared materials (the first one is
// drawn; swapping the list is how appearance changes); renderers sharing a material share its
// parameter changes.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    // Renderers that are enabled on active objects, in creation order: what the renderer draws.
    // They join when enabled and leave when disabled or destroyed.
    static const std::vector<MeshRenderer*>& EnabledRenderers();

    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }

    // Replaces the material list with this one material.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_Materials; }
    // The first material, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    // This renderer's own copy of its first material, cloned on first call so edits recolour
    // only this object; null when it has no material.
    std::shared_ptr<Material> InstanceMaterial();

    bool CastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool ReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

protected:
    // A subclass that overrides these calls them: they keep EnabledRenderers() up to date.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> m_Mesh;
    std::vector<std::shared_ptr<Material>> m_Materials;
    bool m_Instanced = false;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
};

} // namespace pz
