/*
 * Exercises the customization menu and its entry button by building the shipped scenes over small
 * hand-made catalogues and driving them through the menu's own handlers. A test first makes a
 * catalogue current, then edits the player record, then opens the menu, because the tab it opens
 * on depends on the coins and prices at that moment. Results are read back from the player record,
 * from scene objects found by name, from the last preview event and from the log. The player
 * record, the file provider and the analytics flag are global, so the fixture sets them up and
 * resets them around each test.
 */
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "content/customization/CustomizationContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/data/IFileProvider.h"
#include "game/data/Settings.h"
#include "game/gameplay/controls/SwipeDetector.h"
#include "game/meta/CatCustomization.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/TabSettings.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/screens/CustomizationAlert.h"
#include "game/screens/CustomizationAlertAnalytics.h"
#include "game/screens/TabSelector.h"
#include "game/widgets/PageIndicator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;

namespace {

// The price GetMinimalCost gives when nothing on the page can be bought. Being the largest int, it
// cannot be mistaken for one of the prices used here.
constexpr int kNone = std::numeric_limits<int>::max();

// Keeps the tests independent of data files: whatever path is asked for, the text is valid JSON
// with an empty entry list, and there are no bytes.
class NoFiles final : public IFileProvider {
public:
    std::optional<std::string> GetFileContentsString(const std::string&) override {
        return R"({"Entries": []})";
    }
    std::optional<std::vector<uint8_t>> GetFileContentsBytes(const std::string&) override {
        return std::nullopt;
    }
};

// Builds one page record. A negative baseCost marks a reward page that coins cannot buy. The
// unlock text is derived from the position, so Page(0, 1, ...) reads "page 0.1" and a test can
// tell from the label which page is on screen.
TabSettingsData Page(int tab, int page, int count, int baseCost, int costIncrease = 0, int freeUnlocks = 0,
                     bool incremental = true) {
    TabSettingsData data;
    data.tab = tab;
    data.page = page;
    data.count = count;
    data.baseCost = baseCost;
    data.costIncrease = costIncrease;
    data.freeUnlocks = freeUnlocks;
    data.incrementalCosts = incremental;
    data.unlockCondition = "page " + std::to_string(tab) + "." + std::to_string(page);
    return data;
}

// The shipped menu scene over a catalogue of the test's own pages, with a player record, game
// settings and a data folder of its own.
class CustomizationMenuTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The test name and the process id together keep the folders apart when several test
        // processes run at once.
        m_Dir = test::TempRoot() /
                ("pz_menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        m_Settings.Init();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        content::RegisterCustomizationContent();
        content::RegisterCustomizationTemplates();
        // The flag is global, so TearDown switches it off again. Sent() finds the events by their
        // log lines.
        GA::Initialized = true;
        // The callback captures this fixture and writes to m_LastPreview, so the subscription must
        // not outlive the fixture; TearDown drops it before anything else.
        m_Previews = PlayerData::OnCustomizationPreview.Subscribe(
            [this](int, const std::vector<int>& ids) { m_LastPreview = ids; });
    }
    void TearDown() override {
        m_Previews = Subscription();
        GA::Initialized = false;
        PlayerData::SetInstance(nullptr);
        Settings::SetFileProvider(nullptr);
        EngineFixture::TearDown();
        // The folder is removed last, once the player record is gone and the engine fixture has
        // been torn down.
        std::filesystem::remove_all(m_Dir);
    }

    PlayerData& Player() { return *PlayerData::Instance(); }

