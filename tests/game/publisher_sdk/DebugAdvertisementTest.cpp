#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/publisher/PublisherContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/services/MediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/publisher_sdk/DebugAdvertisementManager.h"
#include "game/publisher_sdk/DebugInterstitial.h"
#include "game/publisher_sdk/HideButton.h"
#include "game/publisher_sdk/InternalAdvertisementManager.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using namespace pz::Quorvane;

namespace {

class DebugAdvertisementTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        test::ResetPublisherServices();
        UI::Reset();
        content::RegisterPublisherContent();
    }
    void TearDown() override {
        test::ResetPublisherServices();
        EngineFixture::TearDown();
        UI::Reset();
    }
    static DebugInterstitial* View() { return GameObject::FindObjectOfType<DebugInterstitial>(); }
    static HideButton* Hide() { return View() ? View()->_hideButton.Get() : nullptr; }
    // Taps the hide button as a player does (a tap on a button that cannot be pressed is lost).
    static void Tap() {
        if (HideButton* hide = Hide())
            if (Button* button = hide->m_Button.Get(); button && button->Interactable())
                button->OnClick.Invoke();
    }

    std::vector<bool> m_Results;
};

} // namespace

// Each debug ad shows its text with its hide timer, cannot be closed before the timer has run
// out, and reports its end once: true by the hide button, false when marked as failed or taken
// away before it was closed.
TEST_F(DebugAdvertisementTest, AnAdClosesOnlyByItsButtonAfterItsTimerAndReportsOnce) {
    DebugAdvertisementManager ads;
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    struct Case {
        bool rewarded;
        float timer;
        const char* text;
    } cases[] = {
        {false, 3.0f, "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s"},
        {true, 7.0f, "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : 7s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewarded);
        m_Results.clear();
        const auto record = [this](bool r) { m_Results.push_back(r); };
        c.rewarded ? ads.ShowRewardedVideo(record) : ads.ShowInterstitial(record);
        Step();
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->_interstitialText->GetText(), c.text);
        Simulate(c.timer - 0.1f);
        EXPECT_FALSE(Hide()->Pressable());
        EXPECT_LT(Hide()->HideImage->FillAmount(), 1.0f);
        Tap();
        Step();
        EXPECT_TRUE(m_Results.empty()) << "not before the timer";
        Simulate(0.2f);
        EXPECT_EQ(Hide()->HideImage->FillAmount(), 1.0f);
        Tap();
        Tap();
        Step();
        EXPECT_EQ(m_Results, std::vector<bool>{true});
        EXPECT_EQ(View(), nullptr) << "the copy is gone";
    }

    // Failed, and taken away unclosed: false, once.
    m_Results.clear();
    ads.ShowInterstitial([this](bool r) { m_Results.push_back(r); });
    Step();
    View()->MarkInterstitialAsFail();
    Step();
    ads.ShowRewardedVideo([this](bool r) { m_Results.push_back(r); });
    Step();
    Destroy(&View()->GetGameObject());
    Step(2);
    EXPECT_EQ(m_Results, (std::vector<bool>{false, false}));
}

// The constants choose the back end: with DebugAdvertisement the SDK's ads are the debug views
// and the mediation service is never started (without it, the PublisherSdk tests show it is).
TEST_F(DebugAdvertisementTest, TheConstantsChooseTheDevelopmentBackEnd) {
    Resources::RegisterAsset<QuorvaneCustomConstants>(QuorvaneInternal::ConstantsPath, [] {
        return QuorvaneCustomConstants::FromJson(R"({"DebugAdvertisement": true})", "test");
    });
    QuorvaneInternal::Advertisement().Initialize();
    EXPECT_FALSE(MediationService::Started());
    std::optional<bool> result;
    QuorvaneInternal::Advertisement().ShowRewardedVideo([&](bool r) { result = r; });
    Step();
    ASSERT_NE(View(), nullptr);
    Simulate(7.1f);
    Tap();
    Step();
    EXPECT_EQ(result, std::optional<bool>(true));
}
