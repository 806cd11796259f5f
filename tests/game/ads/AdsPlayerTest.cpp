/*
 * Plays ads against a scripted provider in simulated time and checks what the caller hears,
 * whether the sound options come back, and which errors are logged. The fixture makes one player
 * with a short answer timeout and a player record with music on and sounds off. A test then picks
 * a provider behaviour, starts an ad through the static Play call and advances the clock by hand.
 * Callback answers are collected in a list, so a missing answer and a repeated one both show. One
 * test leaves the provider out and exercises the built-in placeholder overlay instead.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlayer.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "tests/game/ads/ScriptedAdProvider.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using Mode = test::ScriptedAdProvider::Mode;

namespace {

// Counts the answers one Play gets.
struct Answers {
    // One entry per call rather than a single flag, so an ad that answers twice fails the
    // comparison even when both answers agree.
    std::vector<bool> got;
    AdsPlayer::Callback Callback() {
        // The callback keeps a pointer to this object, so it has to outlive the ad. The tests
        // declare it before Play and settle the ad before leaving the scope.
        return [this](bool flag) { got.push_back(flag); };
    }
};

// A screen that asked for an ad and may be gone when it ends.
class Requester final : public Component {
public:
    // Counts calls rather than storing the flag, so a call that passes false is noticed as well.
    int heard = 0;
};

class AdsPlayerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Settings.Init();
        m_Settings.Ads.Enabled = true;
        PlayerData::SetInstance(PlayerData::CreateNew());
        // The two options differ on purpose: a player that switched both on after an ad, instead
        // of putting back what it found, would fail Restored().
        Record().SetOption(PlayerData::Option::Music, true);
        Record().SetOption(PlayerData::Option::Sounds, false); // a player who turned sounds off
        GameObject* go = GameObject::Create("AdsPlayer");
        m_Player = Ref<AdsPlayer>(go->AddComponent<AdsPlayer>());
        // The simulated times in the tests and the expected "within 5 seconds" log text depend on
        // this value, so change them together.
        m_Player->m_AnswerTimeout = 5.0f;
    }
    void TearDown() override {
        // Record() dereferences the instance without a check, so nothing may call it from here on.
        PlayerData::SetInstance(nullptr);
        EngineFixture::TearDown();
    }
    // Each call makes another provider object. A test that needs a new one per case destroys the
    // previous one first, and the reference is good only until then.
    test::ScriptedAdProvider& Provider(Mode mode, bool available = true) {
        auto* provider = GameObject::Create("Provider")->AddComponent<test::ScriptedAdProvider>();
        provider->mode = mode;
        provider->available = available;
        return *provider;
    }
    static PlayerData& Record() { return *PlayerData::Instance(); }
    // Sounds are already off in the fixture's record, so in practice the music option is what
    // separates this state from Restored().
    static bool Muted() {
        return !Record().GetOption(PlayerData::Option::Music) &&
               !Record().GetOption(PlayerData::Option::Sounds);
    }
    static bool Restored() {
        return Record().GetOption(PlayerData::Option::Music) &&
               !Record().GetOption(PlayerData::Option::Sounds);
    }

    GameSettings m_Settings;
    // A Ref rather than a raw pointer, because one test destroys the player before TearDown.
    Ref<AdsPlayer> m_Player;
};

} // namespace

// Each row runs a whole ad from Play to clean-up. After it there must be exactly one answer, the
// options must be back and the player must be idle, whichever way the provider behaved.
TEST_F(AdsPlayerTest, EveryProviderOutcomeReachesTheCallbackExactlyOnce) {
    struct Case {
        const char* name;
        bool rewarded;
        Mode mode;
        bool answer;     // the provider's flag where it answers
        bool expected;   // what the caller hears
        const char* log; // an error the player logs, or null
    } cases[] = {
        {"interstitial shown", false, Mode::AnswerAtOnce, true, true, nullptr},
        {"rewarded watched", true, Mode::AnswerAtOnce, true, true, nullptr},
        {"rewarded closed early", true, Mode::AnswerAtOnce, false, false, nullptr},
        {"interstitial refused (no fill)", false, Mode::Refuse, true, false, nullptr},
        {"rewarded refused (failed)", true, Mode::Refuse, true, false, "Ad didn't play for some reason."},
        {"refused and answered too", true, Mode::RefuseAndAnswer, false, false, nullptr},
        {"answered twice, first watched", true, Mode::AnswerTwice, true, true, nullptr},
        {"answered twice, first skipped", true, Mode::AnswerTwice, false, false, nullptr},
        {"interstitial never answers", false, Mode::Hold, true, false,
         "did not answer \"Label\" within 5 seconds"},
        {"rewarded never answers", true, Mode::Hold, true, false,
         "did not answer \"Label\" within 5 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an error logged by an earlier row could satisfy the log check of a later
        // one.
        m_Log->Clear();
        test::ScriptedAdProvider& provider = Provider(c.mode);
        provider.answer = c.answer;
        Answers answers;
        AdsPlayer::Play(c.rewarded, "Label", answers.Callback());
        // Only a held ad is still open when Play returns. 4.9 seconds stays just under the 5
        // second timeout, so nothing may have been heard yet.
        if (c.mode == Mode::Hold) {
            EXPECT_TRUE(answers.got.empty());
            EXPECT_TRUE(Muted()) << "the game is silent while the ad plays";
            Simulate(4.9);
            EXPECT_TRUE(answers.got.empty());
        }
        // A held ad is now 4.9 + 6.0 = 10.9 seconds old, well past its timeout. For the other rows
        // this leaves time for a stray second answer to show up.
        Simulate(6.0);
        provider.Answer(true); // a late answer after the timeout is ignored
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0], c.expected);
        // The flag mirrors the last answer for interstitials too, not just for rewarded ads.
        EXPECT_EQ(AdsPlayer::EligibleForReward(), c.expected);
        EXPECT_TRUE(Restored()) << "music on and sounds off, as before the ad";
        EXPECT_FALSE(m_Player->IsPlaying());
        if (c.log)
            EXPECT_TRUE(m_Log->Contains(LogLevel::Error, c.log));
        // Destruction is completed by the following Step; otherwise the next row would start with
        // two providers in the scene.
        Destroy(&provider.GetGameObject());
        Step();
    }
}

// The second request must fail on its own without disturbing the first: the provider sees one
// label, the game stays muted, and the first caller still gets its answer.
TEST_F(AdsPlayerTest, AHeldAnswerComesFramesLaterAndASecondPlayMeanwhileIsRefused) {
    test::ScriptedAdProvider& provider = Provider(Mode::Hold);
    Answers first, second;
    AdsPlayer::Play(true, "IncomeMultiplier", first.Callback());
    Step(30);
    AdsPlayer::Play(false, "InterstitialChestRoom", second.Callback());
    EXPECT_EQ(second.got, std::vector<bool>{false}) << "refused at once: one ad at a time";
    EXPECT_EQ(provider.labels, std::vector<std::string>{"IncomeMultiplier"});
    EXPECT_TRUE(Muted());
    // The first answer settles the ad, so the contradicting one straight after it must change
    // nothing.
    provider.Answer(true);
    provider.Answer(false);
    EXPECT_EQ(first.got, std::vector<bool>{true});
    EXPECT_TRUE(Restored());
}

// The callback is wrapped by AdsPlayer::For, which ties it to the requester. Both stages of
// destruction are tried because the object still occupies memory in the first and is gone in the
// second.
TEST_F(AdsPlayerTest, ARequesterDestroyedBeforeTheAnswerHearsNothing) {
    test::ScriptedAdProvider& provider = Provider(Mode::Hold);
    struct Case {
        const char* name;
        int framesAfterDestroy; // 0: still being destroyed this frame; 1: already freed
    } cases[] = {{"destroyed this frame", 0}, {"freed", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* requester = GameObject::Create("Screen")->AddComponent<Requester>();
        Ref<Requester> alive(requester);
        AdsPlayer::Play(true, "FillboxClaimed",
                        AdsPlayer::For(requester, [](Requester& r, bool) { ++r.heard; }));
        Destroy(&requester->GetGameObject());
        Step(c.framesAfterDestroy);
        provider.Answer(true); // under the sanitizers a bare pointer would be a use after free
        // Once the requester is gone there is no counter left to read, so that case relies on the
        // answer above having run without touching it.
        if (Requester* r = alive.Get())
            EXPECT_EQ(r->heard, 0);
        // Restoring the options must not depend on the requester still being there to hear the
        // answer.
        EXPECT_TRUE(Restored());
        // Completes the destruction in the zero-frame case before the next requester is made.
        Step();
    }
    // The counterpart with a living requester, without which a wrapper that never called anyone
    // would pass. Adding the flag itself means the count reaches 1 only if the answer was true.
    auto* kept = GameObject::Create("Screen")->AddComponent<Requester>();
    AdsPlayer::Play(true, "FillboxClaimed",
                    AdsPlayer::For(kept, [](Requester& r, bool ok) { r.heard += ok; }));
    provider.Answer(true);
    EXPECT_EQ(kept->heard, 1);
}

// This wait for an ad to become available is separate from the 5 second answer timeout, which
// concerns an ad already handed to the provider.
TEST_F(AdsPlayerTest, ARewardedAdNotReadyIsAwaitedForThreeSeconds) {
    test::ScriptedAdProvider& provider = Provider(Mode::AnswerAtOnce, false);
    Answers late;
    AdsPlayer::Play(true, "ObjectiveSkip", late.Callback());
    Step(2);
    EXPECT_TRUE(provider.labels.empty());
    provider.available = true; // ready on a later frame: shown then
    // One frame is enough for both checks: the player notices the ad is ready and shows it, and
    // this provider mode answers immediately.
    Step();
    EXPECT_EQ(provider.labels, std::vector<std::string>{"ObjectiveSkip"});
    EXPECT_EQ(late.got, std::vector<bool>{true});

    provider.available = false;
    Answers never;
    AdsPlayer::Play(true, "ObjectiveSkip", never.Callback());
    // 2.9 seconds is inside the wait, and the further 0.2 makes 3.1, just past it.
    Simulate(2.9);
    EXPECT_TRUE(never.got.empty());
    Simulate(0.2);
    EXPECT_EQ(never.got, std::vector<bool>{false});
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Unable to fetch new add in 3 seconds."));
    EXPECT_TRUE(Restored());
}

// The provider would hold its answer if asked, so a reward heard with no frame stepped can only
// come from the player itself.
TEST_F(AdsPlayerTest, AdsDisabledGrantAtOnceWithoutAskingTheProvider) {
    test::ScriptedAdProvider& provider = Provider(Mode::Hold);
    m_Settings.Ads.Enabled = false;
    Answers answers;
    AdsPlayer::Play(true, "SkipLevel", answers.Callback());
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_TRUE(provider.labels.empty());
    EXPECT_TRUE(Restored());
}

TEST_F(AdsPlayerTest, WithoutAPlayerTheCallerHearsNoAtOnce) {
    // The Step lets the destruction finish, so that Play finds no registered player.
    Destroy(m_Player.Get());
    Step();
    Answers answers;
    AdsPlayer::Play(false, "InterstitialFailedLevel", answers.Callback());
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no ad player is registered"));
}

// No provider is created here, which is what makes the player fall back to its overlay.
TEST_F(AdsPlayerTest, ThePlaceholderPaysARewardedAdOnlyAfterItsFullTimer) {
    GameObject* overlay = GameObject::Create("Overlay");
    auto* display = GameObject::Create("Time", &overlay->GetTransform())->AddComponent<Text>();
    auto* skip = GameObject::Create("Skip", &overlay->GetTransform())->AddComponent<Button>();
    m_Player->m_Overlay = Ref<GameObject>(overlay);
    m_Player->NoProviderValues.TimeDisplay = Ref<Text>(display);
    m_Player->NoProviderValues.SkipButton = Ref<Button>(skip);
    // The two times straddle the end of the timer: at 29.5 seconds the label still counts 1 second
    // and closing pays nothing, while at 30.1 it reads "Done" and closing pays.
    struct Case {
        double closeAt; // seconds after the start
        bool paid;
    } cases[] = {{29.5, false}, {30.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAt);
        Answers answers;
        AdsPlayer::Play(true, "SkipLevel", answers.Callback());
        EXPECT_TRUE(overlay->ActiveSelf());
        Simulate(c.closeAt);
        EXPECT_TRUE(skip->GetGameObject().ActiveSelf()) << "a rewarded placeholder can be closed at once";
        EXPECT_EQ(display->GetText(), c.paid ? "Done" : "Watching Ad... (1s)");
        // Called directly, as the skip button made above has no click handler attached by this
        // test.
        m_Player->OnCloseAd();
        EXPECT_EQ(answers.got, std::vector<bool>{c.paid});
        EXPECT_FALSE(overlay->ActiveSelf());
        EXPECT_TRUE(Restored());
    }
    Answers interstitial;
    AdsPlayer::Play(false, "InterstitialSuccessfulLevel", interstitial.Callback());
    Simulate(4.9);
    EXPECT_FALSE(skip->GetGameObject().ActiveSelf());
    Simulate(0.2);
    EXPECT_TRUE(skip->GetGameObject().ActiveSelf()) << "an interstitial placeholder closes after 5 seconds";
    m_Player->OnCloseAd();
    // Closing an interstitial placeholder answers false even after its wait, unlike an
    // interstitial shown by a provider.
    EXPECT_EQ(interstitial.got, std::vector<bool>{false});
}

// The second row of flags matters as much as the first: an interstitial counts even when its
// answer is false, but a rewarded video counts only when watched.
TEST_F(AdsPlayerTest, AnInterstitialOrAWatchedVideoPushesTheNextInterstitialBack) {
    test::ScriptedAdProvider& provider = Provider(Mode::AnswerAtOnce);
    struct Case {
        bool rewarded;
        bool watched;
        bool pushed;
    } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rewarded << c.watched);
        // Zero marks "not pushed", so it is put back for each row; otherwise the first push would
        // hide a missing one later.
        GameInstance::NextInterstitial = 0;
        provider.answer = c.watched;
        AdsPlayer::Play(c.rewarded, "Label");
        EXPECT_EQ(GameInstance::NextInterstitial != 0, c.pushed);
    }
}
