/*
 * Keeps one shared list of enabled renderers and manages the materials each renderer holds.
 * OnEnable joins the list, while OnDisable and the destructor both leave it. Setting new materials
 * also resets the instancing flag, so the next InstanceMaterial call clones again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace pz {

namespace {
ComponentList<MeshRenderer>& Enlisted() {
    static auto* list = new ComponentList<MeshRenderer>(); // never freed: renderers may outlive statics
    return *list;
}
} // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : m_Mesh(std::move(mesh)) {
    SetMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() {
    Enlisted().Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::EnabledRenderers() {
    return Enlisted().Items();
}

void MeshRenderer::OnEnable() {
    Enlisted().Add(this);
}

void MeshRenderer::OnDisable() {
    Enlisted().Remove(this);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    m_Materials.clear();
    // A null material leaves the list empty, whereas SetMaterials keeps null entries as given.
    if (material)
        m_Materials.push_back(std::move(material));
    m_Instanced = false;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    m_Instanced = false;
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

std::shared_ptr<Material> MeshRenderer::InstanceMaterial() {
    if (m_Materials.empty() || !m_Materials.front())
        return nullptr;
    if (!m_Instanced) {
        // The clone replaces only this renderer's list entry, so others keep the shared original;
        // later calls return the same clone.
        auto copy = m_Materials.front()->Clone();
        copy->SetName(copy->Name() + " (Instance)");
        m_Materials.front() = std::move(copy);
        m_Instanced = true;
    }
    return m_Materials.front();
}

} // namespace pz
