/*
 * Plays a level start and the player's taps on the rate-us dialog, then checks what reaches the
 * review service, the player record and the save file. Each test goes through StartLevel, which
 * sets the level and asks for a review, taps buttons by object name, and steps a few frames before
 * it reads the outcome. The pause and resume callbacks bound in SetUp count how often the level
 * was held and given back.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/ads/AdContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/services/InAppReview.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "game/ads/InGameStoreReview.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveSystem.h"
#include "tests/game/player/PlayerFixture.h"

using namespace pz;

namespace {

// The shipped ad services (with the review dialog) over a new player's record; the rate-us level
// is 3 and pausing the game is counted.
class StoreReviewTest : public test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        RemoteConfig::Clear();
        InAppReview::Reset();
        m_Settings->RateGameSettings.m_RateUsLevel_Fallback = 3;
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        // Bound before the services are instantiated, so that even the first dialog is counted.
        InGameStoreReview::BindPause([this] { ++m_Pauses; }, [this] { ++m_Resumes; });
        content::RegisterAdContent();
        Resources::Instantiate("AdServices");
        // The helpers use Instance() unchecked, so a missing service has to stop the test here,
        // after the frame that lets it start.
        Step(1);
        ASSERT_NE(InGameStoreReview::Instance(), nullptr);
    }
    void TearDown() override {
        // The bound lambdas capture this fixture; left in place, they would count into a destroyed
        // object.
        InGameStoreReview::BindPause(nullptr, nullptr);
        InAppReview::Reset();
        PlayerFixture::TearDown();
    }

    // The start of a level after a won one, at `level`.
    void StartLevel(int level) {
        // The level goes first, because the request is judged by the level current at that moment.
        GameInstance::SetLevel(level);
        PlayerData::Instance()->RequestStoreReview();
        Step(3);
    }
    bool DialogShown() const { return InGameStoreReview::Instance()->DialogShown(); }
    // Whether the button took the tap.
    static bool Tap(const char* name) {
        // False when no such object exists as well as when the button refuses the tap. A named
        // object must carry a Button.
        GameObject* go = GameObject::Find(name);
        return go && go->GetComponent<Button>()->Click();
    }
    bool SavedRated() const {
        // Reads the saved bytes rather than the live record, so a rating held only in memory does
        // not pass. A save that does not decode counts as not rated.
        auto saved = PlayerDataCodec::Decode(test::AsBytes(SaveBytes()));
        return saved && saved.Value().RatedGame;
    }

    int m_Pauses = 0;
    int m_Resumes = 0;
};

} // namespace

TEST_F(StoreReviewTest, TheDialogAsksOnceFromTheRateUsLevelAndNeverAgainOnceRated) {
    StartLevel(2);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(InAppReview::Pending());

    StartLevel(3);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(m_Pauses, 1) << "the level waits for the answer";
    // RATE needs a star first.
    EXPECT_FALSE(Tap("ReviewRate"));
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(Tap("ReviewStar_4"));
    EXPECT_EQ(InGameStoreReview::Instance()->ChosenStars(), 4);
    EXPECT_TRUE(Tap("ReviewRate"));
    Step(2);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(m_Resumes, 1);
    EXPECT_EQ(InAppReview::LastRating(), 4);
    EXPECT_TRUE(PlayerData::Instance()->RatedGame);
    EXPECT_TRUE(SavedRated());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Review successfully!: 4 stars"));

    for (int level : {4, 9}) {
        StartLevel(level);
        EXPECT_FALSE(DialogShown()) << level;
    }
    // Still the pause of level 3: levels 4 and 9 did not hold the game even briefly.
    EXPECT_EQ(m_Pauses, 1);
}

TEST_F(StoreReviewTest, LaterAsksAgainAtALaterLevelAndANewRunKeepsTheRating) {
    StartLevel(3);
    ASSERT_TRUE(DialogShown());
    EXPECT_TRUE(Tap("ReviewStar_2")); // chosen, then put off: a rating is only what RATE sends
    EXPECT_TRUE(Tap("ReviewLater"));
    Step(2);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(m_Resumes, 1);
    EXPECT_FALSE(PlayerData::Instance()->RatedGame);
    EXPECT_EQ(InAppReview::LastRating(), 0);
    EXPECT_TRUE(SaveBytes().empty()) << "nothing to save";

    StartLevel(4);
    ASSERT_TRUE(DialogShown());
    EXPECT_TRUE(Tap("ReviewStar_5"));
    EXPECT_TRUE(Tap("ReviewRate"));
    Step(2);
    EXPECT_TRUE(SavedRated());

    // The next boot reads the rating and never asks.
    PlayerData::SetInstance(nullptr);
    // The live record was dropped first, so the rating can only come from the save.
    SaveSystem::Load();
    StartLevel(5);
    EXPECT_FALSE(DialogShown());
}

TEST_F(StoreReviewTest, ARequestWhileTheDialogIsUpIsDroppedAndADialogThatGoesGivesTheGameBack) {
    StartLevel(3);
    ASSERT_TRUE(DialogShown());
    InGameStoreReview::Instance()->RequestStoreReview(
        [](bool) { ADD_FAILURE() << "a dropped request answered"; });
    Step(2);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "a review is already under way"));

    // The dialog is still open and unanswered here. Its end has to resume the game once and leave
    // neither a pending review nor a rating.
    Destroy(&InGameStoreReview::Instance()->GetGameObject());
    Step(1);
    EXPECT_EQ(m_Resumes, 1);
    EXPECT_FALSE(InAppReview::Pending());
    EXPECT_FALSE(PlayerData::Instance()->RatedGame);
}
