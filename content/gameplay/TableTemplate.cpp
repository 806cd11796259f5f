#include "content/gameplay/GameplayTemplates.h"

#include <memory>
#include <vector>

#include "content/props/ModelParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PropLayers.h"

namespace pz::content {

namespace {
constexpr float kHalfLength = 1.2f; // along x; the +x edge is where props leave
constexpr float kHalfDepth = 0.8f;
constexpr float kTopThickness = 0.08f;
constexpr float kFloorTop = -0.9f;

// The cloth: a sheet a hair above the top, its -x end (towards the cat on cloth levels) hanging
// down for the paw to pull, short drapes on the other sides.
constexpr float kClothLift = 0.013f;
constexpr float kClothOverhang = 0.03f;
constexpr float kClothHang = 0.42f; // the pulled end
constexpr float kClothSkirt = 0.16f;
constexpr float kClothBodyThickness = 0.012f;

struct TableStyle {
    const char* name;
    PartLook top;
    PartLook legs;
    PartLook runner;
    bool roundLegs;
    Color cloth;
    Color clothChecks;
};

const TableStyle kStyles[] = {
    {kTableTemplate,
     {{0.62f, 0.4f, 0.24f}, 0.35f},
     {{0.45f, 0.28f, 0.16f}, 0.3f},
     {{0.93f, 0.88f, 0.78f}, 0.1f, 1, {0.85f, 0.35f, 0.3f}, 10.0f},
     false,
     {0.97f, 0.95f, 0.9f},
     {0.85f, 0.18f, 0.16f}},
    {kTableLivingRoomTemplate,
     {{0.42f, 0.26f, 0.16f}, 0.45f},
     {{0.3f, 0.18f, 0.1f}, 0.4f},
     {{0.85f, 0.88f, 0.95f}, 0.1f, 1, {0.3f, 0.4f, 0.7f}, 10.0f},
     true,
     {0.96f, 0.96f, 0.98f},
     {0.2f, 0.36f, 0.75f}},
    {kTableStudyTemplate,
     {{0.55f, 0.62f, 0.5f}, 0.25f},
     {{0.9f, 0.86f, 0.76f}, 0.2f},
     {{0.96f, 0.92f, 0.8f}, 0.1f, 1, {0.55f, 0.42f, 0.25f}, 10.0f},
     false,
     {0.97f, 0.93f, 0.8f},
     {0.25f, 0.5f, 0.3f}},
};

// A solid piece of the table: its drawn box and a matching collider, tagged and on the table's
// layer for the overhang rays and the landing checks.
GameObject& Solid(GameObject& table, const char* name, const Vector3& center, const Vector3& size,
                  const PartLook& look) {
    GameObject& part = AddPart(table, name, PartShape::Box, size, look, center);
    PropLayers::MarkTable(part);
    part.AddComponent<BoxCollider>(); // unit box, scaled with the part
    return part;
}

// A turned leg; its collider is a box like the square legs', which props hardly tell apart.
GameObject& RoundLeg(GameObject& table, const Vector3& center, float height, const PartLook& look) {
    GameObject& part = AddPart(table, "Leg", PartShape::Cylinder, {0.11f, height, 0.11f}, look, center);
    PropLayers::MarkTable(part);
    part.AddComponent<BoxCollider>();
    return part;
}

// Adds a two-sided strip: rows of points, each row one cross-section, with their uvs.
class SheetBuilder {
public:
    void Strip(const std::vector<std::vector<Vector3>>& rows, const std::vector<std::vector<Vector2>>& uvs) {
        const size_t cols = rows.front().size();
        for (int side = 0; side < 2; ++side) {
            const uint32_t base = static_cast<uint32_t>(m_Positions.size());
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t c = 0; c < cols; ++c) {
                    m_Positions.push_back(rows[r][c]);
                    m_Uvs.push_back(uvs[r][c]);
                    m_Normals.push_back(Normal(rows, r, c) * (side == 0 ? 1.0f : -1.0f));
                }
            for (size_t r = 0; r + 1 < rows.size(); ++r)
                for (size_t c = 0; c + 1 < cols; ++c) {
                    const uint32_t a = base + static_cast<uint32_t>(r * cols + c);
                    const uint32_t b = a + 1;
                    const uint32_t d = a + static_cast<uint32_t>(cols);
                    const uint32_t e = d + 1;
                    // Counter-clockwise seen from the side the normal points to.
                    if (side == 0)
                        m_Indices.insert(m_Indices.end(), {a, b, d, b, e, d});
                    else
                        m_Indices.insert(m_Indices.end(), {a, d, b, b, d, e});
                }
        }
    }
    std::shared_ptr<Mesh> Build() {
        return std::make_shared<Mesh>("TableCloth", m_Positions, m_Normals, m_Uvs, m_Indices);
    }

private:
    // The face normal of the quad at (r, c), oriented by the rows' order.
    static Vector3 Normal(const std::vector<std::vector<Vector3>>& rows, size_t r, size_t c) {
        const size_t r1 = r + 1 < rows.size() ? r + 1 : r;
        const size_t r0 = r1 == r ? r - 1 : r;
        const size_t c1 = c + 1 < rows[r].size() ? c + 1 : c;
        const size_t c0 = c1 == c ? c - 1 : c;
        const Vector3 along = rows[r1][c] - rows[r0][c];
        const Vector3 across = rows[r][c1] - rows[r][c0];
        const Vector3 n = glm::cross(across, along);
        const float length = glm::length(n);
        return length > 0.0f ? n / length : Vector3(0, 1, 0);
    }

