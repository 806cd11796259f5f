/*
 * Describes each hat as a list of coloured primitives in one table and derives everything else
 * from it: the template names, the catalogue items and the templates that build the hats. The
 * table is made on the first call to Hats() and lives until the program ends, which lets the
 * registered builders keep references into it. Its order carries meaning: hat n is entry n - 1,
 * and the catalogue puts "No Hat" in front to make up the difference. Registering only stores
 * builders; objects and materials are made each time a template is instantiated.
 */
#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pz::content {

namespace {
// One primitive of a hat, placed relative to the hat anchor on top of the head.
struct HatPart {
    // Shared, so several parts and hats can use one mesh and differ only in colour and placement.
    std::shared_ptr<Mesh> mesh;
    Color color;
    Vector3 position{0, 0, 0};
    Vector3 scale{1, 1, 1};
    // In degrees. The defaults let an entry stop early: mesh, colour and position alone mean full
    // size and no turn.
    Vector3 euler{0, 0, 0};
};

struct Hat {
    // Also the stem of other names: "Hat_Cap" gives the icon "Icon_Hat_Cap" and the part objects
    // "Hat_Cap_0" and "Hat_Cap_1". Renaming it means renaming the icon as well.
    std::string templateName;
    std::string name;
    std::string context;
    std::vector<HatPart> parts;
};

constexpr Color kRed{0.85f, 0.15f, 0.15f}, kDarkRed{0.6f, 0.08f, 0.08f}, kBlue{0.2f, 0.4f, 0.85f};
constexpr Color kWhite{0.97f, 0.97f, 0.97f}, kBlack{0.08f, 0.08f, 0.1f}, kPink{1.0f, 0.45f, 0.7f};
constexpr Color kYellow{1.0f, 0.85f, 0.2f}, kBrown{0.5f, 0.32f, 0.16f}, kPurple{0.45f, 0.2f, 0.6f};
constexpr Color kGold{1.0f, 0.78f, 0.2f}, kGrey{0.6f, 0.62f, 0.66f}, kCream{0.95f, 0.9f, 0.78f};
constexpr Color kNavy{0.12f, 0.15f, 0.4f}, kGreen{0.25f, 0.7f, 0.35f}, kRuby{0.8f, 0.1f, 0.3f};

// Built once: meshes are plain shared data.
const std::vector<Hat>& Hats() {
    // An entry's place is its hat number, so inserting one in the middle would renumber all the
    // hats after it.
    static const std::vector<Hat> hats = [] {
        const auto dome = Mesh::Sphere(0.36f);
        // One unit across, so a part's scale reads as its diameter: 0.16 makes the beanie's bobble
        // 0.16 wide.
        const auto ball = Mesh::Sphere(0.5f, 12);
        // Meshes are centred on their position, so a brim 0.03 high is placed at y 0.015 to rest
        // on the anchor.
        const auto brim = Mesh::Cylinder(0.5f, 0.03f);
        std::vector<Hat> h;
        // Sold for coins.
        h.push_back({"Hat_Cap",
                     "Cap",
                     "Worn backwards on weekends",
                     {{dome, kRed, {0, 0.02f, 0}, {1, 0.6f, 1}},
                      {Mesh::Box({0.46f, 0.03f, 0.3f}), kDarkRed, {0, 0.03f, 0.34f}}}});
        h.push_back({"Hat_Beanie",
                     "Beanie",
                     "Warm ears all winter",
                     {{dome, kBlue, {0, 0.03f, 0}, {1, 0.8f, 1}},
                      {Mesh::Torus(0.34f, 0.06f), kWhite, {0, 0.03f, 0}},
                      {ball, kWhite, {0, 0.33f, 0}, {0.16f, 0.16f, 0.16f}}}});
        h.push_back({"Hat_Party",
                     "Party Hat",
                     "Every day is a party",
                     {{Mesh::Cone(0.22f, 0.55f), kPink, {0, 0.27f, 0}},
                      {ball, kYellow, {0, 0.57f, 0}, {0.12f, 0.12f, 0.12f}}}});
        h.push_back({"Hat_TopHat",
                     "Top Hat",
                     "Very distinguished",
                     {{brim, kBlack, {0, 0.015f, 0}, {0.9f, 1, 0.9f}},
                      {Mesh::Cylinder(0.28f, 0.5f), kBlack, {0, 0.27f, 0}},
                      {Mesh::Cylinder(0.29f, 0.08f), kRed, {0, 0.08f, 0}}}});
        h.push_back({"Hat_Cowboy",
                     "Cowboy Hat",
                     "Fastest paw in the west",
                     {{brim, kBrown, {0, 0.015f, 0}},
                      {Mesh::Torus(0.48f, 0.04f), kBrown, {0, 0.04f, 0}},
                      {Mesh::Cylinder(0.25f, 0.3f), kBrown, {0, 0.17f, 0}}}});
        h.push_back({"Hat_Chef",
                     "Chef Hat",
                     "Cooks up trouble",
                     {{Mesh::Cylinder(0.26f, 0.3f), kWhite, {0, 0.15f, 0}},
                      {Mesh::Sphere(0.32f), kWhite, {0, 0.38f, 0}, {1, 0.7f, 1}}}});
        h.push_back({"Hat_Witch",
                     "Witch Hat",
                     "Brews potions at midnight",
                     {{brim, kPurple, {0, 0.015f, 0}},
                      {Mesh::Cone(0.28f, 0.7f), kPurple, {0, 0.36f, -0.03f}, {1, 1, 1}, {-8, 0, 0}}}});
        // Two cones laid on their sides by opposite quarter turns. Each is 0.22 long and centred
        // 0.12 out, so they begin 0.01 from the middle, and the knot of radius 0.05 hides the gap.
        h.push_back({"Hat_Bow",
                     "Bow",
                     "Tied with love",
                     {{Mesh::Cone(0.1f, 0.22f), kPink, {-0.12f, 0.08f, 0}, {1, 1, 1}, {0, 0, -90}},
                      {Mesh::Cone(0.1f, 0.22f), kPink, {0.12f, 0.08f, 0}, {1, 1, 1}, {0, 0, 90}},
                      {ball, kRuby, {0, 0.08f, 0}, {0.1f, 0.1f, 0.1f}}}});
        // Rewards only.
        std::vector<HatPart> crown{{Mesh::Cylinder(0.3f, 0.16f), kGold, {0, 0.08f, 0}}};
        // Five spikes, 72 degrees apart on a circle of radius 0.27. The first has angle 0 and
        // stands at x 0, z 0.27; the second comes to about x 0.257, z 0.083. Each is 0.14 high
        // around y 0.22, so its foot at 0.15 sinks into the band, which ends at 0.16.
        for (int i = 0; i < 5; ++i) {
            const float a = static_cast<float>(i) * 72.0f * Math::Deg2Rad;
            crown.push_back(
                {Mesh::Cone(0.06f, 0.14f), kGold, {0.27f * std::sin(a), 0.22f, 0.27f * std::cos(a)}});
        }
        // At z 0.3, the band's own radius, so half of the jewel stands out, right below the first
        // spike.
        crown.push_back({ball, kRuby, {0, 0.09f, 0.3f}, {0.08f, 0.08f, 0.08f}});
        h.push_back({"Hat_Crown", "Crown", "Ruler of the table", std::move(crown)});
        h.push_back({"Hat_Halo",
                     "Halo",
                     "Never knocked anything over. Never.",
                     {{Mesh::Torus(0.3f, 0.04f), kYellow, {0, 0.08f, 0}}}});
        h.push_back({"Hat_Viking",
                     "Viking Helmet",
                     "Raids the kitchen at dawn",
                     {{dome, kGrey, {0, 0.02f, 0}, {1, 0.7f, 1}},
                      {Mesh::Cone(0.07f, 0.3f), kCream, {-0.36f, 0.15f, 0}, {1, 1, 1}, {0, 0, 60}},
                      {Mesh::Cone(0.07f, 0.3f), kCream, {0.36f, 0.15f, 0}, {1, 1, 1}, {0, 0, -60}}}});
        // The star must clear the cone's slope. The cone's foot is at y 0.02, so at the star's
        // height of 0.3 its radius is 0.25 * (1 - 0.28 / 0.8), about 0.163, and z 0.17 lies just
        // outside.
        h.push_back({"Hat_Wizard",
                     "Wizard Hat",
                     "Makes vases vanish",
                     {{brim, kNavy, {0, 0.015f, 0}, {0.9f, 1, 0.9f}},
                      {Mesh::Cone(0.25f, 0.8f), kNavy, {0, 0.42f, 0}},
                      {Mesh::StarPrism(5, 0.08f, 0.04f, 0.03f), kYellow, {0, 0.3f, 0.17f}}}});
        // The dome ends near y 0.236 and the shaft runs from 0.2 to 0.32, so it starts inside the
        // cap and ends at the middle of the crossed blades.
        h.push_back({"Hat_Propeller",
                     "Propeller Cap",
                     "Ready for take-off",
                     {{dome, kGreen, {0, 0.02f, 0}, {1, 0.6f, 1}},
                      {Mesh::Cylinder(0.02f, 0.12f), kGrey, {0, 0.26f, 0}},
                      {Mesh::Box({0.5f, 0.02f, 0.07f}), kRed, {0, 0.32f, 0}},
                      {Mesh::Box({0.07f, 0.02f, 0.5f}), kBlue, {0, 0.32f, 0}}}});
        h.push_back({"Hat_Pirate",
                     "Pirate Hat",
                     "Sails the seven tables",
                     {{Mesh::Cylinder(0.3f, 0.25f), kBlack, {0, 0.12f, 0}, {1.4f, 1, 0.7f}},
                      {ball, kWhite, {0, 0.15f, 0.2f}, {0.1f, 0.1f, 0.05f}}}});
        return h;
    }();
    return hats;
}
} // namespace

