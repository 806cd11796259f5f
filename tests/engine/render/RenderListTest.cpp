/*
 * Checks the static lists of enabled render components and the choice of main camera and light
 * made from them. Components enter and leave as they or their objects are switched, and the lists
 * keep creation order however often that happens. Destruction has two stages: Destroy only marks
 * the target, and the next Step frees it, so the tests look on both sides of that step. The exact
 * list comparisons need each test to start with no such components alive.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class RenderListTest : public test::EngineFixture {};

// Compares addresses and never reads through the pointer, so it can be asked about a component
// that has already been freed.
template <typename T> bool Holds(const std::vector<T*>& list, const T* item) {
    for (const T* entry : list)
        if (entry == item)
            return true;
    return false;
}
} // namespace

TEST_F(RenderListTest, DrawnComponentsJoinWhenEnabledAndLeaveWhenOffOrDestroyed) {
    GameObject* a = GameObject::Create("A");
    auto* meshA = a->AddComponent<MeshRenderer>();
    auto* sparksA = a->AddComponent<ParticleSystem>();
    GameObject* b = GameObject::Create("B");
    auto* meshB = b->AddComponent<MeshRenderer>();
    auto* sparksB = b->AddComponent<ParticleSystem>();
    GameObject* stored = GameObject::Create("Stored");
    // Switched off before the component is added, so the renderer must not join the list on
    // creation; it joins when the object is activated further down.
    stored->SetActive(false);
    auto* meshStored = stored->AddComponent<MeshRenderer>();
    EXPECT_EQ(MeshRenderer::EnabledRenderers(), (std::vector<MeshRenderer*>{meshA, meshB}));
    EXPECT_EQ(ParticleSystem::EnabledSystems(), (std::vector<ParticleSystem*>{sparksA, sparksB}));

    // Two ways to leave the list, the component's own switch and its object's, must have the same
    // effect. The lambdas capture nothing, so plain function pointers can hold them.
    struct Case {
        const char* name;
        void (*off)(GameObject&, MeshRenderer&);
        void (*on)(GameObject&, MeshRenderer&);
    };
    const Case cases[] = {
        {"component", [](GameObject&, MeshRenderer& r) { r.SetEnabled(false); },
         [](GameObject&, MeshRenderer& r) { r.SetEnabled(true); }},
        {"object", [](GameObject& go, MeshRenderer&) { go.SetActive(false); },
         [](GameObject& go, MeshRenderer&) { go.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.off(*a, *meshA);
        EXPECT_EQ(MeshRenderer::EnabledRenderers(), (std::vector<MeshRenderer*>{meshB}));
        c.on(*a, *meshA);
        EXPECT_EQ(MeshRenderer::EnabledRenderers(), (std::vector<MeshRenderer*>{meshA, meshB}))
            << "back in creation order, not in the order of enabling";
    }
    stored->SetActive(true);
    EXPECT_EQ(MeshRenderer::EnabledRenderers(), (std::vector<MeshRenderer*>{meshA, meshB, meshStored}));

    Destroy(b);
    Step();
    EXPECT_EQ(MeshRenderer::EnabledRenderers(), (std::vector<MeshRenderer*>{meshA, meshStored}));
    EXPECT_EQ(ParticleSystem::EnabledSystems(), (std::vector<ParticleSystem*>{sparksA}));
}

TEST_F(RenderListTest, MainCameraAndLightSkipThoseSwitchedOffOrBeingDestroyed) {
    auto makeCamera = [](const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    };
    // Created before the tagged cameras, so it would be picked if the tag were ignored.
    Camera* untagged = makeCamera("Untagged", "Untagged");
    Camera* first = makeCamera("First", Camera::kMainCameraTag);
    Camera* second = makeCamera("Second", Camera::kMainCameraTag);
    EXPECT_EQ(Camera::EnabledCameras().size(), 3u);
    EXPECT_EQ(Camera::Main(), first);

    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    first->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
    // Destroys the component alone, not its game object. Main must pass over it at once, before
    // the Step below removes it from the list.
    Destroy(first);
    EXPECT_EQ(Camera::Main(), second) << "destroyed earlier in the frame, though freed only at its end";
    Step();
    EXPECT_FALSE(Holds(Camera::EnabledCameras(), first));
    // Now both this camera and the second one carry the tag, and the earlier created one wins.
    untagged->GetGameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), untagged) << "the tag is read when asked";

    EXPECT_EQ(Light::Main(), nullptr);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), sun);
    sun->SetEnabled(false);
    EXPECT_EQ(Light::Main(), lamp);
    EXPECT_EQ(Light::EnabledLights(), (std::vector<Light*>{lamp}));
}

TEST_F(RenderListTest, ContactShadowsJoinWhileOnAndFollowTheirBodysPlaceAndScale) {
    GameObject* mug = GameObject::Create("Mug");
    auto* shadow = mug->AddComponent<ContactShadow>();
    shadow->SetRadius(0.1f);
    shadow->SetOffset({0.0f, 0.1f, 0.0f});
    GameObject* cat = GameObject::Create("Cat");
    auto* catShadow = cat->AddComponent<ContactShadow>();
    EXPECT_EQ(ContactShadow::Enabled(), (std::vector<ContactShadow*>{shadow, catShadow}));

    mug->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    mug->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    // The centre is the position plus the scaled offset, here 2 + 0.1 * 1.5 = 2.15 in y, and w is
    // the scaled radius, 0.1 * 1.5 = 0.15.
    const Vector4 sphere = shadow->WorldSphere();
    EXPECT_NEAR(sphere.x, 1.0f, 1e-5f);
    EXPECT_NEAR(sphere.y, 2.15f, 1e-5f) << "the offset scales with the body";
    EXPECT_NEAR(sphere.z, 3.0f, 1e-5f);
    EXPECT_NEAR(sphere.w, 0.15f, 1e-5f);

    mug->SetActive(false);
    EXPECT_EQ(ContactShadow::Enabled(), (std::vector<ContactShadow*>{catShadow}));
    mug->SetActive(true);
    // The whole object is destroyed here, and its shadow must leave the list with it.
    Destroy(cat);
    Step();
    EXPECT_EQ(ContactShadow::Enabled(), (std::vector<ContactShadow*>{shadow}));
}