    std::vector<Vector3> m_Positions, m_Normals;
    std::vector<Vector2> m_Uvs;
    std::vector<uint32_t> m_Indices;
};

// The cloth's profile along x: from the bottom of the pulled end, over the top, down the +x
// skirt. Uv v is the length along it in metres, so the checks scroll down the pulled end and
// along -x on the top as v's offset grows; u runs across in metres.
std::shared_ptr<Mesh> ClothMesh() {
    const float edge = kHalfLength + kClothOverhang * 0.5f;
    const std::vector<Vector2> profile = {
        {-edge - kClothOverhang, kClothLift - kClothHang},
        {-edge - kClothOverhang * 0.8f, kClothLift - kClothHang * 0.5f},
        {-edge - kClothOverhang * 0.3f, kClothLift - 0.03f},
        {-edge, kClothLift},
        {-kHalfLength * 0.5f, kClothLift},
        {0.0f, kClothLift},
        {kHalfLength * 0.5f, kClothLift},
        {edge, kClothLift},
        {edge + kClothOverhang * 0.3f, kClothLift - 0.03f},
        {edge + kClothOverhang * 0.6f, kClothLift - kClothSkirt},
    };
    std::vector<float> v(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        v[i] = v[i - 1] + glm::length(profile[i] - profile[i - 1]);

    const float depth = kHalfDepth + kClothOverhang * 0.5f;
    constexpr int kAcross = 6;
    SheetBuilder sheet;
    // The main sheet, extruded across z.
    std::vector<std::vector<Vector3>> rows;
    std::vector<std::vector<Vector2>> uvs;
    for (size_t i = 0; i < profile.size(); ++i) {
        std::vector<Vector3> row;
        std::vector<Vector2> uv;
        for (int k = 0; k <= kAcross; ++k) {
            const float z = -depth + 2.0f * depth * static_cast<float>(k) / kAcross;
            row.emplace_back(profile[i].x, profile[i].y, z);
            uv.emplace_back(z, v[i]);
        }
        rows.push_back(std::move(row));
        uvs.push_back(std::move(uv));
    }
    sheet.Strip(rows, uvs);

    // The skirts along the front and back edges, over the top's length.
    for (float side : {-1.0f, 1.0f}) {
        rows.clear();
        uvs.clear();
        for (size_t i = 3; i <= 7; ++i) {
            const float x = profile[i].x;
            rows.push_back({{x, kClothLift, side * depth},
                            {x, kClothLift - 0.03f, side * (depth + kClothOverhang * 0.3f)},
                            {x, kClothLift - kClothSkirt, side * (depth + kClothOverhang * 0.6f)}});
            uvs.push_back(
                {{side * depth, v[i]}, {side * (depth + 0.03f), v[i]}, {side * (depth + kClothSkirt), v[i]}});
        }
        sheet.Strip(rows, uvs);
    }
    return sheet.Build();
}

// The cloth of a table: hidden until a table-cloth level shows it. Its child body is what carries
// the props: kinematic, high friction, on the table top, tagged like the table.
void AddCloth(GameObject& table, const TableStyle& style) {
    GameObject* cloth = GameObject::Create(kTableClothName, &table.GetTransform());
    auto material = std::make_shared<Material>("TableCloth", style.cloth);
    material->SetFloat("_Glossiness", 0.08f);
    material->SetFloat("_Pattern", 2.0f); // checks
    material->SetColor("_PatternColor", style.clothChecks);
    material->SetFloat("_PatternScale", 6.0f); // checks a sixth of a metre wide
    cloth->AddComponent<MeshRenderer>(ClothMesh(), material);

    GameObject* body = GameObject::Create("ClothBody", &cloth->GetTransform());
    PropLayers::MarkTable(*body);
    body->GetTransform().SetLocalPosition({0, kClothBodyThickness * 0.5f, 0});
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({2 * kHalfLength, kClothBodyThickness, 2 * kHalfDepth});
    box->SetMaterial(kTableClothMaterial);
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    cloth->SetActive(false);
}

void BuildTable(GameObject& root, const TableStyle& style) {
    Solid(root, "Top", {0, -kTopThickness * 0.5f, 0}, {2 * kHalfLength, kTopThickness, 2 * kHalfDepth},
          style.top);
    const float legHeight = -kTopThickness - kFloorTop;
    for (float x : {-kHalfLength + 0.1f, kHalfLength - 0.1f})
        for (float z : {-kHalfDepth + 0.1f, kHalfDepth - 0.1f}) {
            const Vector3 center{x, kFloorTop + legHeight * 0.5f, z};
            if (style.roundLegs)
                RoundLeg(root, center, legHeight, style.legs);
            else
                Solid(root, "Leg", center, {0.1f, legHeight, 0.1f}, style.legs);
        }
    // An apron under the top edge and a runner on it: looks only, no colliders.
    AddPart(root, "ApronFront", PartShape::Box, {2 * kHalfLength - 0.1f, 0.1f, 0.03f}, style.legs,
            {0, -kTopThickness - 0.05f, -kHalfDepth + 0.06f});
    AddPart(root, "ApronBack", PartShape::Box, {2 * kHalfLength - 0.1f, 0.1f, 0.03f}, style.legs,
            {0, -kTopThickness - 0.05f, kHalfDepth - 0.06f});
    AddPart(root, "Runner", PartShape::Box, {2 * kHalfLength - 0.5f, 0.004f, 0.5f}, style.runner,
            {0.1f, 0.002f, 0});
    AddCloth(root, style);
}
} // namespace

void RegisterTableTemplate() {
    for (const TableStyle& style : kStyles)
        Resources::RegisterTemplate(style.name, [&style](GameObject& root) { BuildTable(root, style); });
}

} // namespace pz::content
