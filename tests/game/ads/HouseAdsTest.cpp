/*
 * Drives ads from the game's calls down to the house inventory and checks what comes back. Remote
 * values act as the script: a test sets them first, then MakeProvider builds the provider and SDK
 * that read them, and simulated time carries the ad to its outcome. Ad results come back through
 * the callback given to AdsPlayer, while banner state is read from HouseAds after events are
 * raised. Services are shared between tests, so they are dropped before each build and after each
 * test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/HouseAds.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/BannerPlayer.h"
#include "game/ads/ZunoAdProvider.h"
#include "game/data/GameSettings.h"
#include "game/player/PlayerData.h"
#include "game/publisher_sdk/MediatedAdView.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

class HouseAdsTest : public test::EngineFixture {
protected:
    // The 20 second answer timeout set here is shorter than the 25 seconds the ad test simulates,
    // so an ad that never reports still gets its answer within the test.
    void SetUp() override {
        EngineFixture::SetUp();
        RemoteConfig::Clear();
        m_Settings.Init();
        PlayerData::SetInstance(PlayerData::CreateNew());
        GameObject::Create("AdsPlayer")->AddComponent<AdsPlayer>()->m_AnswerTimeout = 20.0f;
    }
    // The banner test binds events that are locals of its body and are gone by now, so the null
    // binding keeps BannerPlayer from holding pointers to them.
    void TearDown() override {
        DropServices();
        PlayerData::SetInstance(nullptr);
        RemoteConfig::Clear();
        BannerPlayer::BindEvents(nullptr, nullptr, nullptr);
        EngineFixture::TearDown();
    }
    static void DropServices() { test::ResetPublisherServices(); }
    // The whole road of an ad: the provider over the SDK, its advertisement manager, the
    // mediation service and the house inventory, which reads the remote values when it starts.
    // Consent is answered at once, so the SDK is up a frame later.
    GameObject& MakeProvider() {
        DropServices();
        test::AnswerConsentWithoutAPerson();
        GameObject* go = GameObject::Create("HouseAds");
        // Kept inactive until the view has its close button and the provider sits beside it, so
        // whatever runs on activation finds both in place.
        go->SetActive(false);
        auto* view = go->AddComponent<Quorvane::MediatedAdView>();
        m_Close = GameObject::Create("Close", &go->GetTransform())->AddComponent<Button>();
        view->m_CloseButton = Ref<Button>(m_Close);
        go->AddComponent<ZunoAdProvider>();
        go->SetActive(true);
        Quorvane::SDKSetup::SetupSDK();
        Step(2);
        return *go;
    }
    // The SDK's helper objects are found by name because the fixture holds no pointers to them.
    // The step lets a frame pass on the destroyed objects before the services are dropped.
    void DestroyProvider(GameObject& provider) {
        Destroy(&provider);
        for (const char* name : {"QuorvaneSDK", "Appsflyer", "GameAnalytics", "__QuorvaneMainThreadExecuter"})
            if (GameObject* go = GameObject::Find(name))
                Destroy(go);
        Step();
        DropServices();
    }

    GameSettings m_Settings;
    // Belongs to the provider's object tree: valid from MakeProvider until DestroyProvider, and
    // replaced by the next build.
    Button* m_Close = nullptr;
};

} // namespace

TEST_F(HouseAdsTest, EveryRemoteBehaviourReachesThePlayersCallbackOnce) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        bool rewarded;
        double closeAt; // seconds after the start the close button is pressed; 0: never
        bool expected;
    } cases[] = {
        {"interstitial to its end", "houseads_interstitial", "fill", false, 0, true},
        {"interstitial closed by its button", "houseads_interstitial", "fill", false, 2.5, true},
        {"interstitial no fill", "houseads_interstitial", "nofill", false, 0, false},
        {"interstitial fails", "houseads_interstitial", "fail", false, 0, false},
        {"interstitial never reports", "houseads_interstitial", "silent", false, 0, false},
        {"rewarded watched", "houseads_rewarded", "fill", true, 0, true},
        {"rewarded closed early", "houseads_rewarded", "fill", true, 4.0, false},
        {"rewarded never ready", "houseads_rewarded", "nofill", true, 0, false},
        {"rewarded fails", "houseads_rewarded", "fail", true, 0, false},
        {"rewarded reports twice", "houseads_rewarded", "twice", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::Clear();
        RemoteConfig::SetValue(c.key, c.value);
        GameObject& provider = MakeProvider();
        // Collects every call instead of the last flag, so a missing answer or a second one fails
        // the comparison, as the "twice" row needs.
        std::vector<bool> got;
        AdsPlayer::Play(c.rewarded, "Label", [&got](bool flag) { got.push_back(flag); });
        if (c.closeAt > 0) {
            // The times sit around the defaults: 2.5 is past the 2 second close delay, and 4 is
            // well short of the 10 seconds of a rewarded ad, so that close earns false.
            Simulate(c.closeAt);
            m_Close->OnClick.Invoke();
        }
        Simulate(25.0);
        EXPECT_EQ(got, std::vector<bool>{c.expected});
        EXPECT_EQ(HouseAds::Current(), nullptr);
        // The player data is shared by all rows, so an outcome that left music off would show
        // here.
        EXPECT_TRUE(PlayerData::Instance()->GetOption(PlayerData::Option::Music));
        DestroyProvider(provider);
    }
}

TEST_F(HouseAdsTest, BadRemoteValuesAreLoggedAndTheDefaultsKept) {
    RemoteConfig::SetValue("houseads_rewarded", "sometimes");
    RemoteConfig::SetValue("houseads_rewarded_seconds", "0.49");
    // NaN compares false with both bounds, so a plain below-or-above test would let it through.
    RemoteConfig::SetValue("houseads_close_delay", "nan");
    const HouseAds::Config c = HouseAds::ReadRemoteConfig();
    EXPECT_EQ(c.rewarded, HouseAds::Behaviour::Fill);
    EXPECT_FLOAT_EQ(c.rewardedSeconds, 10.0f);
    EXPECT_FLOAT_EQ(c.closeDelay, 2.0f);
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 3);
    // The bound as it is: 0.49 was refused as "not from 0 to 120".
    EXPECT_TRUE(m_Log->Contains(
        LogLevel::Warning,
        "houseads_rewarded_seconds \"0.49\" is not a number of seconds from 0.5 to 120; using 10."));
}

TEST_F(HouseAdsTest, TheBannerFollowsItsRules) {
    Event<> reset, ftue, activate;
    BannerPlayer::BindEvents(&reset, &ftue, &activate);
    GameObject& provider = MakeProvider();
    struct Case {
        bool alwaysVisible;
        std::vector<bool> expected; // after: reset, activate, reset, activate
    } cases[] = {{true, {true, true, true, true}}, {false, {true, false, true, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alwaysVisible);
        m_Settings.Ads.BannerAlwaysVisible = c.alwaysVisible;
        GameObject* go = GameObject::Create("Banner");
        auto* banner = go->AddComponent<BannerPlayer>();
        Step();
        std::vector<bool> seen;
        // With the flag off, reset shows the banner and activate hides it, giving true, false,
        // true, false; with it on, activate leaves it showing.
        for (Event<>* e : {&reset, &activate, &reset, &activate}) {
            e->Raise();
            seen.push_back(HouseAds::BannerVisible());
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_TRUE(banner->DisplayedOnce());
        // The always visible case arrives here with the banner still showing, so it is the one
        // that proves destruction hides it.
        Destroy(go);
        Step();
        EXPECT_FALSE(HouseAds::BannerVisible()) << "a destroyed banner player hides the banner";
    }
    DestroyProvider(provider);
}