    // Makes the catalogue current with these pages; every page asset has one icon per item.
    void Catalogue(std::vector<TabSettingsData> pages) {
        Settings::SetFileProvider(std::make_unique<NoFiles>());
        // Init comes before the assignments below, which then replace whatever it loaded with the
        // test's pages. CustomizationsDTO holds the plain records and Customizations the matching
        // assets, and both must describe the same pages in the same order.
        m_Database.Init();
        m_Database.CustomizationsDTO = pages;
        m_Database.Customizations.clear();
        for (const TabSettingsData& data : pages) {
            // The item count is part of the path, so pages at the same position but with different
            // numbers of icons get separate assets.
            const std::string path = "MenuTest/" + data.GetKey() + "/" + std::to_string(data.count);
            // The record is captured by value because the registered loader can outlive both the
            // loop variable and the pages argument.
            Resources::RegisterAsset<TabSettings>(path, [data] {
                auto asset = std::make_unique<TabSettings>();
                asset->Data = data;
                for (int i = 0; i < data.count; ++i)
                    asset->icons.push_back("icon" + std::to_string(i));
                return asset;
            });
            m_Database.Customizations.emplace_back(Resources::Load<TabSettings>(path));
        }
    }
    // The shipped three tabs of one coin page of 9 items each and a reward page after each.
    void ShippedLikeCatalogue() {
        // With the one free item owned, the first prices are 500, 400 and 800 coins. The last tab
        // is smaller than the others: 6 coin items and 3 reward items.
        Catalogue({Page(0, 0, 9, 500, 250, 1), Page(0, 1, 6, -1), Page(1, 0, 9, 400, 200, 1),
                   Page(1, 1, 6, -1), Page(2, 0, 6, 800, 400, 1), Page(2, 1, 3, -1)});
    }

