#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/CatAgent.h"
#include "game/meta/CatCustomization.h"
#include "game/screens/RevealScreen.h"
#include "tests/game/screens/ResultScreenFixture.h"

using namespace pz;

namespace {

class RevealScreenTest : public test::ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        Record(Gameflow::OnActionPhaseStart, "Start");
        Player().ProgressFill = 1.0f;
    }
    // The progress gift on the reveal screen, its gift showing.
    RevealScreen& ShowGift() {
        const Vector2 page = Settings().ProgressGift.CustomizationPage;
        RevealScreen::SetReward(FlowChange::Change::StartNextLevel, "", true, static_cast<int>(page.x),
                                static_cast<int>(page.y));
        EXPECT_TRUE(RevealScreen::SetRevealScreen());
        Simulate(1.0);
        RevealScreen* screen = RevealScreen::Instance();
        EXPECT_TRUE(screen && screen->GiftShowing());
        return *screen;
    }
    static bool Owns(int item) {
        const std::vector<int>& hats =
            Player().UnlockedCustomization[static_cast<size_t>(PlayerData::Customization::Hat)];
        return std::find(hats.begin(), hats.end(), item) != hats.end();
    }
    // The hat a cat has on, by template name; "" for none.
    static std::string HatOn(const CatCustomization* cat) {
        const GameObject* hat = cat ? cat->HatInstance() : nullptr;
        return hat ? hat->Name() : "";
    }
    static std::string HatClone(const CatCustomization& cat, int hat) {
        return cat.Hats.at(static_cast<size_t>(hat - 1)) + "(Clone)";
    }
    static CatCustomization* TableCat() {
        CatAgent* cat = CatAgent::Instance();
        return cat ? cat->GetComponent<CatCustomization>() : nullptr;
    }
};

// Asking for the screen without a description logs and shows nothing; a page with nothing left
// to give is refused too.
TEST_F(RevealScreenTest, ADescriptionIsNeededAndAPageWithNothingLeftIsRefused) {
    EXPECT_FALSE(RevealScreen::SetRevealScreen());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Call RevealScreen.SetReward() first."));
    for (int id : GiftItems())
        Player().UnlockCustomization(PlayerData::Customization::Hat, id);
    const Vector2 page = Settings().ProgressGift.CustomizationPage;
    RevealScreen::SetReward(FlowChange::Change::StartNextLevel, "", true, static_cast<int>(page.x),
                            static_cast<int>(page.y));
    EXPECT_FALSE(RevealScreen::SetRevealScreen());
    Step(2);
    EXPECT_FALSE(Open(RevealScreen::SceneName));
}

