/*
 * Holds the shipped customization content to the rules the code depends on. The fixture points the
 * streaming assets path at the source tree, registers the content, then loads and initialises the
 * database, so the tests see real records and assets. They compare the JSON page records with the
 * icons, names, skins, hats and dances that must match them in number, and follow location
 * palettes through to the colours on the shared material. Most mismatches would otherwise show up
 * only as an absent item or a logged error, which is why several tests also require an error-free
 * log.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/customization/CustomizationContent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/JsonDTO.h"
#include "game/data/LocationSettings.h"
#include "game/data/PaletteManager.h"
#include "game/data/PaletteMaterials.h"
#include "game/data/Settings.h"
#include "game/meta/CatCustomization.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/runtime/MainThreadRunner.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// The shipped catalogue and palettes: the JSON content read through the real loader, with the
// registered page assets, hats, skins and palette assets.
class CustomizationContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Kept so that TearDown can put the path back, since it is shared by the whole process.
        m_PreviousContent = Application::StreamingAssetsPath();
        Application::SetStreamingAssetsPath(std::string(PAWZOLLA_SOURCE_DIR) + "/content");
        // With no custom provider set, reads fall to the default loader, which is the one under
        // test here.
        Settings::SetFileProvider(nullptr);
        // The runner is reset before a new one is added, so that one left by an earlier test
        // cannot get in the way.
        MainThreadRunner::ResetForTests();
        GameObject::Create("Runner")->AddComponent<MainThreadRunner>();
        // Has to come before the load below, which finds the database by its registered name.
        content::RegisterCustomizationContent();
        m_Database = Resources::Load<CustomizationDatabase>("CustomizationDatabase");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_Database without checking it.
        ASSERT_NE(m_Database, nullptr);
        m_Database->Init();
    }
    void TearDown() override {
        // Scene objects go first, while the runner's state and the content path are still in
        // place; the shared state is restored after them.
        EngineFixture::TearDown();
        MainThreadRunner::ResetForTests();
        Application::SetStreamingAssetsPath(m_PreviousContent);
    }

    // Item count of each tab.
    std::map<int, int> TabSizes() const {
        // A tab's entry starts at 0 when first touched. A tab without pages gets no entry, so at()
        // in the tests throws for it instead of reading 0.
        std::map<int, int> sizes;
        for (const TabSettingsData& page : m_Database->CustomizationsDTO)
            sizes[page.tab] += page.count;
        return sizes;
    }

    CustomizationDatabase* m_Database = nullptr;
    std::string m_PreviousContent;
};

TEST_F(CustomizationContentTest, EveryPageHasAnAssetWithOneIconNameAndContextPerItem) {
    ASSERT_FALSE(m_Database->CustomizationsDTO.empty());
    std::set<std::string> keys;
    for (const TabSettingsData& page : m_Database->CustomizationsDTO) {
        SCOPED_TRACE("page " + page.GetKey());
        // insert reports false for a key already in the set, which exposes two records for the
        // same tab and page.
        EXPECT_TRUE(keys.insert(page.GetKey()).second) << "one record per page";
        EXPECT_TRUE(page.active);
        EXPECT_GT(page.count, 0);
        EXPECT_FALSE(page.unlockCondition.empty());
        // The first id is the sum of the pages before this one, so it has no value as soon as an
        // earlier page is missing.
        EXPECT_TRUE(m_Database->GetFirstIndex(page.tab, page.page).has_value())
            << "pages run from 0 without gaps";
        const auto* icons = m_Database->GetIcons(page.tab, page.page);
        const auto* names = m_Database->GetUnlockNames(page.tab, page.page);
        const auto* contexts = m_Database->GetUnlockContexts(page.tab, page.page);
        // Stops here on a missing asset, because the checks below dereference all three pointers.
        ASSERT_TRUE(icons && names && contexts);
        // Icons, names and contexts are parallel lists indexed by the item's position in its page,
        // so each must be as long as the record's count.
        EXPECT_EQ(icons->size(), static_cast<size_t>(page.count));
        EXPECT_EQ(names->size(), static_cast<size_t>(page.count));
        EXPECT_EQ(contexts->size(), static_cast<size_t>(page.count));
        for (size_t i = 0; i < icons->size(); ++i)
            EXPECT_FALSE((*icons)[i].empty() || (*names)[i].empty() || (*contexts)[i].empty())
                << "item " << i;
    }
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);
}

TEST_F(CustomizationContentTest, EachTabSellsPageZeroAndNothingElseAndAFreshPlayerOwnsItsFreeItem) {
    // The menu's alert reads the tab's coin page by position, so each tab has exactly one.
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        const TabSettingsData* first = m_Database->GetTab(tab, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsCoinPage());
        EXPECT_EQ(first->freeUnlocks, 1) << "item 0, owned from the start, does not raise the price";
        // With one free unlock, Cost(1) is the base price. Requiring the cost at count - 1 to be
        // higher catches a page whose price never rises.
        EXPECT_GT(first->Cost(first->count - 1), first->Cost(1));
        int coinPages = 0;
        // Adds 1 for each coin page of this tab and 0 for the others. Since page 0 is already
        // known to be one, a total of 1 rules out the rest.
        for (const TabSettingsData& page : m_Database->CustomizationsDTO)
            coinPages += page.tab == tab && page.IsCoinPage();
        EXPECT_EQ(coinPages, 1);
    }
}

TEST_F(CustomizationContentTest, TheCatalogueMatchesTheSkinsHatsAndDancesTheCatCanWear) {
    const std::map<int, int> sizes = TabSizes();
    // Ids run across the whole tab, so the tab's total, not a single page's count, must equal the
    // number of skins.
    EXPECT_EQ(sizes.at(0), static_cast<int>(content::SkinMaterials().size()));
    EXPECT_EQ(sizes.at(1), static_cast<int>(content::HatTemplateNames().size()) + 1) << "hat 0 is no hat";
    // The triggers end in a single letter, so a 27th dance would have no trigger to play it.
    EXPECT_LE(sizes.at(2), 26) << "dance triggers are Win_A to Win_Z";

    // Builds just enough of a cat for the component: a node for the hat to hang from and a body
    // with a renderer.
    GameObject* cat = GameObject::Create("Cat");
    GameObject* node = GameObject::Create("HatNode", &cat->GetTransform());
    GameObject::Create("Body", &cat->GetTransform())->AddComponent<MeshRenderer>();
    auto* customization = cat->AddComponent<CatCustomization>();
    content::ConfigureCatCustomization(*customization, node->GetTransform());
    // Starts at 1 because hat 0 means bareheaded and spawns nothing to inspect. The bound is the
    // catalogue's size, so each hat on offer is tried.
    for (int hat = 1; hat < sizes.at(1); ++hat) {
        customization->SpawnHat(hat);
        GameObject* instance = customization->HatInstance();
        ASSERT_NE(instance, nullptr) << "hat " << hat;
        const auto renderers = instance->GetComponentsInChildren<MeshRenderer>();
        ASSERT_FALSE(renderers.empty()) << "hat " << hat;
        // A renderer lacking its mesh or material would draw nothing or draw wrongly without
        // stopping the game, so both are checked on each part of the hat.
        for (const MeshRenderer* r : renderers)
            EXPECT_TRUE(r->GetMesh() && r->SharedMaterial()) << "hat " << hat;
    }
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);
}

TEST_F(CustomizationContentTest, EveryLocationsPalettesColourTheSharedEnvironmentMaterial) {
    const auto locations = JsonDTO<LocationSettings>::LoadFromJSON();
    ASSERT_FALSE(locations.empty());
    auto* manager = GameObject::Create("Palettes")->AddComponent<PaletteManager>();
    content::ConfigurePaletteManager(*manager);
    // Taken once and compared by pointer below. Colours written to a copy of this material would
    // not reach the renderers that use the shared one.
    const auto environment = PaletteMaterials::Shared("Environment");
    ASSERT_NE(environment, nullptr);

    for (const LocationSettings& location : locations) {
        SCOPED_TRACE(location.LocationID);
        ASSERT_FALSE(location.palettes.empty());
        PaletteManager::Load(location.palettes);
        // One association per palette named by the location shows that no name was dropped and
        // that none stayed from the previous location.
        ASSERT_EQ(manager->PaletteAssociation.size(), location.palettes.size());
        for (const auto& association : manager->PaletteAssociation) {
            ASSERT_TRUE(association->IsComplete());
            EXPECT_EQ(association->PaletteMaterial, environment) << "renderers draw with the shared instance";
            EXPECT_EQ(association->Palette->colours.size(), 16u);
        }
        // The colours are read after a frame has run, so the manager has had its update.
        Step();
        const auto& colours = environment->GetVectorArray(Material::kPaletteColors);
        ASSERT_EQ(colours.size(), 16u);
        // The associations all write to the same material, so the last one's colours are those
        // that remain.
        const Color first = manager->PaletteAssociation.back()->Palette->colours[0];
        EXPECT_EQ(colours[0], Vector4(first.r, first.g, first.b, first.a));
    }
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);
}

} // namespace