    // Runs two frames before looking the menu up, so that callers can read the selected tab and
    // the labels straight away. Whatever should influence the opening tab must be set before this
    // call.
    TabSelector& Open() {
        content::BuildCustomizationScene();
        Step(2);
        TabSelector* menu = GameObject::FindObjectOfType<TabSelector>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // The frame after Destroy lets the removal take effect, so a caller can check what closing
    // causes, such as the "Equipped" events or the return of the camera, and can open another
    // menu.
    void Close(TabSelector& menu) {
        Destroy(&menu.GetGameObject());
        Step(1);
    }

    // Gives false both for an object that is inactive, itself or through a parent, and for one
    // that cannot be found.
    static bool Shown(const char* name) {
        const GameObject* go = GameObject::Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Gives an empty string when the object or its Text component is missing, so a comparison with
    // a real label fails instead of crashing.
    static std::string TextOf(const char* name) {
        const GameObject* go = GameObject::Find(name);
        const Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    // Matches the event name up to its closing bracket. "Customization" is therefore not found in
    // a line that reports "CustomizationWithAlert". To look for a mere prefix, search the log
    // directly.
    bool Sent(const std::string& event) const {
        return m_Log->Contains(LogLevel::Info, "CustomEvent(" + event + ");");
    }
    // Reads the selection from the slot's animator flag, which is what drives its look. The index
    // counts slots on the shown page, not items of the tab.
    static bool SlotSelected(TabSelector& menu, size_t i) {
        const Button* b = menu.SlotButton(i);
        const Animator* a = b ? b->GetGameObject().GetComponent<Animator>() : nullptr;
        return a && a->GetBool(TabSelector::kSelected);
    }

    std::filesystem::path m_Dir;
    GameSettings m_Settings;
    CustomizationDatabase m_Database;
    Subscription m_Previews;
    std::vector<int> m_LastPreview;
};

} // namespace

TEST_F(CustomizationMenuTest,
       ThePagePriceFollowsItsUnlockedItemsAndTheButtonOffersItOnlyWhileSomethingIsLeft) {
    struct Case {
        const char* what;
        TabSettingsData page;
        std::vector<int> unlocked; // of tab 0, page 0
        int price;                 // GetMinimalCost; kNone: no price
        bool buttonShown;
    };
    // The price is baseCost + costIncrease * (owned - freeUnlocks). Three owned items give 100 +
    // 50 * (3 - 1) = 200. With none owned the factor is -1: a page without incremental costs drops
    // to 50, while an incremental one stays at its base of 100.
    const std::vector<Case> cases = {
        {"one free item owned", Page(0, 0, 4, 100, 50, 1), {0}, 100, true},
        {"two bought beyond the free one", Page(0, 0, 4, 100, 50, 1), {0, 1, 2}, 200, true},
        {"below the free unlocks, not incremental", Page(0, 0, 4, 100, 50, 1, false), {}, 50, true},
        {"below the free unlocks, incremental", Page(0, 0, 4, 100, 50, 1, true), {}, 100, true},
        {"every item owned", Page(0, 0, 4, 100, 50, 1), {0, 1, 2, 3}, kNone, false},
        {"a reward-only page", Page(0, 0, 4, -1), {0}, kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other two tabs cost 10, which is still more than the empty purse holds, so the menu
        // falls back to tab 0, the page under test.
        Catalogue({c.page, Page(1, 0, 2, 10), Page(2, 0, 2, 10)});
        Player().UnlockedCustomization[0] = c.unlocked;
        Player().Currency = 0;
        EXPECT_EQ(TabSelector::GetMinimalCost(0, 0), c.price);
        TabSelector& menu = Open();
        ASSERT_EQ(menu.SelectedTab(), 0); // nothing is affordable with no coins
        EXPECT_EQ(Shown("RandomPurchaseButton"), c.buttonShown);
        if (c.buttonShown) {
            EXPECT_EQ(menu.PurchaseCost(), c.price);
            EXPECT_EQ(TextOf("PriceLabel"), std::to_string(c.price));
        }
        // The ad button depends only on whether the page sells for coins, not on what is left: it
        // stays visible in the row where every item is owned.
        EXPECT_EQ(Shown("WatchAdButton"), c.page.baseCost >= 0);
        Close(menu);
    }
}

TEST_F(CustomizationMenuTest, BuyingWithTooFewCoinsChangesNothingAndSaysSo) {
    ShippedLikeCatalogue();
    Player().Currency = 399; // the hats cost 400
    TabSelector& menu = Open();
    // Tab 1 holds the hats. The menu opened on tab 0 because 399 coins cover none of the three
    // first prices.
    menu.OnValueChanged(1);
    const Button* purchase = GameObject::Find("RandomPurchaseButton")->GetComponent<Button>();
    EXPECT_FALSE(purchase->Interactable());
    Step(2);
    EXPECT_EQ(TextOf("PurchaseLabel"), "NOT ENOUGH COINS");

    // A copy of the whole record, so the comparison below also catches a change to anything other
    // than coins and items.
    const PlayerData before = Player();
    menu.OnRandomPurchase();
    Step(60);
    EXPECT_EQ(Player(), before);
    EXPECT_FALSE(menu.InputBlocked());
    EXPECT_FALSE(Sent("Purchase:Accessory"));
    EXPECT_TRUE(
        m_Log->Contains(LogLevel::Info, "Customization: 400 coins needed, 399 owned; nothing bought."));

    // One more coin and the same tap buys.
    Player().Currency = 400;
    // The coins were written straight into the record, so the tab is left and entered again to
    // make the menu work out the button's state anew.
    menu.OnValueChanged(0);
    menu.OnValueChanged(1);
    EXPECT_TRUE(purchase->Interactable());
    Step(2);
    EXPECT_EQ(TextOf("PurchaseLabel"), "UNLOCK RANDOM");
    menu.OnRandomPurchase();
    EXPECT_EQ(Player().Currency, 0);
    // The new record already owned one hat; the purchase adds exactly one more.
    EXPECT_EQ(Player().UnlockedCustomization[1].size(), 2u);
    EXPECT_TRUE(Sent("Purchase:Accessory"));
}

TEST_F(CustomizationMenuTest,
       APurchaseUnlocksEquipsAndSavesOneLockedItemOfTheShownPageAndHoldsInputUntilItsAnimationEnds) {
    // Page 1 of the first tab starts after the 6 items of page 0.
    Catalogue({Page(0, 0, 6, 10), Page(0, 1, 4, 10), Page(1, 0, 2, -1), Page(2, 0, 2, -1)});
    std::set<int> bought;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(static_cast<uint32_t>(seed));
        // A fresh record each round keeps the page full of locked items and makes the expected
        // size of 2 and the balance of 990 hold for every seed.
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        Player().Currency = 1000;
        TabSelector& menu = Open();
        menu.ChangePage(1);
        ASSERT_EQ(menu.SubPage(), 1);
        // Items are numbered through the whole tab, so slot s of this page is item 6 + s. The
        // page's four items are 6 to 9.
        ASSERT_EQ(menu.FirstIndex(), 6);
        menu.OnRandomPurchase();
        ASSERT_EQ(Player().UnlockedCustomization[0].size(), 2u);
        // The purchase appends to the list, so the last entry is the item just bought.
        const int item = Player().UnlockedCustomization[0].back();
        EXPECT_GE(item, 6);
        EXPECT_LT(item, 10);
        EXPECT_EQ(Player().EquippedCustomization[0], item);
        EXPECT_EQ(Player().Currency, 990);
        EXPECT_TRUE(SlotSelected(menu, static_cast<size_t>(item - 6)));
        bought.insert(item);
        // Blocked while the purchase plays; the animation's end gives the menu back.
        EXPECT_TRUE(menu.InputBlocked());
        // Page 0 exists, so only the input block can keep this call from turning the page.
        menu.ChangePage(-1);
        EXPECT_EQ(menu.SubPage(), 1);
        Step(60);
        EXPECT_FALSE(menu.InputBlocked());
        // Saved at once.
        PlayerData::SetInstance(nullptr);
        // The record in memory was dropped first, so what is checked next can only come from the
        // save file.
        SaveSystem::Load();
        ASSERT_NE(PlayerData::Instance(), nullptr);
        EXPECT_EQ(Player().EquippedCustomization[0], item);
        Close(*GameObject::FindObjectOfType<TabSelector>());
    }
    // The set collapses repeats, so more than one entry over twelve seeds shows that the pick
    // varies.
    EXPECT_GT(bought.size(), 1u) << "the pick is random among the locked items";
}

TEST_F(CustomizationMenuTest, TappingAnOwnedItemEquipsItAndALockedOneIsOnlyPreviewed) {
    ShippedLikeCatalogue();
    Player().UnlockedCustomization[1] = {0, 3};
    TabSelector& menu = Open();
    menu.OnValueChanged(1);

    menu.OnButtonPressed(menu.SlotButton(3));
    EXPECT_EQ(Player().EquippedCustomization[1], 3);
    // A preview carries one item per tab in tab order. Only the hat at index 1 changes; the other
    // two tabs keep item 0.
    EXPECT_EQ(m_LastPreview, (std::vector<int>{0, 3, 0}));
    EXPECT_TRUE(SlotSelected(menu, 3));
    EXPECT_FALSE(SlotSelected(menu, 0));

    // A locked hat: worn by the preview, not equipped.
    menu.OnButtonPressed(menu.SlotButton(5));
    EXPECT_EQ(Player().EquippedCustomization[1], 3);
    EXPECT_EQ(m_LastPreview, (std::vector<int>{0, 5, 0}));

    // Without locked previews the tap changes nothing on the cat.
    menu.m_AllowLockedPreview = false;
    // Emptied so that any preview event raised by the next tap would show up as a non-empty list.
    m_LastPreview.clear();
    menu.OnButtonPressed(menu.SlotButton(6));
    EXPECT_TRUE(m_LastPreview.empty());
    EXPECT_EQ(Player().EquippedCustomization[1], 3);

    // Closing reports what changed, once per tab.
    Close(menu);
    // The event carries the tab's name and the item number padded to two digits. It names hat 3,
    // the equipped one, and not hat 5, which was only previewed.
    EXPECT_TRUE(Sent("Equipped:Accessory:03"));
    // Searched as bare prefixes, so that an event for any item of the two untouched tabs would be
    // caught.
    EXPECT_FALSE(m_Log->Contains(LogLevel::Info, "Equipped:Skin:"));
    EXPECT_FALSE(m_Log->Contains(LogLevel::Info, "Equipped:Animation:"));
}

// The turntable's cat wears what the player looks at; the cat waiting at the table wears the
// equipped set throughout, and after a close without equipping.
TEST_F(CustomizationMenuTest, PreviewsDressTheTurntableCatAndNeverTheTableCat) {
    ShippedLikeCatalogue();
    Player().UnlockedCustomization[1] = {0, 3};
    Player().EquippedCustomization[1] = 3;
    GameObject* tableCat = GameObject::Create("TableCat");
    auto* table = tableCat->AddComponent<CatCustomization>();
    content::ConfigureCatCustomization(
        *table, GameObject::Create("HatNode", &tableCat->GetTransform())->GetTransform());
    Player().ShowEquippedCustomization(false);
    // Gives an empty name for a missing cat or a bare head, so the comparisons fail cleanly in
    // those cases.
    const auto hatOn = [](const CatCustomization* cat) {
        const GameObject* hat = cat ? cat->HatInstance() : nullptr;
        return hat ? hat->Name() : std::string();
    };
    // Item 0 means no hat, so item n wears Hats[n - 1]: the equipped item 3 is Hats[2] and the
    // previewed item 5 is Hats[4]. An instance carries its template's name followed by "(Clone)".
    const std::string equipped = table->Hats.at(2) + "(Clone)";
    const std::string looked = table->Hats.at(4) + "(Clone)";
    ASSERT_EQ(hatOn(table), equipped);

    TabSelector& menu = Open();
    menu.OnValueChanged(1);
    menu.OnButtonPressed(menu.SlotButton(5)); // a locked hat
    const GameObject* turntable = GameObject::Find("PreviewCat");
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(hatOn(turntable->GetComponent<CatCustomization>()), looked);
    EXPECT_EQ(hatOn(table), equipped);

    Close(menu);
    EXPECT_EQ(Player().EquippedCustomization[1], 3);
    EXPECT_EQ(hatOn(table), equipped);
}

// Every hat on the turntable's cat, and every dance with the tallest hat on, stays in the picture
// and clear of the panel and the top bar: on the portrait phone, in a wide window and on a tall
// phone. What dips below the turntable's top (a back flip's head) is behind the stand anyway.
TEST_F(CustomizationMenuTest, TheTurntableKeepsTheWholeCatInViewWithAnyHatAndDance) {
    ShippedLikeCatalogue();
    struct Size {
        const char* what;
        int width, height;
    };
    const std::vector<Size> sizes = {
        {"portrait phone", 720, 1280}, {"wide window", 1600, 900}, {"tall phone", 1080, 2400}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        // Set before the scene is built, so that layout and camera start out with this size. The
        // last line of the test restores the portrait size, since the screen is shared with other
        // tests.
        Screen::SetSize(size.width, size.height);
        TabSelector& menu = Open();
        const Camera* camera = GameObject::Find("CustomizationCamera")->GetComponent<Camera>();
        GameObject* cat = GameObject::Find("PreviewCat");
        ASSERT_NE(cat, nullptr);
        auto* dress = cat->GetComponent<CatCustomization>();
        const float standTop = GameObject::Find("CustomizationStage")->GetTransform().Position().y;
        const auto screenRect = [](const char* name) {
            return static_cast<RectTransform&>(GameObject::Find(name)->GetTransform()).GetScreenRect();
        };
        const Rect panel = screenRect("Panel");
        const std::vector<Rect> topBar = {screenRect("CustomizationBackButton"), screenRect("CoinPanel")};
        // Screen y grows upwards and the panel sits at the bottom, so its upper edge is the lowest
        // height at which the cat can be seen.
        const float panelTop = panel.y + panel.height;
        // Guards the checks below: with a panel that had not been laid out, nothing could be found
        // hidden behind it. On the 1280-pixel screen the edge must lie above 384.
        ASSERT_GT(panelTop, 0.3f * static_cast<float>(size.height));

        // The first point of the cat above the stand that is out of the picture or under a control.
        const auto offender = [&]() -> std::string {
            // Computed on each call, so the check follows the camera as it stands in that frame.
            const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
            for (MeshRenderer* renderer : cat->GetComponentsInChildren<MeshRenderer>()) {
                // A hat that has just been replaced can still hang on the cat while it waits for
                // destruction, and must not be measured.
                if (renderer->GetGameObject().IsDestroying() || !renderer->GetMesh())
                    continue;
                const Matrix4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
                const Matrix4 toClip = viewProjection * toWorld;
                // Column-major: element (row r, column c) is at c * 4 + r.
                const float* w = &toWorld[0][0];
                const float* c = &toClip[0][0];
                for (const Vector3& v : renderer->GetMesh()->Positions()) {
                    // This is row 1 of the world matrix applied to the vertex, which gives its
                    // world height. Points below the stand's top are skipped.
                    if (w[1] * v.x + w[5] * v.y + w[9] * v.z + w[13] < standTop)
                        continue;
                    // The clip-space w. Dividing by it gives coordinates from -1 to 1, which are
                    // then mapped to pixels: on a screen 720 wide, -1 becomes 0, 0 becomes 360 and
                    // 1 becomes 720.
                    const float cw = c[3] * v.x + c[7] * v.y + c[11] * v.z + c[15];
                    const float x = ((c[0] * v.x + c[4] * v.y + c[8] * v.z + c[12]) / cw * 0.5f + 0.5f) *
                                    static_cast<float>(size.width);
                    const float y = ((c[1] * v.x + c[5] * v.y + c[9] * v.z + c[13]) / cw * 0.5f + 0.5f) *
                                    static_cast<float>(size.height);
                    bool hidden = x < 0.0f || x > static_cast<float>(size.width) || y < panelTop ||
                                  y > static_cast<float>(size.height);
                    // The comparisons are strict, so a point exactly on a control's edge still
                    // counts as visible.
                    for (const Rect& control : topBar)
                        hidden = hidden || (x > control.x && x < control.x + control.width && y > control.y &&
                                            y < control.y + control.height);
                    if (hidden)
                        return renderer->GetGameObject().Name() + " at " + std::to_string(x) + ", " +
                               std::to_string(y);
                }
            }
            return "";
        };

        int tallest = 0;
        float tallestTop = standTop;
        // Tries each hat in two poses, 10 and 20 frames after it is put on, and remembers the one
        // with the highest vertex in world space. Hat numbers start at 1 because 0 means none. On
        // a tie the earlier hat stays.
        for (int hat = 1; hat <= static_cast<int>(dress->Hats.size()); ++hat) {
            dress->SpawnHat(hat);
            for (int frame = 0; frame < 2; ++frame) {
                Step(10);
                const std::string out = offender();
                ASSERT_EQ(out, "") << "hat " << hat;
            }
            for (const MeshRenderer* part : dress->HatInstance()->GetComponentsInChildren<MeshRenderer>())
                for (const Vector3& local : part->GetMesh()->Positions())
                    if (const float y = (part->GetTransform().LocalToWorldMatrix() * Vector4(local, 1.0f)).y;
                        y > tallestTop) {
                        tallestTop = y;
                        tallest = hat;
                    }
        }
        // Holds only if some hat has a vertex above the stand. Otherwise the dances would run with
        // hat 0, a bare head, and prove less.
        ASSERT_GT(tallest, 0);
        dress->SpawnHat(tallest);
        for (int dance = 0; dance < 9; ++dance) {
            dress->PlayDance(CatCustomization::DanceTriggerFor(dance));
            // Nineteen samples, 8 frames apart, cover 152 frames. Sampling this densely catches
            // poses that leave the picture only briefly.
            for (int frame = 0; frame < 19; ++frame) { // the whole dance, 2.4 s
                Step(8);
                const std::string out = offender();
                ASSERT_EQ(out, "") << "dance " << dance << ", frame " << frame * 8 << ", hat " << tallest;
            }
        }
        Close(menu);
    }
    Screen::SetSize(720, 1280);
}

TEST_F(CustomizationMenuTest, TabsAndPagesStayWithinTheCatalogue) {
    // Tab 0 has three pages, tab 1 one, tab 2 none.
    Catalogue({Page(0, 0, 3, 10), Page(0, 1, 3, 10), Page(0, 2, 3, -1), Page(1, 0, 2, 10)});
    TabSelector& menu = Open();
    ASSERT_EQ(menu.SelectedTab(), 0);
    EXPECT_FALSE(Shown("TabDances")); // a tab without a page 0 has no toggle
    EXPECT_TRUE(Shown("TabHats"));

    struct Step_ {
        const char* what;
        int delta;
        int page;
        bool previous, next;
    };
    // The rows build on each other: each one starts on the page where the row before it ended, so
    // their order matters. The last row leaves the menu on page 1, where the swipes begin.
    const std::vector<Step_> steps = {
        {"nothing before the first page", -1, 0, false, true},
        {"to the second", 1, 1, true, true},
        {"to the last", 1, 2, true, false},
        {"nothing after the last", 1, 2, true, false},
        {"back", -1, 1, true, true},
    };
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.what);
        menu.ChangePage(s.delta);
        EXPECT_EQ(menu.SubPage(), s.page);
        EXPECT_EQ(Shown("PreviousPageButton"), s.previous);
        EXPECT_EQ(Shown("NextPageButton"), s.next);
        EXPECT_EQ(TextOf("UnlockCondition"), "page 0." + std::to_string(s.page));
        // One notch per page of the tab, reward pages included, whichever page is shown.
        const auto& notches = GameObject::Find("PageIndicator")->GetComponent<PageIndicator>()->Notches();
        EXPECT_EQ(notches.size(), 3u);
    }
    // Swipes turn pages only where an arrow is shown.
    SwipeDetector::OnSwipe.Raise(TabSelector::kRightSwipe);
    // The first right swipe goes from page 1 to 2. The second finds no next arrow and changes
    // nothing, and the left swipe then returns to page 1.
    EXPECT_EQ(menu.SubPage(), 2);
    SwipeDetector::OnSwipe.Raise(TabSelector::kRightSwipe);
    EXPECT_EQ(menu.SubPage(), 2);
    SwipeDetector::OnSwipe.Raise(TabSelector::kLeftSwipe);
    EXPECT_EQ(menu.SubPage(), 1);

