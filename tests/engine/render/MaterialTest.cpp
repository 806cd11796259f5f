/*
 * Checks that a Material keeps colours, offsets, floats and arrays by name, with defaults for
 * names never set, and that MeshRenderer shares one between users until a renderer asks for its
 * own copy. The Material tests need no engine; the renderer test uses EngineFixture because it
 * creates GameObjects.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

TEST(MaterialTest, UnsetParametersReadAsNeutralValues) {
    Material m("Plain");
    EXPECT_EQ(m.Name(), "Plain");
    EXPECT_EQ(m.GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetColor("_Other"), Color(1, 1, 1, 1));
    EXPECT_FALSE(m.HasColor("_Other"));
    EXPECT_EQ(m.GetTextureOffset(), Vector2(0, 0));
    // A missing float reads as 0 unless the caller passes its own fallback.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetFloat("_Missing", 3.5f), 3.5f);
    EXPECT_TRUE(m.GetVectorArray(Material::kPaletteColors).empty());
    EXPECT_TRUE(m.GetFloatArray(Material::kBiases).empty());
}

TEST(MaterialTest, ParametersAreStoredByNameAndReplacedWhole) {
    Material m;
    const uint64_t v0 = m.Version();
    m.SetColor({0.2f, 0.4f, 0.6f, 1});
    m.SetColor("_PatternColor", {1, 0, 0, 1});
    m.SetTextureOffset("_MainTex", {0, 0.25f});
    m.SetFloat("_Glossiness", 0.7f);
    // Sixteen entries are then replaced by two, so a setter that only overwrote the front would
    // still report 16.
    m.SetVectorArray(Material::kPaletteColors, std::vector<Vector4>(16, Vector4(0.5f)));
    m.SetVectorArray(Material::kPaletteColors, {Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)});
    m.SetFloatArray(Material::kBiases, std::vector<float>(8, 1.0f));
    EXPECT_GT(m.Version(), v0);

    EXPECT_EQ(m.GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(m.GetColor(Material::kColor), m.GetColor());
    EXPECT_EQ(m.GetColor("_PatternColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0.25f));
    EXPECT_EQ(m.GetTextureOffset("_Other"), Vector2(0, 0));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.7f);
    ASSERT_EQ(m.GetVectorArray(Material::kPaletteColors).size(), 2u);
    EXPECT_EQ(m.GetVectorArray(Material::kPaletteColors)[1], Vector4(0, 1, 0, 1));
    EXPECT_EQ(m.GetFloatArray(Material::kBiases), std::vector<float>(8, 1.0f));
}

TEST(MaterialTest, CloneIsIndependent) {
    Material m("Skin", {1, 0, 0, 1});
    m.SetFloatArray("_Biases", {2, 3});
    auto copy = m.Clone();
    copy->SetColor({0, 0, 1, 1});
    // Shortening the copy's array must leave the original's two values, so the arrays can't be
    // shared.
    copy->SetFloatArray("_Biases", {9});
    EXPECT_EQ(m.GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetFloatArray("_Biases"), (std::vector<float>{2, 3}));
    EXPECT_EQ(copy->Name(), "Skin");
}

class MeshRendererTest : public test::EngineFixture {};

TEST_F(MeshRendererTest, SharedMaterialRecoloursEveryUserButAnInstanceOnlyItsOwner) {
    auto shared = std::make_shared<Material>("Wall");
    auto mesh = Mesh::Box();
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>(mesh, shared);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());

    a->SharedMaterial()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->SharedMaterial()->GetColor(), Color(0, 1, 0, 1));

    // The first call clones the shared material and puts the clone in this renderer's own list,
    // which is why SharedMaterial then returns it while B keeps the original.
    auto own = a->InstanceMaterial();
    EXPECT_EQ(a->InstanceMaterial(), own); // cloned once
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_EQ(b->SharedMaterial(), shared);

    // A material swap replaces the list and forgets the instance.
    auto other = std::make_shared<Material>("Gold");
    a->SetMaterial(other);
    ASSERT_EQ(a->Materials().size(), 1u);
    EXPECT_EQ(a->SharedMaterial(), other);
    // Asking again clones the new material, so the object just assigned isn't the one returned and
    // stays free of this renderer's edits.
    EXPECT_NE(a->InstanceMaterial(), other);

    // Null empties the list instead of storing an empty slot, and both getters then return null
    // rather than make a material.
    a->SetMaterial(nullptr);
    EXPECT_TRUE(a->Materials().empty());
    EXPECT_EQ(a->SharedMaterial(), nullptr);
    EXPECT_EQ(a->InstanceMaterial(), nullptr);
}
