/*
 * Checks how customization pages are read, priced, numbered and matched to their assets. Page
 * records come either from JSON held in memory or from a list a test supplies, and the database
 * turns a tab, page and item into one tab-wide item id by adding up the counts of the active pages
 * before it. The same numbering is then checked through the player's owned ids, which use it for
 * unlock counts and page-local unlock tests. The player record and the file provider are
 * process-wide, so the fixture sets and clears them around each test, and a database has to run
 * its Init before it is current.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/IFileProvider.h"
#include "game/data/Settings.h"
#include "game/data/TabSettingsData.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/TabSettings.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Serves collection files from memory.
class TextProvider final : public IFileProvider {
public:
    explicit TextProvider(std::map<std::string, std::string> files) : m_Files(std::move(files)) {}
    std::optional<std::string> GetFileContentsString(const std::string& file) override {
        // The key must equal the requested path exactly. An unknown file gives nullopt, which a
        // caller can tell apart from a file that exists but is empty.
        auto it = m_Files.find(file);
        if (it == m_Files.end())
            return std::nullopt;
        return it->second;
    }
    // Built on the string version, so both reads agree on which files exist and what they hold.
    std::optional<std::vector<uint8_t>> GetFileContentsBytes(const std::string& file) override {
        auto text = GetFileContentsString(file);
        if (!text)
            return std::nullopt;
        return std::vector<uint8_t>(text->begin(), text->end());
    }

private:
    std::map<std::string, std::string> m_Files;
};

// Sets only the fields that numbering and lookup need. The price fields keep their defaults, so
// these pages are no use for checking costs.
TabSettingsData Page(int tab, int page, int count, bool active = true) {
    TabSettingsData data;
    data.tab = tab;
    data.page = page;
    data.count = count;
    data.active = active;
    return data;
}

class CustomizationCatalogueTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
    }
    void TearDown() override {
        PlayerData::SetInstance(nullptr);
        // The provider is shared through Settings, so it is dropped here to keep one test's
        // in-memory files out of the next.
        Settings::SetFileProvider(nullptr);
        EngineFixture::TearDown();
    }

    // A database made current, with these page records.
    CustomizationDatabase& Database(std::vector<TabSettingsData> pages) {
        // Init reads this collection, so it needs well-formed content even though the records are
        // replaced straight afterwards.
        Settings::SetFileProvider(std::make_unique<TextProvider>(
            std::map<std::string, std::string>{{"JSON/TabSettingsData.json", R"({"Entries": [
                {"tab": 0, "page": 0, "count": 1}, {"tab": 1, "page": 0, "count": 1},
                {"tab": 2, "page": 0, "count": 1}]})"}}));
        m_Database.Init();
        // Must follow Init, which fills the same list from the JSON and would otherwise leave the
        // test with the wrong pages.
        m_Database.CustomizationsDTO = std::move(pages);
        return m_Database;
    }

    // A new fixture object is built for each test, so no test sees the pages or assets another one
    // added.
    CustomizationDatabase m_Database;
};

TEST(TabSettingsDataTest, CostFollowsThePriceRule) {
    struct Case {
        bool incremental;
        int unlocked;
        int price;
    };
    // With incremental costs the price is baseCost + costIncrease * (unlocked - freeUnlocks), and
    // the difference does not go below zero: 3 unlocked gives 100 + 50 * 2 = 200, while 0 and 1
    // both give 100. Without the flag the difference may be negative, so 0 unlocked gives 100 - 50
    // = 50.
    const Case cases[] = {
        {true, 0, 100}, {true, 1, 100},  {true, 2, 150},  {true, 3, 200},
        {false, 0, 50}, {false, 1, 100}, {false, 3, 200},
    };
    for (const Case& c : cases) {
        TabSettingsData page;
        page.baseCost = 100;
        page.costIncrease = 50;
        page.freeUnlocks = 1;
        page.incrementalCosts = c.incremental;
        EXPECT_EQ(page.Cost(c.unlocked), c.price)
            << "incremental " << c.incremental << ", unlocked " << c.unlocked;
    }
}

TEST_F(CustomizationCatalogueTest, InitReadsThePagesFromJsonWithDefaultsForAbsentKeys) {
    // The first record omits "active" and has a key the type does not know, and the second omits
    // most fields. Both must still load, so content can gain or lose keys without breaking the
    // read.
    Settings::SetFileProvider(std::make_unique<TextProvider>(
        std::map<std::string, std::string>{{"JSON/TabSettingsData.json", R"({"Entries": [
            {"tab": 1, "page": 0, "baseCost": 400, "costIncrease": 200, "incrementalCosts": true,
             "freeUnlocks": 1, "count": 9, "unlockCondition": "Unlock a random hat", "unknownKey": 3},
            {"tab": 1, "page": 1, "active": false, "baseCost": -1, "count": 6}]})"}}));
    // Construction alone does not make a database current. Only after Init does Instance() return
    // it.
    EXPECT_EQ(CustomizationDatabase::Instance(), nullptr);
    m_Database.Init();
    EXPECT_EQ(CustomizationDatabase::Instance(), &m_Database);
    ASSERT_EQ(m_Database.CustomizationsDTO.size(), 2u);

    const TabSettingsData& hats = m_Database.CustomizationsDTO[0];
    EXPECT_TRUE(hats.active) << "active defaults to true";
    EXPECT_EQ(hats.GetKey(), "1.0");
    EXPECT_EQ(hats.unlockCondition, "Unlock a random hat");
    // One of the three unlocks is free, so the price is 400 + 200 * (3 - 1) = 800.
    EXPECT_EQ(hats.Cost(3), 800);
    // A baseCost of -1 takes the page out of coin sales.
    EXPECT_FALSE(m_Database.CustomizationsDTO[1].IsCoinPage());
    EXPECT_EQ(m_Database.GetTab(1, 1), nullptr) << "an inactive page is not found";
}

TEST_F(CustomizationCatalogueTest, ItemsAreNumberedAcrossTheTabsActivePages) {
    // An inactive record for page 1 comes first; the active one after it counts.
    CustomizationDatabase& db =
        Database({Page(0, 0, 6), Page(0, 1, 4, false), Page(0, 1, 9), Page(0, 2, 6), Page(1, 0, 3)});
    // Compares addresses, because both records for page 1 have the same tab and page and only
    // their position tells them apart.
    EXPECT_EQ(db.GetTab(0, 1), &db.CustomizationsDTO[2]);
    EXPECT_EQ(db.GetFirstIndex(0, 0), 0);
    // Pages 0 and 1 hold 6 + 9 = 15 items. The inactive record's 4 are left out; counting them
    // would shift each later id.
    EXPECT_EQ(db.GetFirstIndex(0, 2), 15);
    // The item position is added to the page's first id: 15 + 3 = 18.
    EXPECT_EQ(db.GetItemIndex(0, 2, 3), 18);
    EXPECT_EQ(db.GetFirstIndex(1, 1), 3) << "the page itself need not exist to be the end of the tab";
    EXPECT_EQ(db.GetFirstIndex(1, 2), std::nullopt) << "page 1 of tab 1 is missing";
    EXPECT_EQ(db.GetFirstIndex(2, 1), std::nullopt);
    // A negative page is refused, not treated as the start of the tab.
    EXPECT_EQ(db.GetFirstIndex(0, -1), std::nullopt);
}

TEST_F(CustomizationCatalogueTest, UnlockCountCountsThePagesOwnedItems) {
    // The first ids are 0, 6 and 15, so page 1 covers 6 to 14 and page 2 covers 15 to 20. Owning
    // both 14 and 15 tests the two sides of that border.
    Database({Page(1, 0, 6), Page(1, 1, 9), Page(1, 2, 6)});
    // Owned: 0 (page 0), 6, 14 and a duplicate 14 (page 1), 15 (page 2).
    PlayerData::Instance()->UnlockedCustomization[1] = {0, 14, 6, 14, 15};

    struct Case {
        int page, count, first, pageCount;
    };
    for (const Case& c : {Case{0, 1, 0, 6}, Case{1, 2, 6, 9}, Case{2, 1, 15, 6}}) {
        // Starting at -1, which is no valid result here, shows that the call really writes both
        // outputs.
        int first = -1, pageCount = -1;
        EXPECT_EQ(TabSettings::GetUnlockCount(1, c.page, first, pageCount), c.count) << "page " << c.page;
        EXPECT_EQ(first, c.first) << "page " << c.page;
        EXPECT_EQ(pageCount, c.pageCount) << "page " << c.page;
    }

    int first = -1, pageCount = -1;
    EXPECT_EQ(TabSettings::GetUnlockCount(1, 3, first, pageCount), 0) << "a missing page owns nothing";
    // The first id is still reported for the page just past the end, 6 + 9 + 6 = 21, while its
    // item count is 0.
    EXPECT_EQ(first, 21);
    EXPECT_EQ(pageCount, 0);
    EXPECT_EQ(TabSettings::GetUnlockCount(2, 0, first, pageCount), 0);
    EXPECT_EQ(TabSettings::GetUnlockCount(7, 0, first, pageCount), 0) << "no such tab";
}

TEST_F(CustomizationCatalogueTest, PageLocalUnlockTestUsesTheCatalogueNumbering) {
    Database({Page(0, 0, 6), Page(0, 1, 4), Page(0, 2, 5)});
    PlayerData& player = *PlayerData::Instance();
    player.UnlockedCustomization[0] = {0, 11};

    EXPECT_TRUE(player.IsCustomizationUnlocked(0, 2, 1)) << "item 1 of page 2 is id 6 + 4 + 1 = 11";
    EXPECT_FALSE(player.IsCustomizationUnlocked(0, 1, 1)) << "id 7";
    EXPECT_TRUE(player.IsCustomizationUnlocked(0, 0, 0));
    EXPECT_FALSE(player.IsCustomizationUnlocked(1, 2, 1)) << "tab 1 has no pages";
}

TEST_F(CustomizationCatalogueTest, PageAssetsAreFoundByActiveTabAndPage) {
    CustomizationDatabase& db = Database({});
    std::vector<std::unique_ptr<TabSettings>> pages;
    // The inactive asset is added first, so a lookup that ignored the active flag would return
    // "old" instead of "cap".
    for (auto [page, active, icon] : {std::tuple{0, false, "old"}, std::tuple{0, true, "cap"}}) {
        auto settings = std::make_unique<TabSettings>();
        settings->Data = Page(1, page, 1, active);
        settings->icons = {icon};
        settings->unlockName = {std::string(icon) + " name"};
        settings->unlockContext = {std::string(icon) + " context"};
        db.Customizations.emplace_back(settings.get());
        // The vector keeps ownership. Moving the unique_ptr leaves the object where it is, so the
        // pointer given to the database stays good.
        pages.push_back(std::move(settings));
    }

    ASSERT_NE(db.GetIcons(1, 0), nullptr);
    EXPECT_EQ(*db.GetIcons(1, 0), std::vector<std::string>{"cap"});
    EXPECT_EQ(db.GetUnlockNames(1, 0)->front(), "cap name");
    EXPECT_EQ(db.GetUnlockContexts(1, 0)->front(), "cap context");
    // Checked before the failing lookups below, because those log errors on purpose.
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0);

    // A lookup without an active match returns null and logs the page and tab, so callers have to
    // test the pointer before using it.
    EXPECT_EQ(db.GetIcons(1, 1), nullptr);
    EXPECT_EQ(db.GetUnlockNames(0, 0), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "No active customization page found for page 1, tab 1"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "No active customization page found for page 0, tab 0"));
}

} // namespace