    // Another tab opens on its first page; a tab with no pages is refused.
    menu.OnValueChanged(1);
    EXPECT_EQ(menu.SelectedTab(), 1);
    EXPECT_EQ(menu.SubPage(), 0);
    EXPECT_FALSE(Shown("NextPageButton"));
    // Slots are numbered from 0, so Item_2 is the third one and stays hidden on a page of two.
    EXPECT_FALSE(Shown("Item_2")); // the page has two items
    // Tab 2 has no pages and tab 7 does not exist; both calls must leave tab 1 selected.
    menu.OnValueChanged(2);
    menu.OnValueChanged(7);
    EXPECT_EQ(menu.SelectedTab(), 1);
}

TEST_F(CustomizationMenuTest, TheMenuOpensOnTheFirstAffordablePageAndStandsInForTheMainCamera) {
    ShippedLikeCatalogue();
    GameObject* game = GameObject::Create("GameCamera");
    game->SetTag(Camera::kMainCameraTag);
    Camera* gameCamera = game->AddComponent<Camera>();

    // 450 coins do not cover tab 0 at 500 but do cover tab 1 at 400, so the search passes over the
    // first tab and stops at the second.
    Player().Currency = 450; // skins cost 500, hats 400
    TabSelector& menu = Open();
    EXPECT_EQ(menu.SelectedTab(), 1);
    EXPECT_EQ(menu.SubPage(), 0);
    EXPECT_NE(Camera::Main(), gameCamera);
    // Quitting gives the main camera back at once, while the menu object still exists. The second
    // menu below is destroyed without quitting, which covers the other way out.
    menu.OnQuitScreen();
    EXPECT_EQ(Camera::Main(), gameCamera);
    Close(menu);

    Player().Currency = 0;
    TabSelector& poor = Open();
    EXPECT_EQ(poor.SelectedTab(), 0);
    Close(poor);
    EXPECT_EQ(Camera::Main(), gameCamera) << "a menu that goes gives the camera back";
}

