/*
 * Plays the reward-video meter from start to end in simulated time and compares the events it
 * raises, in order, with the expected list. The fixture shortens the animation phases and records
 * start, reveal, end and cancel as plain strings. A panel with a fake bar, a label and three gift
 * markers stands in for the real one. Progress lives in the player record, so tests place a player
 * anywhere on the meter by setting the video and claimed-gift counts before Play.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/RVReward.h"
#include "game/data/GameSettings.h"
#include "game/player/PlayerData.h"
#include "game/widgets/MeterBar.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Stores what the meter asks for instead of animating. The -1 defaults show a bar that was never
// set, since 0 is a genuine starting value.
class FakeBar final : public Component, public MeterBar {
public:
    float value = -1, max = -1, target = -1, speed = 0;
    // The target starts at the value itself, so a different target later proves that Set was
    // called.
    void SetInitialValues(float v, float m) override { value = v, max = m, target = v; }
    void Set(float v) override { target = v; }
    void SetTrailSpeed(float s) override { speed = s; }
};

class RVRewardTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RemoteConfig::Clear();
        m_Settings.Init();
        auto& p = m_Settings.Ads.AdsRewardProgress;
        // The four phases add up to 0.5 + 0.2 + 0.3 + 0.4 = 1.4 seconds, so the simulated 2.25 and
        // 3 seconds in the tests cover a whole run.
        p.Enabled = true;
        p.FillTimer = 0.5f;
        p.IntroTime = 0.2f;
        p.RevealTime = 0.3f;
        p.OutroTime = 0.4f;
        p.LastGiftCoins = 1000;
        PlayerData::SetInstance(PlayerData::CreateNew());
        m_Subs += RVReward::OnStart.Subscribe([this](std::string id, bool u) { Note("start " + id, u); });
        m_Subs += RVReward::OnEnd.Subscribe([this](std::string id, bool u) { Note("end " + id, u); });
        m_Subs +=
            RVReward::OnCancel.Subscribe([this](std::string id) { m_Events.push_back("cancel " + id); });
        m_Subs +=
            RVReward::OnReveal.Subscribe([this](std::string id) { m_Events.push_back("reveal " + id); });
    }
    void TearDown() override {
        // The handlers capture the fixture, so they are dropped before anything else is taken
        // down.
        m_Subs.Clear();
        // A reveal screen bound by a test captures that test's locals by reference and must not
        // stay bound for the next one.
        RVReward::BindRevealScreen(nullptr);
        PlayerData::SetInstance(nullptr);
        RemoteConfig::Clear();
        EngineFixture::TearDown();
    }
    void Note(const std::string& what, bool unlock) {
        m_Events.push_back(what + (unlock ? " true" : " false"));
    }
    // The panel: a meter, a label and three gift markers, each a tenth of the bar wide.
    RVReward& MakeMeter() {
        GameObject* panel = GameObject::Create("RVReward");
        m_Bar = panel->AddComponent<FakeBar>();
        m_Label = GameObject::Create("Label", &panel->GetTransform())->AddComponent<Text>();
        std::vector<Ref<RectTransform>> markers;
        for (int i = 0; i < 3; ++i) {
            auto* rect = GameObject::Create("Gift", &panel->GetTransform())->AddComponent<RectTransform>();
            // The horizontal position is a placeholder that the meter moves; the width of 0.1 and
            // the vertical range are what it has to preserve.
            rect->SetAnchors({0.0f, 0.2f}, {0.1f, 0.8f});
            markers.emplace_back(rect);
        }
        m_Markers = markers;
        // The editor's wiring is in place before the component wakes up.
        panel->SetActive(false);
        auto* meter = panel->AddComponent<RVReward>();
        meter->m_Meter = Ref<MeterBar>(m_Bar);
        meter->m_TillNextLabel = Ref<Text>(m_Label);
        meter->m_GiftRectTransforms = markers;
        panel->SetActive(true);
        return *meter;
    }
    static PlayerData& Record() { return *PlayerData::Instance(); }

    GameSettings m_Settings;
    Subscriptions m_Subs;
    std::vector<std::string> m_Events;
    // These raw pointers belong to the panel made by MakeMeter and stay null in a test that has
    // not called it.
    FakeBar* m_Bar = nullptr;
    Text* m_Label = nullptr;
    std::vector<Ref<RectTransform>> m_Markers;
};

} // namespace

// Gifts fall due at 2, 4 and 6 videos, so every second play reveals one. After the sixth nothing
// is left to earn, and Play cancels without showing the panel.
TEST_F(RVRewardTest, SixVideosGiveThreeGiftsAndThenTheMeterNoLongerShows) {
    RVReward& meter = MakeMeter();
    Step();
    ASSERT_FALSE(meter.GetGameObject().ActiveSelf()) << "hidden until Play";
    struct Video {
        const char* label;
        bool gift;
    } videos[] = {{"1 more ad till next reward!", false}, {"0 more ad till next reward!", true},
                  {"1 more ad till next reward!", false}, {"0 more ad till next reward!", true},
                  {"1 more ad till next reward!", false}, {"0 more ad till next reward!", true}};
    int count = 0;
    for (const Video& v : videos) {
        SCOPED_TRACE(++count);
        m_Events.clear();
        ASSERT_TRUE(RVReward::Play("IncomeDoubler"));
        EXPECT_TRUE(meter.GetGameObject().ActiveSelf());
        EXPECT_EQ(m_Label->GetText(), v.label);
        // The bar opens at the count before this video, so the player sees the new step being
        // filled.
        EXPECT_FLOAT_EQ(m_Bar->value, static_cast<float>(count - 1));
        EXPECT_FLOAT_EQ(m_Bar->max, 6.0f);
        // A quarter of a second is just past the 0.2 second intro, when the fill has begun but the
        // run is not over.
        Simulate(0.25);
        EXPECT_FLOAT_EQ(m_Bar->target, static_cast<float>(count)) << "the meter heads one step on";
        // One step in 0.5 seconds gives 1 / 0.5 = 2 steps per second.
        EXPECT_FLOAT_EQ(m_Bar->speed, 2.0f) << "one step in FillTimer seconds";
        Simulate(2.0);
        EXPECT_FALSE(meter.GetGameObject().ActiveSelf());
        const std::string flag = v.gift ? " true" : " false";
        std::vector<std::string> expected{"start IncomeDoubler" + flag};
        // The reveal comes between start and end, and both of those carry the same gift flag.
        if (v.gift)
            expected.push_back("reveal IncomeDoubler");
        expected.push_back("end IncomeDoubler" + flag);
        EXPECT_EQ(m_Events, expected);
        EXPECT_EQ(Record().RewardVideoCount, count);
        // Integer division gives the gifts so far: after video 3 it is 3 / 2 = 1, after video 4 it
        // is 2.
        EXPECT_EQ(Record().RewardVideoGiftClaimed, count / 2);
    }
    EXPECT_EQ(Record().Currency, 1000) << "the last gift pays once";
    m_Events.clear();
    EXPECT_FALSE(RVReward::Play("ChestKeys"));
    EXPECT_EQ(m_Events, std::vector<std::string>{"cancel ChestKeys"});
    EXPECT_FALSE(meter.GetGameObject().ActiveSelf());
}

TEST_F(RVRewardTest, GiftMarkersSitAtTheirThresholds) {
    MakeMeter();
    RVReward::Play("SkipObjective");
    // Each threshold divided by the maximum of 6. The first marker is centred on 0.333, so with
    // its width of 0.1 it spans about 0.283 to 0.383.
    const float expected[] = {2.0f / 6.0f, 4.0f / 6.0f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        const RectTransform& rect = *m_Markers[i].Get();
        EXPECT_NEAR((rect.AnchorMin().x + rect.AnchorMax().x) / 2.0f, expected[i], 1e-5f);
        EXPECT_NEAR(rect.AnchorMax().x - rect.AnchorMin().x, 0.1f, 1e-5f);
        EXPECT_FLOAT_EQ(rect.AnchorMin().y, 0.2f);
    }
}

TEST_F(RVRewardTest, ABoundRevealScreenEndsTheFlowWhenItCloses) {
    MakeMeter();
    // One video is already counted, so this play reaches the first threshold of 2 and earns gift
    // 0.
    Record().RewardVideoCount = 1;
    std::function<void()> close;
    RVReward::Gift shown;
    // The screen keeps the closing function and returns true to say that it has taken over the
    // reveal.
    RVReward::BindRevealScreen([&](const RVReward::Gift& gift, std::function<void()> closed) {
        shown = gift;
        close = std::move(closed);
        return true;
    });
    // The remote rewards arrive as floats: 1.9 becomes tab 1 and 2.7 becomes item 2, where
    // rounding would give 2 and 3.
    m_Settings.Ads.AdsRewardProgress.MiddleRewards = {{1.9f, 0.0f, 2.7f}};
    RVReward::Play("FillboxClaimed");
    Simulate(3.0);
    // Even 3 seconds on there is no end event, because the flow now waits for the screen rather
    // than for its own timers.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"start FillboxClaimed true", "reveal FillboxClaimed"}));
    EXPECT_EQ(shown.index, 0);
    EXPECT_EQ(shown.tab, 1) << "truncated";
    EXPECT_EQ(shown.item, 2);
    ASSERT_TRUE(close);
    close();
    EXPECT_EQ(m_Events.back(), "end FillboxClaimed true");
}

TEST_F(RVRewardTest, WithoutAMeterOrWithEveryGiftClaimedPlayCancels) {
    EXPECT_FALSE(RVReward::Play("SkipLevel")) << "no meter registered";
    MakeMeter();
    // Three is the full number of gifts. The video count is left alone, so the claimed gifts by
    // themselves are enough to cancel.
    Record().RewardVideoGiftClaimed = 3;
    EXPECT_FALSE(RVReward::Play("EarnCoins"));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"cancel SkipLevel", "cancel EarnCoins"}));
}

TEST_F(RVRewardTest, ACountPastALoweredThresholdStillPaysItsGift) {
    // Saved under thresholds {5, ...}; the remote ones are lower now: the gift is due at once.
    MakeMeter();
    // This play makes it 5 videos, past both the first threshold of 2 and the second of 4, yet
    // only one gift is paid per play.
    Record().RewardVideoCount = 4;
    RVReward::Play("RenewObjective");
    Simulate(3.0);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"start RenewObjective true", "reveal RenewObjective",
                                                  "end RenewObjective true"}));
    EXPECT_EQ(Record().RewardVideoGiftClaimed, 1);
}
