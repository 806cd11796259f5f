/*
 * Puts together a small playable room entirely in code and registers its builder under the name
 * "Demo". The builder makes the static pieces first, then drops six props, then adds the star,
 * camera, light and HUD. The HUD button goes through the same prop function as the first six,
 * carrying on from their indices, so the cycle of shapes and colours continues unbroken.
 */
#include "content/demo/DemoScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PropLayers.h"

namespace pz::content {
namespace {

std::shared_ptr<Material> Paint(const char* name, Color c) {
    return std::make_shared<Material>(name, c);
}

// Mesh and collider share one size, so what is seen is what props hit. The piece gets no Rigidbody
// and stays put. The position is the box's centre: the floor at -0.95 with height 0.1 has its
// surface at -0.9.
GameObject* Solid(const char* name, const char* tag, Vector3 position, Vector3 size, Color color) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->GetTransform().SetPosition(position);
    go->AddComponent<MeshRenderer>(Mesh::Box(size), Paint(name, color));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// Spins the star slowly so it reads as a pickup.
class Spin final : public Component {
protected:
    void Update() override {
        Transform& t = GetTransform();
        // Scaling by the frame time gives 90 degrees a second at any frame rate, a full turn in
        // four seconds.
        t.SetLocalRotation(Math::Euler({0, 90.0f * Time::DeltaTime(), 0}) * t.LocalRotation());
    }
};

// The index alone picks colour, height and shape, while place and tilt are random. Colours repeat
// every 4 and shapes every 3, so a pairing returns after 12. Index 5 gives the second colour, a
// start height of 0.95 and a ball. The index must not be negative, or the colour lookup leaves the
// array.
void DropProp(int index) {
    static const Color colors[] = {
        {0.95f, 0.45f, 0.35f}, {0.35f, 0.65f, 0.95f}, {0.98f, 0.80f, 0.30f}, {0.55f, 0.85f, 0.45f}};
    const Color color = colors[index % 4];
    GameObject* prop = GameObject::Create("Prop" + std::to_string(index));
    // The ranges stay inside the table top's half extents of 1.2 and 0.8, so props start above it,
    // at heights from 0.6 to 1.65.
    prop->GetTransform().SetPosition({Random::Range(-0.8f, 0.8f),
                                      0.6f + 0.35f * static_cast<float>(index % 4),
                                      Random::Range(-0.4f, 0.4f)});
    prop->GetTransform().SetEulerAngles({Random::Range(0.0f, 40.0f), Random::Range(0.0f, 360.0f), 0});
    switch (index % 3) {
    case 0:
        prop->AddComponent<MeshRenderer>(Mesh::Box({0.3f, 0.08f, 0.22f}), Paint("Book", color));
        prop->AddComponent<BoxCollider>()->SetSize({0.3f, 0.08f, 0.22f});
        break;
    case 1:
        prop->AddComponent<MeshRenderer>(Mesh::Cylinder(0.07f, 0.18f), Paint("Mug", color));
        prop->AddComponent<CylinderCollider>();
        break;
    default:
        prop->AddComponent<MeshRenderer>(Mesh::Sphere(0.09f), Paint("Ball", color));
        prop->AddComponent<SphereCollider>()->SetRadius(0.09f);
        break;
    }
    prop->AddComponent<Rigidbody>()->SetMass(0.4f);
}

RectTransform* UIRect(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    // The cast holds only because CreateWith made the object with a RectTransform as its
    // transform.
    auto* rect = static_cast<RectTransform*>(&go->GetTransform());
    // Both anchors sit on one point, so the rect keeps its given size instead of stretching with
    // its parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void BuildDemo(Scene) {
    // Room: floor, back and side walls, ceiling; the table's top at height 0.
    Solid("Floor", "Ground", {0, -0.95f, 0}, {8, 0.1f, 8}, {0.80f, 0.66f, 0.50f});
    Solid("WallBack", "Wall", {0, 1.0f, 4.05f}, {8, 4, 0.1f}, {0.93f, 0.88f, 0.78f});
    Solid("WallRight", "Wall", {4.05f, 1.0f, 0}, {0.1f, 4, 8}, {0.86f, 0.90f, 0.84f});
    Solid("WallLeft", "Wall", {-4.05f, 1.0f, 0}, {0.1f, 4, 8}, {0.86f, 0.90f, 0.84f});
    Solid("Ceiling", "Ceiling", {0, 3.05f, 0}, {8, 0.1f, 8}, {0.97f, 0.97f, 0.95f});
    PropLayers::MarkTable(
        *Solid("TableTop", PropLayers::kTable, {0, -0.05f, 0}, {2.4f, 0.1f, 1.6f}, {0.62f, 0.40f, 0.25f}));
    // Each leg spans heights -0.9 to -0.1, from the floor's surface to the underside of the table
    // top.
    for (float x : {-1.1f, 1.1f})
        for (float z : {-0.7f, 0.7f})
            PropLayers::MarkTable(*Solid("TableLeg", PropLayers::kTable, {x, -0.5f, z}, {0.08f, 0.8f, 0.08f},
                                         {0.50f, 0.32f, 0.20f}));

    for (int i = 0; i < 6; ++i)
        DropProp(i);

    GameObject* star = GameObject::Create("Star");
    star->GetTransform().SetPosition({2.0f, 0.8f, 0});
    star->AddComponent<MeshRenderer>(Mesh::StarPrism(5, 0.22f, 0.1f, 0.08f),
                                     Paint("Star", {1.0f, 0.84f, 0.2f}));
    star->AddComponent<Spin>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Looking along +z, so +x (where props fly off the table) is to the right.
    const Vector3 eye{0.3f, 2.1f, -3.9f};
    cam->GetTransform().SetPosition(eye);
    // The direction is target minus eye, here (0.8, -1.8, 4.5): forward, down and a little right.
    cam->GetTransform().SetRotation(Math::LookRotation(Vector3(1.1f, 0.3f, 0.6f) - eye));
    auto* camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(62);
    camera->SetBackgroundColor({0.55f, 0.75f, 0.92f});

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Math::LookRotation({0.35f, -1.0f, 0.55f}));
    sun->AddComponent<Light>()->SetShadows(true);

