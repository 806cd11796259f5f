/*
 * Splits the skin, hat and dance lists into menu pages and registers them, with the database that
 * gathers them, as assets. Registration stores builders under paths; a page builder takes its
 * slice of a tab's full list, and the database builder loads the pages by those same paths. Two
 * further functions hand the finished content to a cat and to a scene's palette manager.
 */
#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/PaletteDatabase.h"
#include "game/data/PaletteManager.h"
#include "game/meta/CatCustomization.h"
#include "game/meta/CustomizationDatabase.h"

namespace pz::content {

namespace {
// The page layout of each tab; it must agree with the counts of JSON/TabSettingsData.json.
struct PageLayout {
    int tab;
    int page;
    int count;
};
// Counts per tab add up to the list lengths: 15 skins, 15 hats counting "No Hat", and 9 dances.
// The row order is also the page order in the database.
constexpr PageLayout kPages[] = {{0, 0, 9}, {0, 1, 6}, {1, 0, 9}, {1, 1, 6}, {2, 0, 6}, {2, 1, 3}};

// Used for both registering and loading, so the two agree; tab 0, page 1 gives
// "Customization/Tab0Page1".
std::string PagePath(const PageLayout& layout) {
    return "Customization/Tab" + std::to_string(layout.tab) + "Page" + std::to_string(layout.page);
}

std::vector<CatalogueItem> TabItems(int tab) {
    switch (tab) {
    case 0:
        return SkinItems();
    case 1:
        return HatItems();
    default:
        return DanceItems();
    }
}

std::unique_ptr<TabSettings> BuildPage(const PageLayout& layout) {
    auto settings = std::make_unique<TabSettings>();
    settings->Data.tab = layout.tab;
    settings->Data.page = layout.page;
    settings->Data.count = layout.count;
    // Skips the items on earlier pages of the same tab. For tab 0, page 1 this is 9, so the page
    // takes items 9 to 14.
    int first = 0;
    for (const PageLayout& other : kPages)
        if (other.tab == layout.tab && other.page < layout.page)
            first += other.count;
    const std::vector<CatalogueItem> items = TabItems(layout.tab);
    // The size check stops at the end of a short list, in which case the page has fewer entries
    // than Data.count says.
    for (int i = first; i < first + layout.count && i < static_cast<int>(items.size()); ++i) {
        settings->icons.push_back(items[static_cast<size_t>(i)].icon);
        settings->unlockName.push_back(items[static_cast<size_t>(i)].name);
        settings->unlockContext.push_back(items[static_cast<size_t>(i)].context);
    }
    return settings;
}
} // namespace

std::vector<CatalogueItem> DanceItems() {
    static const char* const dances[][2] = {
        {"Happy Hop", "A little hop of joy"},
        {"Tail Twirl", "Round and round it goes"},
        {"Paw Wave", "Hello, table!"},
        {"Moonwalk", "Smooth moves backwards"},
        {"Belly Flop", "Lands it every time"},
        {"Zoomies", "Three laps of the table"},
        {"Disco Fever", "Saturday night on the sofa"},
        {"Victory Spin", "The spin of champions"},
        {"Breakdance", "Head spins included"},
    };
    std::vector<CatalogueItem> items;
    // Icons are lettered by position, from Icon_Dance_A for the first dance to Icon_Dance_I for
    // the ninth, so reordering dances reassigns their icons.
    char letter = 'A';
    for (const auto& dance : dances)
        items.push_back({dance[0], dance[1], std::string("Icon_Dance_") + letter++});
    return items;
}

void RegisterCustomizationContent() {
    for (const PageLayout& layout : kPages)
        Resources::RegisterAsset<TabSettings>(PagePath(layout), [layout] { return BuildPage(layout); });
    Resources::RegisterAsset<CustomizationDatabase>(CustomizationDatabase::ResourcePath, [] {
        auto database = std::make_unique<CustomizationDatabase>();
        for (const PageLayout& layout : kPages)
            database->Customizations.emplace_back(Resources::Load<TabSettings>(PagePath(layout)));
        return database;
    });
    RegisterHatTemplates();
    RegisterPaletteContent();
}

void ConfigureCatCustomization(CatCustomization& customization, Transform& hatNode) {
    customization.HatNode = Ref<Transform>(&hatNode);
    // These names leave out "No Hat", so catalogue item 1 is entry 0 here, whereas skin indexes
    // match directly.
    customization.Hats = HatTemplateNames();
    customization.Skins = SkinMaterials();
}

void ConfigurePaletteManager(PaletteManager& manager) {
    // If the database cannot be loaded, the manager keeps the associations it already had.
    if (const auto* database = Resources::Load<PaletteDatabase>(PaletteDatabase::ResourcePath))
        manager.Database = database->Associations;
}

} // namespace pz::content
