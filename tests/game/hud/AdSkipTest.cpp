/*
 * Checks when the skip button appears during a level and which reward events make it trigger. The
 * button decides on the phase start event from the session's attempt count, and hides itself on a
 * later frame once the session is no longer active. Attempts and Active live in the shared
 * PlaySession, so both are cleared before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/RVReward.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/AdSkip.h"
#include "game/player/PlaySession.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class AdSkipTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Settings.Init();
        PlaySession::Current().Attempts = 0;
        PlaySession::Current().Active = false;
    }
    void TearDown() override {
        PlaySession::Current().Attempts = 0;
        PlaySession::Current().Active = false;
        EngineFixture::TearDown();
    }
    GameSettings m_Settings;
};
} // namespace

TEST_F(AdSkipTest, TheInLevelButtonShowsFromTheSecondAttemptWhileTheLevelIsLive) {
    auto* skip = GameObject::Create("Skip")->AddComponent<AdSkip>();
    Step();
    struct Case {
        int attempts;
        bool shown;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts);
        // Both session values must be in place before the event, because visibility is checked
        // right after it with no frame in between.
        PlaySession::Current().Attempts = c.attempts;
        PlaySession::Current().Active = true;
        Gameflow::OnActionPhaseStart.Raise();
        EXPECT_EQ(skip->Active(), c.shown);
        PlaySession::Current().Active = false; // the level ends: a shown button hides itself
        Step();
        EXPECT_FALSE(skip->Active());
    }
}

TEST_F(AdSkipTest, APaidSkipTriggersOnceTheMeterIsDoneForItsOwnId) {
    m_Settings.Ads.Enabled = false; // the video is granted at once
    GameObject::Create("Skip")->AddComponent<AdSkip>();
    Step();
    int triggered = 0;
    // Declared after the counter, so it is destroyed before the variable its callback refers to.
    Subscription s = AdSkip::OnTrigger.Subscribe([&] { ++triggered; });
    RVReward::OnEnd.Raise("IncomeDoubler", false);
    RVReward::OnCancel.Raise("ChestKeys");
    EXPECT_EQ(triggered, 0) << "other ids are not the skip's";
    PlaySession::Current().Attempts = 2;
    PlaySession::Current().Active = true;
    // Called directly, without raising the start event first: this test covers the reward path and
    // not the button's visibility.
    GameObject::Find("Skip")->GetComponent<AdSkip>()->OnPressed(); // no meter: Play cancels at once
    EXPECT_EQ(triggered, 1);
}
