#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsPlayer.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/flow/PawzollaGameflow.h"
#include "game/flow/RoutineStarterInitializer.h"
#include "game/player/PlaySession.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/game/ads/ScriptedAdProvider.h"
#include "tests/game/flow/FlowFixture.h"

using namespace pz;

namespace {

// A flow of the test's own, so the test can free it while the persistent routine starter (and an
// ad provider) still hold its routines and callbacks. Under the sanitizers a routine or callback
// that kept a bare pointer to the flow fails here as a use after free.
class FlowLifetimeTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        RoutineStarterInitializer().Init();
        Settings().Init();
        Settings().WinDelay = 1.0f;
        // An ad provider that answers only when the test says so, as a watched video would.
        GameObject* ads = GameObject::Create("Ads");
        ads->AddComponent<AdsPlayer>();
        m_Provider = Ref<test::ScriptedAdProvider>(ads->AddComponent<test::ScriptedAdProvider>());
    }
    void TearDown() override {
        m_Flow.reset();
        FlowFixture::TearDown();
    }
    // A flow that became Instance on top of `scene`; a scene named "...Test..." skips the boot.
    Gameflow& MakeFlow(const std::string& scene) {
        if (!SceneManager::HasBuilder(scene))
            SceneManager::RegisterBuilder(scene, [](Scene) {});
        SceneManager::LoadScene(scene);
        m_Flow = std::make_unique<PawzollaGameflow>();
        m_Flow->m_UseFTUE = false;
        m_Flow->Init();
        return *m_Flow;
    }
    void FreeFlow() {
        m_Flow.reset();
        ASSERT_EQ(Gameflow::Instance(), nullptr);
    }

    std::unique_ptr<Gameflow> m_Flow;
    Ref<test::ScriptedAdProvider> m_Provider;
};

} // namespace

TEST_F(FlowLifetimeTest, TheBootSequenceEndsWhenItsFlowIsFreedMidway) {
    MakeFlow("Menu");
    ASSERT_EQ(Scenes(), (std::vector<std::string>{"Boot"})) << "the boot waits its first frame";
    FreeFlow();
    Simulate(3.0);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Boot"})) << "no loading screen, no game";
}

TEST_F(FlowLifetimeTest, APendingEndOfTheActionPhaseEndsWithItsFlow) {
    MakeFlow("LifetimeTest");
    PlaySession::Current().Active = true;
    Gameflow::SignalSuccess(10);
    ASSERT_TRUE(m_Flow->HasPendingEnd());
    FreeFlow();
    Simulate(2.0);
    EXPECT_TRUE(PlaySession::Current().Active) << "the phase was never ended by a freed flow";
}

TEST_F(FlowLifetimeTest, AFadeOutWaitingForItsFlowClosesTheScreenOnceTheFlowIsGone) {
    MakeFlow("LifetimeTest");
    SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
    const Scene shop = SceneManager::GetSceneAt(SceneManager::SceneCount() - 1);
    Gameflow::ChangeExpectedFades(shop, 1);
    Gameflow::CloseScene(shop);
    Step(3);
    ASSERT_TRUE(shop.IsValid()) << "the fade-out holds the screen";
    FreeFlow();
    Step(3);
    EXPECT_FALSE(shop.IsValid());
}

TEST_F(FlowLifetimeTest, AnInterstitialAnsweringAfterItsFlowIsFreedRoutesNowhere) {
    Settings().Ads.Enabled = true;
    Settings().Ads.Timing = GameSettings::AdsSettings::InterstitialTiming::BeforeResultScreen;
    struct Case {
        const char* name;
        bool freeFirst;
        bool resultOpens;
    } cases[] = {{"the flow still there routes to the result", false, true},
                 {"the flow freed first: nothing happens", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFlow("LifetimeTest");
        GameInstance::NextInterstitial = 0;
        m_Flow->EndActionPhase(true, true);
        ASSERT_EQ(m_Provider->labels.back(), "InterstitialEndOfLevel");
        ASSERT_TRUE(m_Provider->pending) << "the interstitial is still playing";
        if (c.freeFirst)
            FreeFlow();
        m_Provider->Answer(true);
        Step(2);
        EXPECT_EQ(Scenes().back() == "ResultScreen", c.resultOpens);
    }
}