// The claim's video: watched to the end, the item is the player's, worn, and the meter starts
// again, all saved; otherwise the claim buttons come back and nothing changes.
TEST_F(RevealScreenTest, TheGiftIsClaimedOnlyWithAVideoWatchedToItsEnd) {
    struct Case {
        const char* name;
        HouseAds::Behaviour behaviour;
        bool closeEarly;
        double wait;
        bool claimed;
    } cases[] = {
        {"shown", HouseAds::Behaviour::Fill, false, 0.7, true},
        {"skipped", HouseAds::Behaviour::Fill, true, 0.3, false},
        {"failed", HouseAds::Behaviour::Fail, false, 0.5, false},
        {"no fill", HouseAds::Behaviour::NoFill, false, 3.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::SetInstance(PlayerData::CreateNew());
        Player().ProgressFill = 1.0f;
        Ads(c.behaviour, 0.5f);
        RevealScreen& screen = ShowGift();
        const int item = RevealScreen::UnlockedItem();
        const std::vector<int> items = GiftItems();
        ASSERT_NE(std::find(items.begin(), items.end(), item), items.end()) << "an item of the gift page";
        ASSERT_TRUE(UI::Click("ClaimButton"));
        Step();
        if (c.closeEarly)
            EXPECT_TRUE(HouseAds::Close());
        Simulate(c.wait);
        EXPECT_EQ(Owns(item), c.claimed);
        if (c.claimed) {
            EXPECT_EQ(Player().EquippedCustomization[1], item);
            EXPECT_EQ(Player().ProgressFill, 0.0f);
            const PlayerData saved = Saved();
            EXPECT_EQ(saved.ProgressFill, 0.0f);
            EXPECT_EQ(saved.EquippedCustomization[1], item);
        } else {
            EXPECT_EQ(Player().ProgressFill, 1.0f);
            EXPECT_TRUE(UI::Find("ClaimButton")) << "the claim buttons are back";
            screen.OnContinue();
        }
        Simulate(4.0);
        EXPECT_FALSE(Open(RevealScreen::SceneName));
        EXPECT_FALSE(m_Events.empty()) << "and the next level starts";
        BackToFrontEnd();
    }
}

// CONTINUE read as a choice made, yet the full meter brought the gift back after every win: the
// buttons say what they do, and the continue button says the gift waits while it does.
TEST_F(RevealScreenTest, TheGiftsButtonsSayWhatTheyDo) {
    const auto caption = [](const char* button) {
        GameObject* go = UI::Find(std::string(button) + "/" + button + "Label");
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->GetText() : "<none>";
    };
    Ads(HouseAds::Behaviour::Fill, 0.5f);
    RevealScreen& screen = ShowGift();
    Simulate(1.0);
    ASSERT_TRUE(UI::Find("NextButton"));
    EXPECT_EQ(caption("ClaimButton"), "WATCH & CLAIM");
    EXPECT_EQ(caption("LoseButton"), "LOSE IT");
    EXPECT_EQ(caption("NextButton"), "MAYBE LATER") << "the meter stays full: the gift comes back";
    ASSERT_TRUE(UI::Click("ClaimButton"));
    Simulate(0.7);
    ASSERT_FALSE(screen.GiftShowing());
    EXPECT_EQ(screen.ContinueCaption(), "CONTINUE") << "claimed: nothing is left behind";
    EXPECT_EQ(caption("NextButton"), "CONTINUE");
}

// The gift is worn by the screen's own cat; the table's cat behind the screen keeps the equipped
// hat, also after the player walks away without claiming.
TEST_F(RevealScreenTest, OnlyTheScreensCatWearsTheGiftAndTheTableCatKeepsTheEquippedHat) {
    constexpr int kOwnedHat = 1; // a coin-page hat, never the gift
    Player().UnlockCustomization(PlayerData::Customization::Hat, kOwnedHat);
    ASSERT_TRUE(Player().TryEquipCustomization(PlayerData::Customization::Hat, kOwnedHat));
    Player().ShowEquippedCustomization(false);
    CatCustomization* table = TableCat();
    ASSERT_NE(table, nullptr);
    const std::string equipped = HatClone(*table, kOwnedHat);
    ASSERT_EQ(HatOn(table), equipped);

    RevealScreen& screen = ShowGift();
    const int gift = RevealScreen::UnlockedItem();
    ASSERT_NE(gift, kOwnedHat);
    const CatCustomization* shown = CatCustomization::Instance();
    ASSERT_NE(shown, table);
    EXPECT_EQ(HatOn(shown), HatClone(*table, gift));
    EXPECT_EQ(HatOn(TableCat()), equipped) << "the table's cat is not the one on show";

    screen.OnContinue();
    Simulate(4.0);
    ASSERT_FALSE(Open(RevealScreen::SceneName));
    EXPECT_FALSE(Owns(gift));
    EXPECT_EQ(HatOn(TableCat()), equipped) << "the gift left behind is not worn at the table";
}

// Giving the gift up empties the meter and saves it; the item stays locked.
TEST_F(RevealScreenTest, LosingTheGiftResetsTheMeterAndKeepsTheItemLocked) {
    ShowGift();
    const int item = RevealScreen::UnlockedItem();
    ASSERT_TRUE(UI::Click("LoseButton"));
    EXPECT_EQ(Player().ProgressFill, 0.0f);
    EXPECT_EQ(Saved().ProgressFill, 0.0f);
    EXPECT_FALSE(Owns(item));
    Simulate(1.0);
    EXPECT_EQ(m_Events, std::vector<std::string>{"Start"});
}

// A customization day's item is free and leads back to the running game.
TEST_F(RevealScreenTest, AFreeGiftNeedsNoVideoAndKeepsTheMeter) {
    const Vector2 page = Settings().ProgressGift.CustomizationPage;
    RevealScreen::SetReward(FlowChange::Change::ResumeGame, "", false, static_cast<int>(page.x),
                            static_cast<int>(page.y), 0);
    Record(Gameflow::OnResumeGame, "Resume");
    ASSERT_TRUE(RevealScreen::SetRevealScreen());
    Simulate(1.0);
    EXPECT_FALSE(UI::Find("ClaimButton"));
    ASSERT_TRUE(UI::Click("FreeClaimButton"));
    EXPECT_TRUE(Owns(GiftItems()[0]));
    EXPECT_EQ(Player().ProgressFill, 1.0f) << "a free gift leaves the meter alone";
    Simulate(1.0);
    EXPECT_EQ(m_Events, std::vector<std::string>{"Resume"});
}

// A screen closed while its claim video plays unlocks nothing when the video ends.
TEST_F(RevealScreenTest, AScreenClosedBeforeItsVideoEndsGetsNothing) {
    Ads(HouseAds::Behaviour::Fill, 4.0f);
    ShowGift();
    const int item = RevealScreen::UnlockedItem();
    ASSERT_TRUE(UI::Click("ClaimButton"));
    Step();
    Gameflow::PopAllScreens();
    for (int frame = 0; frame < 120 && RevealScreen::Instance(); ++frame)
        Step();
    ASSERT_EQ(RevealScreen::Instance(), nullptr);
    ASSERT_TRUE(HouseAds::Current()) << "the video still plays";
    Simulate(5.0);
    EXPECT_FALSE(Owns(item));
    EXPECT_EQ(Player().ProgressFill, 1.0f);
}

} // namespace