// Same order as the table. The list is made once, so the returned reference stays good for the
// whole run.
const std::vector<std::string>& HatTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Hat& hat : Hats())
            out.push_back(hat.templateName);
        return out;
    }();
    return names;
}

// Here the index is the hat number itself: 0 is "No Hat" and 1 is the cap. The list is thus one
// longer than HatTemplateNames.
std::vector<CatalogueItem> HatItems() {
    std::vector<CatalogueItem> items{{"No Hat", "Nothing on top", "Icon_Hat_None"}};
    for (const Hat& hat : Hats())
        items.push_back({hat.name, hat.context, "Icon_" + hat.templateName});
    return items;
}

void RegisterHatTemplates() {
    for (const Hat& hat : Hats()) {
        // The builder runs long after this loop, so it may hold the hat by reference only because
        // Hats() returns its static table. If Hats() returned a copy, the reference would dangle.
        Resources::RegisterTemplate(hat.templateName, [&hat](GameObject& root) {
            for (size_t i = 0; i < hat.parts.size(); ++i) {
                const HatPart& part = hat.parts[i];
                GameObject* go =
                    GameObject::Create(hat.templateName + "_" + std::to_string(i), &root.GetTransform());
                Transform& t = go->GetTransform();
                t.SetLocalPosition(part.position);
                t.SetLocalScale(part.scale);
                t.SetLocalEulerAngles(part.euler);
                // The mesh is shared, but each part of each built hat gets a material of its own,
                // so recolouring one hat leaves the others as they are.
                go->AddComponent<MeshRenderer>(part.mesh, std::make_shared<Material>(hat.name, part.color));
            }
        });
    }
}

} // namespace pz::content
