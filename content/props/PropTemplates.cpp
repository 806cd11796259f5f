/*
 * Builds eight household props in code and registers each as a named template, so that
 * instantiating the name gives a finished object. One static table pairs every name with its build
 * function and a breakable flag; the two name lists and the registration loop all read it, so a
 * new prop needs a builder and one row. A builder fills a PropSetup, lets MakeProp give the root
 * its layer, scale, body and scripts, then adds colliders, drawn parts and, for breakable props,
 * fracture pieces. Registration wraps each builder to add a contact shadow and finally registers
 * the rooms as well.
 */
#include "content/props/PropContent.h"

#include <cmath>
#include <functional>

#include "content/props/ModelParts.h"
#include "content/props/PropPieces.h"
#include "content/rooms/RoomContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/gameplay/TapObject.h"

// Every prop has its origin at the centre of its base, so it stands on whatever its spawner's
// origin rests on; the overhang check casts its rays from just above that origin.
namespace pz::content {

namespace {
constexpr Color kWhite{0.97f, 0.96f, 0.93f}, kRed{0.86f, 0.2f, 0.18f}, kBlue{0.22f, 0.45f, 0.85f};
constexpr Color kGreen{0.25f, 0.62f, 0.3f}, kDarkGreen{0.12f, 0.4f, 0.22f}, kYellow{1.0f, 0.82f, 0.2f};
constexpr Color kCream{0.96f, 0.92f, 0.8f}, kTerracotta{0.8f, 0.42f, 0.25f}, kBrown{0.45f, 0.3f, 0.18f};
// The fourth component is alpha: glass at 0.8 and bottle at 0.9 stay slightly see-through, which
// is how the juice shows inside the tumbler.
constexpr Color kGlass{0.72f, 0.88f, 0.95f, 0.8f}, kBottle{0.2f, 0.6f, 0.4f, 0.9f}, kPink{0.96f, 0.5f, 0.66f};
constexpr Color kPurple{0.5f, 0.3f, 0.7f}, kGold{0.95f, 0.75f, 0.25f};

// Props are drawn and simulated a size up from life: at the phone's distance from the table a
// life-size mug is a few pixels across, and the whole toy is reading what flies where.
constexpr float kPropScale = 1.5f;

// The values that differ from prop to prop. Builders fill it by position, and the last two fields
// are both floats, so swapping them would compile and quietly exchange the two limits.
struct PropSetup {
    float mass = 0.5f;
    PhysicsMaterial material;
    float teeterThreshold = -20.0f; // degrees, leaning towards +x
    float overhangThreshold = 0.3f;
};

// Layer, body, tricks and flight recorder of a prop root; the colliders come from the caller.
Rigidbody& MakeProp(GameObject& root, const PropSetup& setup) {
    root.SetLayer(PropLayers::Objects());
    // The scale sits on the root, so builders write life-size numbers for colliders and parts
    // alike: a mug 0.18 tall ends up 0.27 tall.
    root.GetTransform().SetLocalScale({kPropScale, kPropScale, kPropScale});
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(setup.mass);
    // Only the two thresholds come from the setup; the cooldown and the scoring interval are the
    // same for all props.
    auto* tap = root.AddComponent<TapObject>();
    tap->TapScore.cooldown = 1.0f;
    tap->TeeteringScore.threshold = setup.teeterThreshold;
    tap->TeeteringScore.scoreInterval = 1.0f;
    tap->OverhangScore.threshold = setup.overhangThreshold;
    root.AddComponent<StatsAccumulator>();
    return *rb;
}

// Returns the new collider so that the caller can chain the setter its shape needs, SetSize or
// SetRadius. Calling it several times on one root builds a compound shape that moves with the one
// body.
template <typename C>
C& AddCollider(GameObject& root, const PhysicsMaterial& material, const Vector3& center) {
    C* c = root.AddComponent<C>();
    c->SetMaterial(material);
    c->SetCenter(center);
    return *c;
}

// Takes the height of the cylinder's underside, not of its centre. The lamp shade passes bottom
// 0.26 and height 0.14, which puts the centre at 0.26 + 0.07 = 0.33.
CylinderCollider& AddCylinder(GameObject& root, const PropSetup& s, float radius, float height,
                              float bottom = 0) {
    auto& c = AddCollider<CylinderCollider>(root, s.material, {0, bottom + height * 0.5f, 0});
    c.SetRadius(radius);
    c.SetHeight(height);
    return c;
}

// The ready-made pieces of a breakable prop, cut from its own parts.
void AddPieces(GameObject& root, const char* key, const PropSetup& s, const char* sound = "Break") {
    // Builders call this last, once all their parts are in place, because the pieces are made from
    // those parts.
    AddFracturePieces(root, key, {s.mass, s.material, sound});
}

void BuildMug(GameObject& root) {
    const PropSetup s{0.35f, {0.6f, 0.1f}, -20.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.085f, 0.18f);
    // Sunny yellow with teal bands: red, blue or brown on white would melt into the room's cloth.
    const Color mugYellow{0.98f, 0.76f, 0.12f}, mugTeal{0.05f, 0.42f, 0.45f};
    const PartLook body{mugYellow, 0.5f, 1, mugTeal, 6.0f};
    AddPart(root, "Cup", PartShape::Cylinder, {0.17f, 0.18f, 0.17f}, body, {0, 0.09f, 0});
    // The cup is a solid cylinder, so the disc is centred on its top at 0.18 and shows by the
    // 0.0025 that stands above it.
    AddPart(root, "Coffee", PartShape::Cylinder, {0.15f, 0.005f, 0.15f}, {kBrown, 0.8f}, {0, 0.18f, 0});
    AddPart(root, "Handle", PartShape::Torus, {0.045f, 0.014f, 0}, {mugYellow, 0.5f}, {0, 0.09f, 0.09f},
            {0, 0, 90});
    AddPieces(root, "Mug", s);
}

// A straight cylinder of radius 0.1 up to 0.34 stands in for the whole outline, so contacts near
// the slim neck happen at belly width. The flower starts at 0.365, above the collider, and touches
// nothing.
void BuildVase(GameObject& root) {
    const PropSetup s{0.6f, {0.5f, 0.1f}, -15.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.1f, 0.34f);
    const PartLook glaze{kBlue, 0.7f, 3, kWhite, 10.0f};
    AddPart(root, "Belly", PartShape::Sphere, {0.2f, 0.22f, 0.2f}, glaze, {0, 0.11f, 0});
    AddPart(root, "Foot", PartShape::Cylinder, {0.12f, 0.02f, 0.12f}, {kBlue, 0.7f}, {0, 0.01f, 0});
    AddPart(root, "Neck", PartShape::Cylinder, {0.09f, 0.14f, 0.09f}, {kBlue, 0.7f}, {0, 0.26f, 0});
    AddPart(root, "Lip", PartShape::Torus, {0.05f, 0.012f, 0}, {kWhite, 0.7f}, {0, 0.33f, 0});
    AddPart(root, "Flower", PartShape::Sphere, {0.07f, 0.07f, 0.07f}, {kPink, 0.2f}, {0, 0.4f, 0});
    AddPieces(root, "Vase", s);
}

void BuildBook(GameObject& root) {
    const PropSetup s{0.5f, {0.8f, 0.05f}, -25.0f, 0.35f};
    MakeProp(root, s);
    AddCollider<BoxCollider>(root, s.material, {0, 0.03f, 0}).SetSize({0.28f, 0.06f, 0.2f});
    AddPart(root, "Cover", PartShape::Box, {0.28f, 0.06f, 0.2f}, {kDarkGreen, 0.2f}, {0, 0.03f, 0});
    // Shifted 0.006 along x, the pages reach 0.141 against the cover's 0.14, so they peek out on
    // the +x side and stay hidden inside the cover elsewhere.
    AddPart(root, "Pages", PartShape::Box, {0.27f, 0.048f, 0.19f},
            {kCream, 0.1f, 1, {0.85f, 0.8f, 0.7f}, 30.0f}, {0.006f, 0.03f, 0});
    // Slightly taller and deeper than the cover, so its faces lie 0.001 outside and do not flicker
    // against the cover's.
    AddPart(root, "Band", PartShape::Box, {0.03f, 0.062f, 0.202f}, {kGold, 0.6f}, {-0.09f, 0.03f, 0});
}

void BuildBottle(GameObject& root) {
    const PropSetup s{0.45f, {0.5f, 0.15f}, -15.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.055f, 0.3f);
    AddPart(root, "Body", PartShape::Cylinder, {0.11f, 0.19f, 0.11f}, {kBottle, 0.9f}, {0, 0.095f, 0});
    AddPart(root, "Shoulder", PartShape::Cone, {0.11f, 0.05f, 0.11f}, {kBottle, 0.9f}, {0, 0.215f, 0});
    AddPart(root, "Neck", PartShape::Cylinder, {0.04f, 0.06f, 0.04f}, {kBottle, 0.9f}, {0, 0.26f, 0});
    AddPart(root, "Cap", PartShape::Cylinder, {0.045f, 0.015f, 0.045f}, {kRed, 0.4f}, {0, 0.295f, 0});
    // The label is 0.113 across on a body of 0.11, just enough to lie on the surface.
    AddPart(root, "Label", PartShape::Cylinder, {0.113f, 0.07f, 0.113f}, {kCream, 0.2f, 1, kRed, 4.0f},
            {0, 0.1f, 0});
    AddPieces(root, "Bottle", s, "Shatter");
}

// Two colliders, a cylinder for the pot up to 0.16 and a sphere for the foliage from 0.15 to 0.39.
// They overlap a little, which leaves no gap between them to catch on.
void BuildPlantPot(GameObject& root) {
    const PropSetup s{0.9f, {0.7f, 0.05f}, -20.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.1f, 0.16f);
    AddCollider<SphereCollider>(root, s.material, {0, 0.27f, 0}).SetRadius(0.12f);
    AddPart(root, "Pot", PartShape::Cylinder, {0.2f, 0.16f, 0.2f}, {kTerracotta, 0.15f}, {0, 0.08f, 0});
    AddPart(root, "Rim", PartShape::Torus, {0.1f, 0.015f, 0}, {kTerracotta, 0.15f}, {0, 0.16f, 0});
    AddPart(root, "Soil", PartShape::Cylinder, {0.18f, 0.01f, 0.18f}, {kBrown, 0.05f}, {0, 0.155f, 0});
    const PartLook leaves{kGreen, 0.25f, 3, kDarkGreen, 6.0f};
    AddPart(root, "Leaves", PartShape::Sphere, {0.24f, 0.22f, 0.24f}, leaves, {0, 0.27f, 0});
    AddPart(root, "Sprout", PartShape::Sphere, {0.1f, 0.1f, 0.1f}, {kGreen, 0.25f}, {0.06f, 0.37f, 0.02f});
    AddPieces(root, "PlantPot", s);
}

void BuildGlass(GameObject& root) {
    const PropSetup s{0.2f, {0.4f, 0.1f}, -20.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.05f, 0.13f);
    AddPart(root, "Tumbler", PartShape::Cylinder, {0.1f, 0.13f, 0.1f}, {kGlass, 1.0f}, {0, 0.065f, 0});
    AddPart(root, "Juice", PartShape::Cylinder, {0.085f, 0.08f, 0.085f}, {{1.0f, 0.6f, 0.1f, 0.9f}, 0.6f},
            {0, 0.045f, 0});
    AddPieces(root, "Glass", s, "Shatter");
}

void BuildToyBall(GameObject& root) {
    const PropSetup s{0.25f, {0.5f, 0.8f}, -20.0f, 0.4f};
    MakeProp(root, s);
    // Centre height equals the radius, so the ball touches the ground exactly at the prop's
    // origin.
    AddCollider<SphereCollider>(root, s.material, {0, 0.1f, 0}).SetRadius(0.1f);
    AddPart(root, "Ball", PartShape::Sphere, {0.2f, 0.2f, 0.2f}, {kYellow, 0.6f, 1, kRed, 4.0f},
            {0, 0.1f, 0});
    AddPart(root, "Band", PartShape::Torus, {0.1f, 0.012f, 0}, {kBlue, 0.6f}, {0, 0.1f, 0}, {90, 0, 0});
}

// Three stacked colliders for base, stem and shade keep the space around the thin stem open to
// other props, which one enclosing cylinder would fill. The conical shade collides as a cylinder.
void BuildLamp(GameObject& root) {
    const PropSetup s{0.8f, {0.6f, 0.05f}, -15.0f, 0.3f};
    MakeProp(root, s);
    AddCylinder(root, s, 0.09f, 0.03f);
    AddCollider<BoxCollider>(root, s.material, {0, 0.16f, 0}).SetSize({0.025f, 0.26f, 0.025f});
    AddCylinder(root, s, 0.11f, 0.14f, 0.26f);
    AddPart(root, "Base", PartShape::Cylinder, {0.18f, 0.03f, 0.18f}, {kPurple, 0.6f}, {0, 0.015f, 0});
    AddPart(root, "Stem", PartShape::Cylinder, {0.02f, 0.26f, 0.02f}, {kGold, 0.8f}, {0, 0.16f, 0});
    AddPart(root, "Bulb", PartShape::Sphere, {0.06f, 0.06f, 0.06f}, {kYellow, 0.9f}, {0, 0.28f, 0});
    AddPart(root, "Shade", PartShape::Cone, {0.22f, 0.14f, 0.22f}, {kCream, 0.2f, 1, kPink, 10.0f},
            {0, 0.33f, 0});
}

struct PropEntry {
    const char* name;
    void (*build)(GameObject&);
    // Set by hand and feeds BreakablePropNames; keep it true exactly for the builders that call
    // AddPieces.
    bool breakable;
};

// Built on the first call, so callers need not care about static initialisation order. Row order
// is also the order of both name lists.
const std::vector<PropEntry>& Entries() {
    static const std::vector<PropEntry> entries = {
        {"Mug", BuildMug, true},          {"Vase", BuildVase, true},         {"Book", BuildBook, false},
        {"Bottle", BuildBottle, true},    {"PlantPot", BuildPlantPot, true}, {"Glass", BuildGlass, true},
        {"ToyBall", BuildToyBall, false}, {"Lamp", BuildLamp, false},
    };
    return entries;
}
} // namespace

const std::vector<std::string>& PropTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const PropEntry& e : Entries())
            n.emplace_back(e.name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& BreakablePropNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const PropEntry& e : Entries())
            if (e.breakable)
                n.emplace_back(e.name);
        return n;
    }();
    return names;
}

void RegisterPropContent() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a repeated call returns without registering anything twice.
    registered = true;
    PropLayers::Objects();
    for (const PropEntry& e : Entries())
        Resources::RegisterTemplate(e.name, [build = e.build](GameObject& root) {
            // The builder pointer was copied into the closure, so this does not depend on the loop
            // variable. The shadow comes last and applies to every prop, so no builder adds its
            // own.
            build(root);
            AddContactShadow(root);
        });
    RegisterRoomContent();
}

} // namespace pz::content