TEST_F(CustomizationMenuTest,
       TheBadgeLightsTheFrameTheCoinsCoverAPriceAndTheButtonShowsOnceTheFeatureIsAvailable) {
    // With no cost increase, each page costs 300 however many items are owned, so the badge
    // depends on the coins alone.
    Catalogue({Page(0, 0, 4, 300, 0, 1), Page(1, 0, 4, 300, 0, 1), Page(2, 0, 4, 300, 0, 1)});
    content::BuildCustomizeButton(GameObject::CreateWith<RectTransform>("Parent")->GetTransform(), nullptr,
                                  {0.0f, 0.0f});
    auto* alert = GameObject::FindObjectOfType<CustomizationAlert>();
    auto* analytics = GameObject::FindObjectOfType<CustomizationAlertAnalytics>();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(analytics, nullptr);

    struct Case {
        const char* what;
        int coins;
        std::vector<int> hats;
        bool lit;
        bool shown;
    };
    // The rows share one record and run in order. The badge follows the coins in both directions,
    // but the feature flag stays set: in the third row the badge is out again and the button is
    // still shown.
    const std::vector<Case> cases = {
        {"a new player with 250 coins", 250, {0}, false, false},
        {"300 coins", 300, {0}, true, true},
        {"back to 250: the feature stays", 250, {0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().Currency = c.coins;
        Player().UnlockedCustomization[1] = c.hats;
        // A single frame is enough for the badge and the button to follow a change made directly
        // in the record.
        Step(1);
        EXPECT_EQ(alert->IsDisplayingAlert(), c.lit);
        EXPECT_EQ(Shown("CustomizeWidget"), c.shown);
        analytics->Trigger();
        // The event name tells whether the badge was lit when the button was used. The log is
        // cleared after each row, so an earlier row's event cannot satisfy a later check.
        EXPECT_TRUE(Sent(c.lit ? "CustomizationWithAlert" : "Customization"));
        m_Log->Clear();
    }
    EXPECT_TRUE(Player().UnlockedCustomizationFeature);

    // Owning more than the free items also shows the feature to a record that never saw it.
    PlayerData::SetInstance(std::make_unique<PlayerData>());
    // Two items owned against one free unlock. The badge must stay dark here, so it is ownership
    // and not coins that sets the flag.
    Player().UnlockedCustomization[2] = {0, 1};
    Step(1);
    EXPECT_FALSE(alert->IsDisplayingAlert());
    EXPECT_TRUE(Player().UnlockedCustomizationFeature);
    PlayerData::SetInstance(nullptr);
    // The record is dropped and read back, so the flag can only be true if it reached the save
    // file.
    SaveSystem::Load();
    EXPECT_TRUE(Player().UnlockedCustomizationFeature) << "saved when it changed";
}
