/*
 * Dresses a small cat model and checks its hat, skin and dance trigger, both through direct calls
 * and through the player data's customization event. SpawnHat, EquipSkin and EquipDance each
 * handle one part, and the event applies all three from a list ordered skin, hat, dance. Hats
 * count from 1, with 0 for none, while skins and dances count from 0. Replaced objects disappear
 * only after a step, so tests step before they look for what is gone. The last test covers the
 * menu camera, which fires a reset trigger on the same animator.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/meta/CatCustomization.h"
#include "game/meta/CustomizationCamera.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Offers a trigger for each dance letter from A to E, and the one the camera fires. Dance numbers
// 0 to 4 map onto these letters.
std::shared_ptr<const AnimatorController> CatController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    for (char c = 'A'; c <= 'E'; ++c)
        controller->AddTrigger(std::string("Win_") + c);
    controller->AddTrigger("Reset");
    return controller;
}

// A cat model: a head with the hat anchor, a body renderer, an animator; two one-renderer hats.
class CatCustomizationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"TestHat_Cap", "TestHat_Crown"})
            Resources::RegisterTemplate(name, [](GameObject& root) {
                // Each spawned hat gets a material of its own, so comparing pointers shows whether
                // a skin change has touched it.
                root.AddComponent<MeshRenderer>(nullptr, std::make_shared<Material>("Hat"));
            });
        PlayerData::SetInstance(std::make_unique<PlayerData>());

        // The anchor, hats and skins are all assigned before this scope closes at the end of
        // SetUp.
        ConstructionScope construct;
        m_Cat = GameObject::Create("Cat");
        // The head comes first, so a hat's renderer is met before the body's.
        GameObject* head = GameObject::Create("Head", &m_Cat->GetTransform());
        m_HatNode = GameObject::Create("HatNode", &head->GetTransform());
        m_Body =
            GameObject::Create("Body", &m_Cat->GetTransform())->AddComponent<MeshRenderer>(nullptr, m_Fur);
        // The offset separates the anchor from its parent's origin, so a hat at local zero is
        // known to sit on the anchor.
        m_HatNode->GetTransform().SetLocalPosition({0, 0.4f, 0});
        m_Animator = m_Cat->AddComponent<Animator>();
        m_Animator->SetController(CatController());
        m_Customization = m_Cat->AddComponent<CatCustomization>();
        m_Customization->HatNode = Ref<Transform>(&m_HatNode->GetTransform());
        m_Customization->Hats = {"TestHat_Cap", "", "TestHat_Crown"};
        m_Customization->Skins = {m_Fur, m_Ginger, m_Tabby};
    }
    void TearDown() override {
        // The scene is taken down before the player data is cleared, so the cat never outlives the
        // data it follows.
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
    }

    std::string HatName() const {
        GameObject* hat = m_Customization->HatInstance();
        return hat ? hat->Name() : "";
    }
    // A destroyed child stays in the list until the next step, so children already marked for
    // destruction are left out.
    size_t HatsUnderNode() const {
        size_t live = 0;
        for (Transform* child : m_HatNode->GetTransform().Children())
            live += !child->GetGameObject().IsDestroying();
        return live;
    }

    std::shared_ptr<Material> m_Fur = std::make_shared<Material>("Fur");
    std::shared_ptr<Material> m_Ginger = std::make_shared<Material>("Ginger");
    std::shared_ptr<Material> m_Tabby = std::make_shared<Material>("Tabby");
    GameObject* m_Cat = nullptr;
    GameObject* m_HatNode = nullptr;
    MeshRenderer* m_Body = nullptr;
    Animator* m_Animator = nullptr;
    CatCustomization* m_Customization = nullptr;
};

TEST_F(CatCustomizationTest, SpawnHatPlacesOneHatUnderTheAnchorAndReplacesIt) {
    m_Customization->SpawnHat(1);
    GameObject* cap = m_Customization->HatInstance();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Name(), "TestHat_Cap(Clone)");
    EXPECT_EQ(cap->GetTransform().Parent(), &m_HatNode->GetTransform());
    EXPECT_EQ(cap->GetTransform().LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(cap->GetTransform().LocalRotation(), Quaternion(1, 0, 0, 0));
    // A raw pointer would dangle once the hat is freed. The Ref turns false instead, which makes
    // the destruction visible to the test.
    Ref<GameObject> capRef(cap);

    m_Customization->SpawnHat(3);
    EXPECT_EQ(HatName(), "TestHat_Crown(Clone)");
    Step();
    EXPECT_FALSE(capRef) << "the replaced hat is destroyed";
    EXPECT_EQ(HatsUnderNode(), 1u);

    // No hat: index 0, an empty entry, an index beyond the list; each removes the old hat.
    for (int index : {0, 2, 4, -1}) {
        // A cap goes on first each time, so every index has an old hat to remove.
        m_Customization->SpawnHat(1);
        m_Customization->SpawnHat(index);
        Step();
        EXPECT_EQ(m_Customization->HatInstance(), nullptr) << "hat " << index;
        EXPECT_EQ(HatsUnderNode(), 0u) << "hat " << index;
    }

    // The debug index counts like the normal one, so 3 gives the crown although 1 was asked for.
    m_Customization->HatIndexDebug = 3;
    m_Customization->SpawnHat(1);
    EXPECT_EQ(HatName(), "TestHat_Crown(Clone)") << "the debug index wins";
}

TEST_F(CatCustomizationTest, EquipSkinSwapsTheBodyMaterialAndLeavesHatsAlone) {
    m_Customization->SpawnHat(1);
    auto* hatRenderer = m_Customization->HatInstance()->GetComponent<MeshRenderer>();
    const auto hatMaterial = hatRenderer->SharedMaterial();

    m_Customization->EquipSkin(2);
    EXPECT_EQ(m_Body->SharedMaterial(), m_Tabby);
    EXPECT_EQ(hatRenderer->SharedMaterial(), hatMaterial);

    // With three skins, 3 is the first index past the end. A bad skin index keeps the current
    // skin, whereas a bad hat index takes the hat off.
    m_Customization->EquipSkin(3);
    m_Customization->EquipSkin(-1);
    EXPECT_EQ(m_Body->SharedMaterial(), m_Tabby) << "indices outside the skins change nothing";

    m_Customization->CatIndexDebug = 1;
    m_Customization->EquipSkin(0);
    EXPECT_EQ(m_Body->SharedMaterial(), m_Ginger);
}

// The fixture leaves SkinMeshes empty, and the body is then found without it. Here the list names
// two renderers and both must change.
TEST_F(CatCustomizationTest, ListedSkinMeshesAreTheOnesDressed) {
    auto* tail =
        GameObject::Create("Tail", &m_Cat->GetTransform())->AddComponent<MeshRenderer>(nullptr, m_Fur);
    m_Customization->SkinMeshes = {Ref<MeshRenderer>(m_Body), Ref<MeshRenderer>(tail)};
    m_Customization->EquipSkin(1);
    EXPECT_EQ(m_Body->SharedMaterial(), m_Ginger);
    EXPECT_EQ(tail->SharedMaterial(), m_Ginger);
}

TEST_F(CatCustomizationTest, EquipDanceNamesTheTriggerAfterTheDanceLetter) {
    // Slot 2 of the equipped set holds the dance, and dance 2 is the third letter, C. The flag
    // passed to EquipDance decides whether the trigger fires now; its name is stored either way.
    PlayerData::Instance()->EquippedCustomization[2] = 2;
    m_Customization->EquipDance(false);
    EXPECT_EQ(m_Customization->DanceTrigger, "Win_C");
    EXPECT_FALSE(m_Animator->IsTriggerSet("Win_C"));

    m_Customization->EquipDance(true);
    EXPECT_TRUE(m_Animator->IsTriggerSet("Win_C"));

    m_Customization->DanceIndexDebug = 4;
    m_Customization->EquipDance(false);
    EXPECT_EQ(m_Customization->DanceTrigger, "Win_E");
    EXPECT_EQ(CatCustomization::DanceTriggerFor(0), "Win_A");
}

TEST_F(CatCustomizationTest, FollowsTheEquippedSetAndShowsPreviews) {
    PlayerData& player = *PlayerData::Instance();
    // Skin 1 is ginger, hat 3 is the crown and dance 1 is B. The true passed below also starts the
    // dance.
    player.EquippedCustomization = {1, 3, 1};
    player.ShowEquippedCustomization(true);
    EXPECT_EQ(HatName(), "TestHat_Crown(Clone)");
    EXPECT_EQ(m_Body->SharedMaterial(), m_Ginger);
    EXPECT_EQ(m_Customization->DanceTrigger, "Win_B");
    EXPECT_TRUE(m_Animator->IsTriggerSet("Win_B"));
    // Nothing in the test consumes the trigger, so it is cleared by hand.
    m_Animator->ResetTrigger("Win_B");

    // The table's cat (not on show) wears the equipped set only: previews pass it by.
    player.PreviewCustomization(PlayerData::Customization::Hat, {2, 1, 3});
    player.PreviewCustomization(PlayerData::Customization::Dance, {2, 1, 3});
    EXPECT_EQ(HatName(), "TestHat_Crown(Clone)");
    EXPECT_EQ(m_Body->SharedMaterial(), m_Ginger);
    EXPECT_FALSE(m_Animator->IsTriggerSet("Win_D"));

    // On show, a hat preview dresses the cat without dancing; a dance preview plays the dance.
    m_Customization->ShowsPreviews = true;
    player.PreviewCustomization(PlayerData::Customization::Hat, {2, 1, 3});
    EXPECT_EQ(HatName(), "TestHat_Cap(Clone)");
    EXPECT_EQ(m_Body->SharedMaterial(), m_Tabby);
    EXPECT_FALSE(m_Animator->IsTriggerSet("Win_D"));
    player.PreviewCustomization(PlayerData::Customization::Dance, {2, 1, 3});
    EXPECT_TRUE(m_Animator->IsTriggerSet("Win_D"));
    EXPECT_EQ(m_Customization->DanceTrigger, "Win_B") << "previews do not change the equipped dance";

    // A list that is too short is reported and dropped as a whole, so the cat keeps the hat from
    // the previous preview.
    player.PreviewCustomization(PlayerData::Customization::Dance, {1});
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "one id per customization type"));
    EXPECT_EQ(HatName(), "TestHat_Cap(Clone)");
}

TEST_F(CatCustomizationTest, InstanceIsTheLastCreatedAndListeningEndsWithTheComponent) {
    EXPECT_EQ(CatCustomization::Instance(), m_Customization);
    GameObject* other = GameObject::Create("OtherCat");
    auto* second = other->AddComponent<CatCustomization>();
    EXPECT_EQ(CatCustomization::Instance(), second);

    Destroy(other);
    // Both cats are destroyed, so the listener count below also covers the second one.
    Destroy(m_Cat);
    Step();
    EXPECT_EQ(CatCustomization::Instance(), nullptr);
    PlayerData::Instance()->ShowEquippedCustomization(true); // no listener left to touch freed objects
    EXPECT_EQ(PlayerData::OnCustomizationChanged.ListenerCount(), 0u);
}

TEST_F(CatCustomizationTest, CustomizationCameraResetsItsTargetOnStartAndOnDestroy) {
    auto* camera = GameObject::Create("MenuCamera")->AddComponent<CustomizationCamera>();
    camera->TargetName = "Cat";
    camera->ResetTrigger = "Reset";
    // The target's name is set after the component is added, and the camera looks it up during
    // this step.
    Step();
    EXPECT_EQ(camera->Target(), m_Cat);
    EXPECT_TRUE(m_Animator->IsTriggerSet("Reset"));

    // Clearing the trigger first proves that the second firing comes from the camera's destruction
    // and not from its start.
    m_Animator->ResetTrigger("Reset");
    Destroy(&camera->GetGameObject());
    Step();
    EXPECT_TRUE(m_Animator->IsTriggerSet("Reset"));

    // A camera whose target has gone does nothing when it is destroyed.
    auto* lonely = GameObject::Create("LonelyCamera")->AddComponent<CustomizationCamera>();
    lonely->TargetName = "Cat";
    lonely->ResetTrigger = "Reset";
    Step();
    // The camera has already found the cat, so this leaves it with a target that no longer exists.
    // The final step passes if destroying the camera does not touch it.
    Destroy(m_Cat);
    Step();
    EXPECT_EQ(lonely->Target(), nullptr);
    Destroy(&lonely->GetGameObject());
    Step();
}

} // namespace