    // HUD: a title and a button that drops one more prop.
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("HUD");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    Transform* root = &canvasObject->GetTransform();
    RectTransform* title = UIRect("Title", root, {0.5f, 1.0f}, {0, -110}, {900, 120});
    auto* label = title->GetGameObject().AddComponent<Text>();
    label->SetText("Pawzolla demo");
    label->SetFontSize(72);
    label->SetColor({0.2f, 0.15f, 0.3f});

    RectTransform* buttonRect = UIRect("DemoButton", root, {0.5f, 0.0f}, {0, 160}, {520, 140});
    auto* background = buttonRect->GetGameObject().AddComponent<Image>();
    background->SetColor({1.0f, 0.55f, 0.35f});
    background->SetCornerRadius(40);
    auto* button = buttonRect->GetGameObject().AddComponent<Button>();
    RectTransform* caption = UIRect("Caption", buttonRect, {0.5f, 0.5f}, {0, 0}, {500, 120});
    auto* captionText = caption->GetGameObject().AddComponent<Text>();
    captionText->SetText("Drop a prop");
    captionText->SetFontSize(56);
    captionText->SetColor({1, 1, 1});
    // The caption covers most of the button, so it is left out of raycasts to let presses reach
    // the button beneath.
    captionText->SetRaycastTarget(false);
    // Starts after the indices 0 to 5 used above; change it together with that loop. Being static,
    // it outlives this call, needs no capture and keeps counting if the scene is built again.
    static int s_Next = 6;
    button->OnClick.Bind(nullptr, [] { DropProp(s_Next++); });
}

} // namespace

void RegisterDemoScene() {
    SceneManager::RegisterBuilder("Demo", BuildDemo);
}

} // namespace pz::content
