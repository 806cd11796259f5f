/*
 * Checks the two ways palette colours reach a material. PaletteManager::Load picks associations by
 * name from the manager's database, and each following frame writes their colours and biases into
 * their materials, padded to 16 entries. LoadPalette instead sits on one object and writes its
 * palette, unpadded, into the material its renderer shares. Since the writes happen during a
 * frame, tests call Step() between a change and the check.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/CreatePalette.h"
#include "game/data/LoadPalette.h"
#include "game/data/PaletteAssociation.h"
#include "game/data/PaletteGradientBias.h"
#include "game/data/PaletteManager.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Compared with the whole log line, so it has to match the logged text exactly.
constexpr const char* kMissing = "Palette is missing information in PaletteManager";

// Gives every colour a distinct green, i / 20, so a value written to the wrong index is noticed:
// index 15 has 0.75. The shade goes into red and tells one palette from another.
std::unique_ptr<CreatePalette> MakePalette(const std::string& name, size_t colours, float shade) {
    auto palette = std::make_unique<CreatePalette>();
    palette->SetName(name);
    // Removes colours a new palette may already hold, so that the count is exactly the one asked
    // for.
    palette->colours.clear();
    for (size_t i = 0; i < colours; ++i)
        palette->colours.emplace_back(shade, static_cast<float>(i) / 20.0f, 0.5f, 1.0f);
    return palette;
}

// The vector a material should hold for colour i, with the channels in the order r, g, b, a and
// unchanged. The index is not checked and must be below the palette's size.
Vector4 Expected(const CreatePalette& palette, size_t i) {
    const Color& c = palette.colours[i];
    return {c.r, c.g, c.b, c.a};
}

// Gives each test a scene with one manager. The fixture owns the associations and each test owns
// its palettes, while the database and the references inside the associations only point at them.
class PaletteTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Manager = GameObject::Create("Palettes")->AddComponent<PaletteManager>();
    }

    // An association named `name` colouring `material` (null leaves it incomplete).
    PaletteAssociation* Associate(const std::string& name, CreatePalette* palette,
                                  std::shared_ptr<Material> material) {
        auto association = std::make_unique<PaletteAssociation>();
        association->SetName(name);
        association->Palette = Ref<CreatePalette>(palette);
        // All associations share this one bias object, so setting m_Bias.biases in a test affects
        // each of them.
        association->PaletteGradientBias = Ref<PaletteGradientBias>(&m_Bias);
        association->PaletteMaterial = std::move(material);
        // The pointer is taken before the next line moves the association away. The move does not
        // change the object's address, so the database entry stays valid.
        m_Manager->Database.emplace_back(association.get());
        m_Associations.push_back(std::move(association));
        return m_Associations.back().get();
    }

    // Belongs to its game object, not to the fixture, and must not be used after that object is
    // destroyed.
    PaletteManager* m_Manager = nullptr;
    PaletteGradientBias m_Bias;
    // Holds pointers so that growth of the vector does not move the associations themselves, whose
    // addresses are in the database.
    std::vector<std::unique_ptr<PaletteAssociation>> m_Associations;
};

// An unknown name in the middle of the list costs one error and nothing else: the names before and
// after it are still applied.
TEST_F(PaletteTest, LoadAppliesTheNamedAssociationsAndSkipsUnknownNames) {
    auto room = MakePalette("Room", 10, 0.2f);
    auto props = MakePalette("Props", 16, 0.7f);
    auto roomMaterial = std::make_shared<Material>("Room");
    auto propsMaterial = std::make_shared<Material>("Props");
    Associate("Kitchen_Room", room.get(), roomMaterial);
    Associate("Kitchen_Props", props.get(), propsMaterial);
    m_Bias.biases = {0.5f, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_EQ(PaletteManager::Instance(), m_Manager);

    PaletteManager::Load({"Kitchen_Room", "Kitchen_Nope", "Kitchen_Props"});
    // The error is already there before the first frame, so names are resolved in Load and not
    // when colours are written.
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Unable to find palette preset Kitchen_Nope"));
    ASSERT_EQ(m_Manager->PaletteAssociation.size(), 2u);
    Step();

    // A 10-colour palette writes its 10 colours and 6 zero vectors.
    const auto& written = roomMaterial->GetVectorArray(Material::kPaletteColors);
    // Guards the indexing below, which would run past a shorter array.
    ASSERT_EQ(written.size(), 16u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(written[i], Expected(*room, i)) << i;
    for (size_t i = 10; i < 16; ++i)
        EXPECT_EQ(written[i], Vector4(0.0f)) << i;
    EXPECT_EQ(roomMaterial->GetFloatArray(Material::kBiases), m_Bias.biases);
    EXPECT_EQ(propsMaterial->GetVectorArray(Material::kPaletteColors)[15], Expected(*props, 15));
    // Still one error after the frame, so the unknown name is not reported again while drawing.
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 1);
}

// The order of the names passed to Load decides, not the order in the database. Day is registered
// first, yet {"Night", "Day"} leaves Day's colours in the shared material because it is written
// last.
TEST_F(PaletteTest, PalettesFollowEditsEveryFrameAndTheLaterAssociationWinsASharedMaterial) {
    auto day = MakePalette("Day", 4, 0.9f);
    auto night = MakePalette("Night", 4, 0.1f);
    auto shared = std::make_shared<Material>("Room");
    Associate("Day", day.get(), shared);
    Associate("Night", night.get(), shared);

    PaletteManager::Load({"Night", "Day"});
    Step();
    EXPECT_EQ(shared->GetVectorArray(Material::kPaletteColors)[0], Expected(*day, 0));

    // Edited without another Load: the next frame reads the palette again and passes the new
    // colour on.
    day->colours[0] = Color(0, 1, 0, 1);
    Step();
    EXPECT_EQ(shared->GetVectorArray(Material::kPaletteColors)[0], Vector4(0, 1, 0, 1));

    // A new call replaces the active list, so reversing the names reverses the winner.
    PaletteManager::Load({"Day", "Night"});
    Step();
    EXPECT_EQ(shared->GetVectorArray(Material::kPaletteColors)[0], Expected(*night, 0));
}

TEST_F(PaletteTest, AnEmptyListStopsWritingAndMaterialsKeepTheirLastValues) {
    auto room = MakePalette("Room", 3, 0.4f);
    auto material = std::make_shared<Material>("Room");
    Associate("Room", room.get(), material);
    PaletteManager::Load({"Room"});
    Step();
    // A copy, so that a later write to the material could not change the expected values along
    // with it.
    const std::vector<Vector4> before = material->GetVectorArray(Material::kPaletteColors);

    PaletteManager::Load({});
    // Makes a leftover write visible, since it would bring this new colour into the material.
    room->colours[0] = Color(1, 0, 1, 1);
    // Read after Load, so only writes made by the following frames would count.
    const uint64_t version = material->Version();
    Step(3);
    EXPECT_EQ(material->Version(), version) << "nothing is written any more";
    EXPECT_EQ(material->GetVectorArray(Material::kPaletteColors), before);
}

// Lacking either the material or the palette makes an association incomplete. Both kinds stand
// before the complete one in the list, which shows that the loop goes on after skipping them.
TEST_F(PaletteTest, AnIncompleteAssociationIsReportedEveryFrameAndSkipped) {
    auto room = MakePalette("Room", 2, 0.3f);
    auto props = MakePalette("Props", 2, 0.6f);
    auto propsMaterial = std::make_shared<Material>("Props");
    Associate("NoMaterial", room.get(), nullptr);
    Associate("NoPalette", nullptr, std::make_shared<Material>("Other"));
    Associate("Props", props.get(), propsMaterial);

    PaletteManager::Load({"NoMaterial", "NoPalette", "Props"});
    Step(3);
    int missing = 0;
    // Counts exact matches, because Contains would not tell one report from six.
    for (const auto& [level, line] : m_Log->Lines())
        missing += level == LogLevel::Error && line == kMissing;
    EXPECT_EQ(missing, 6) << "two incomplete associations, three frames";
    EXPECT_EQ(propsMaterial->GetVectorArray(Material::kPaletteColors)[1], Expected(*props, 1));
}

// The array stays at 16 entries, so colours 16 to 19 of the 20 are dropped. Unlike an incomplete
// association, this is reported once and not on every frame.
TEST_F(PaletteTest, AnOversizedPaletteWritesOnlySixteenColoursAndIsReportedOnce) {
    auto big = MakePalette("Big", 20, 0.5f);
    auto material = std::make_shared<Material>("Room");
    Associate("Big", big.get(), material);
    PaletteManager::Load({"Big"});
    Step(3);
    const auto& written = material->GetVectorArray(Material::kPaletteColors);
    ASSERT_EQ(written.size(), 16u);
    EXPECT_EQ(written[15], Expected(*big, 15));
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Palette Big holds 20 colours"));
}

TEST_F(PaletteTest, LoadWithoutAManagerLogsAndTheSlotClearsWhenTheManagerIsDestroyed) {
    Destroy(&m_Manager->GetGameObject());
    // The destruction is checked after a frame has run. From here on m_Manager no longer points to
    // a live object.
    Step();
    EXPECT_EQ(PaletteManager::Instance(), nullptr);
    PaletteManager::Load({"Room"});
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no palette manager"));
}

// Works through the renderer's shared material, so another renderer using that material shows the
// same colours. Its array follows the palette's size: 5 vectors at first, 6 after a colour is
// added.
TEST_F(PaletteTest, LoadPaletteFeedsItsPaletteIntoTheRenderersSharedMaterial) {
    auto palette = MakePalette("Cushion", 5, 0.8f);
    auto shared = std::make_shared<Material>("Cushion");
    GameObject* cushion = GameObject::Create("Cushion");
    cushion->AddComponent<MeshRenderer>(nullptr, shared);
    GameObject* other = GameObject::Create("Other");
    auto* otherRenderer = other->AddComponent<MeshRenderer>(nullptr, shared);
    auto* loader = cushion->AddComponent<LoadPalette>();
    loader->Palette = Ref<CreatePalette>(palette.get());

    Step();
    // Not padded: one vector per palette colour.
    ASSERT_EQ(shared->GetVectorArray(Material::kPaletteColors).size(), 5u);
    EXPECT_EQ(otherRenderer->SharedMaterial()->GetVectorArray(Material::kPaletteColors)[4],
              Expected(*palette, 4));

    palette->colours.push_back(Color(1, 1, 1, 1)); // grown while enabled
    Step();
    EXPECT_EQ(loader->V4().size(), 6u);
    EXPECT_EQ(shared->GetVectorArray(Material::kPaletteColors)[5], Vector4(1, 1, 1, 1));
}

// Each object lacks a different part: Bare has a palette but no renderer, Unfed has a renderer but
// no palette. Two errors after three frames mean each is reported once.
TEST_F(PaletteTest, LoadPaletteWithoutRendererOrPaletteLogsOnceAndWritesNothing) {
    auto palette = MakePalette("Lonely", 3, 0.5f);
    GameObject::Create("Bare")->AddComponent<LoadPalette>()->Palette = Ref<CreatePalette>(palette.get());
    auto material = std::make_shared<Material>("Unfed");
    GameObject* unfed = GameObject::Create("Unfed");
    unfed->AddComponent<MeshRenderer>(nullptr, material);
    unfed->AddComponent<LoadPalette>();

    Step(3);
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 2);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "LoadPalette on Bare has no mesh renderer"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "LoadPalette on Unfed has no palette"));
    EXPECT_TRUE(material->GetVectorArray(Material::kPaletteColors).empty());
}

} // namespace
