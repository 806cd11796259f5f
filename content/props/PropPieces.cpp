/*
 * Cuts the drawn parts of a prop into chunks and turns them into inactive rigid bodies held by a
 * Fracture. AddFracturePieces gathers the meshes and materials of the root's direct children, gets
 * the cut from CutFor, then builds a group of pieces with one shard per fragment. Only the cut
 * geometry is cached; the game objects are made anew for every root.
 */
#include "content/props/PropPieces.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Fracture.h"
#include "game/gameplay/PropLayers.h"

namespace pz::content {

namespace {
// Slivers below this share of the prop are left out: they would only flicker on the floor.
constexpr float kMinPieceShare = 0.03f;
// The burst, as a velocity change of an average piece (m/s): up and sideways, a little towards
// or away from the camera.
const Vector3 kBurstSpeed{3.0f, 4.0f, 1.5f};
constexpr float kPhysicsStep = 0.02f;

// Works byte by byte, so a key gives the same number on every run, which std::hash does not
// promise. The cast stops a negative char from sign-extending over the high bits.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

struct Cut {
    std::vector<MeshCutter::Chunk> chunks;
    float volume = 0;
};

// All eight corners are transformed, since a rotated box is no longer spanned by its min and max;
// i = 5 takes max.x, min.y, max.z. Without sources the result stays inside out, so pass at least
// one.
Mesh::Bounds BoundsOf(const std::vector<MeshCutter::Source>& sources) {
    Mesh::Bounds b{Vector3(1e9f), Vector3(-1e9f)};
    for (const auto& s : sources) {
        const Mesh::Bounds& m = s.Mesh->GetBounds();
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? m.max.x : m.min.x, (i & 2) ? m.max.y : m.min.y,
                                 (i & 4) ? m.max.z : m.min.z);
            const Vector3 p(s.Transform * Vector4(corner, 1.0f));
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

// Only the first call for a key does the work: later ones get that cut whatever sources and cuts
// they pass, so a key must stand for one model and one cut count. Map nodes do not move, so the
// reference stays valid as keys are added.
const Cut& CutFor(const std::string& key, const std::vector<MeshCutter::Source>& sources, int cuts) {
    static std::map<std::string, Cut> cache;
    auto [it, added] = cache.try_emplace(key);
    if (!added)
        return it->second;
    Cut& cut = it->second;
    for (const auto& s : sources)
        cut.volume += MeshCutter::Volume(MeshCutter::Soup::FromMesh(*s.Mesh, s.Transform));
    const auto planes = MeshCutter::RandomPlanes(BoundsOf(sources), cuts, Hash(key));
    cut.chunks = MeshCutter::Cut(sources, planes, cut.volume * kMinPieceShare);
    return cut;
}
} // namespace

void AddFracturePieces(GameObject& root, const std::string& key, const PieceSetup& setup) {
    // The parts as they are placed in the prop: its direct children that draw.
    std::vector<MeshCutter::Source> sources;
    std::vector<std::shared_ptr<Material>> materials;
    // Taking the root's own transform out keeps its scale from being baked into the pieces, which
    // get it anyway as its descendants.
    const Matrix4 toRoot = root.GetTransform().WorldToLocalMatrix();
    for (Transform* child : root.GetTransform().Children()) {
        const MeshRenderer* r = child->GetGameObject().GetComponent<MeshRenderer>();
        if (!r || !r->GetMesh())
            continue;
        sources.push_back({r->GetMesh(), toRoot * child->LocalToWorldMatrix()});
        // Pushed in step with sources, so a fragment's Source index finds the material of its
        // part.
        materials.push_back(r->SharedMaterial());
    }
    if (sources.empty())
        return;
    const Cut& cut = CutFor(key, sources, setup.cuts);
    if (cut.chunks.empty() || cut.volume <= 0)
        return;

    const int layer = PropLayers::Pieces();
    GameObject* group = GameObject::Create("Pieces", &root.GetTransform());
    group->SetLayer(layer);
    for (const MeshCutter::Chunk& chunk : cut.chunks) {
        GameObject* piece = GameObject::Create("Piece", &group->GetTransform());
        piece->SetLayer(layer);
        piece->GetTransform().SetLocalPosition(chunk.Center);
        // A chunk with a quarter of the volume of a 0.6 prop gets mass 0.15; the floor keeps a
        // tiny one from weighing next to nothing.
        piece->AddComponent<Rigidbody>()->SetMass(std::max(setup.mass * chunk.Volume / cut.volume, 0.005f));
        auto* hull = piece->AddComponent<ConvexHullCollider>();
        hull->SetPoints(chunk.HullPoints);
        hull->SetMaterial(setup.material);
        for (const MeshCutter::Fragment& f : chunk.Fragments) {
            GameObject* shard = GameObject::Create("Shard", &piece->GetTransform());
            shard->SetLayer(layer);
            shard->AddComponent<MeshRenderer>(f.Mesh, materials[static_cast<size_t>(f.Source)]);
        }
    }
    group->SetActive(false);

    auto* fracture = root.AddComponent<Fracture>();
    fracture->FractureRoot = group;
    // A force over one physics step gives the average piece the burst speed; lighter ones fly
    // faster.
    const float pieceMass = setup.mass / static_cast<float>(cut.chunks.size());
    // With mass 0.6 and 12 chunks the average piece is 0.05, and 0.05 / 0.02 = 2.5 makes the range
    // {7.5, 10, 3.75}.
    fracture->RandomForceRange3 = kBurstSpeed * (pieceMass / kPhysicsStep);
    if (AudioClipPtr clip = AudioClipLibrary::Get(setup.sound))
        fracture->m_FractureSFX.m_AudioClips = {clip};
}

} // namespace pz::content
