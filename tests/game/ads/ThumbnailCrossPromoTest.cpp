#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/publisher/PublisherContent.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// A result screen's slot on a screen canvas, over the publisher's SDK as the game starts it:
// the desktop promotion library draws the square through the shipped views (the object
// "PromoSquare"), and every square it fetches is reported ready through the SDK's bridge.
class ThumbnailCrossPromoTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DropServices();
        RemoteConfig::Clear();
        GameInstance::ResetForTests();
        Screen::SetSize(720, 1280); // the canvases scale their 1080 x 1920 layout by 2/3
        m_Settings.Ads.UseCrossPromo = true;
        m_Settings.Init();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        content::RegisterPublisherContent();
        test::AnswerConsentWithoutAPerson(); // at once: the SDK is up a couple of frames later
        Quorvane::SDKSetup::SetupSDK();
        Step(2);
        ASSERT_TRUE(Quorvane::QuorvanePromo::IsInitialized());
        m_SquareReady = Quorvane::QuorvanePromo::onSquareReady.Subscribe([this] { ++m_Ready; });
    }
    void TearDown() override {
        m_SquareReady.End();
        EXPECT_FALSE(m_Log->Contains(pz::LogLevel::Warning, "shown before one was fetched"));
        for (const char* name : {"QuorvaneSDK", "Appsflyer", "GameAnalytics", "__QuorvaneMainThreadExecuter"})
            if (GameObject* go = GameObject::Find(name))
                Destroy(go);
        Step();
        DropServices();
        PlayerData::SetInstance(nullptr);
        RemoteConfig::Clear();
        GameInstance::ResetForTests();
        EngineFixture::TearDown();
    }
    static void DropServices() { test::ResetPublisherServices(); }

    // A result screen with its slot: the thumbnail on a 300 x 300 rectangle near the canvas's
    // top-left corner.
    ThumbnailCrossPromo& OpenScreen() {
        GameObject* canvas = GameObject::CreateWith<RectTransform>("ResultCanvas");
        auto* c = canvas->AddComponent<Canvas>();
        c->SetReferenceResolution({1080.0f, 1920.0f});
        GameObject* slot = GameObject::CreateWith<RectTransform>("ThumbnailSlot", &canvas->GetTransform());
        auto& rect = static_cast<RectTransform&>(slot->GetTransform());
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({300.0f, 300.0f});
        rect.SetAnchoredPosition({60.0f, -90.0f});
        m_Screens.push_back(canvas);
        return *slot->AddComponent<ThumbnailCrossPromo>();
    }
    void CloseScreen() {
        Destroy(m_Screens.back());
        m_Screens.pop_back();
        Step(1); // gone at the end of the frame
    }
    // The square the library drew, or null while none shows.
    static const GameObject* DrawnSquare() {
        const GameObject* square = GameObject::Find("PromoSquare");
        return square && square->ActiveInHierarchy() ? square : nullptr;
    }
    static Vector2 TopLeft(const GameObject& go) {
        const auto corners = static_cast<const RectTransform&>(go.GetTransform()).GetWorldCorners();
        return {corners[1].x, corners[1].y};
    }
    // Requests reach the library on the next frame; its answers come back on the one after.
    void Settle() { Step(2); }

    GameSettings m_Settings;
    std::vector<GameObject*> m_Screens;
    int m_Ready = 0; // squares the library reported fetched
    Subscription m_SquareReady;
};

} // namespace

TEST_F(ThumbnailCrossPromoTest, TheSquareShowsEveryCountedResultScreenAndIsFetchedOnTheOthers) {
    struct Case {
        const char* what;
        bool useCrossPromo;
        const char* remoteCount;  // "thumb_levelcount"; empty: the content's 5
        std::vector<bool> shown;  // screen by screen
        std::vector<int> counter; // GamesSinceLastThumbnail after each screen
    };
    const std::vector<Case> cases = {
        {"cross-promotion off", false, "1", {false, false, false}, {0, 0, 0}},
        {"every screen", true, "1", {true, true, true}, {0, 0, 0}},
        {"every third", true, "3", {false, false, true, false}, {1, 2, 0, 1}},
        {"the content's five", true, "", {false, false, false, false, true}, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameInstance::GamesSinceLastThumbnail = 0;
        m_Settings.Ads.UseCrossPromo = c.useCrossPromo;
        m_Settings.Ads.m_ThumbnailLevelCount = -1;
        RemoteConfig::SetValue("thumb_levelcount", c.remoteCount);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            m_Ready = 0;
            ThumbnailCrossPromo& thumbnail = OpenScreen();
            EXPECT_EQ(thumbnail.PlayIfAvailable(), c.shown[i]);
            EXPECT_EQ(thumbnail.IsPlaying(), c.shown[i]);
            EXPECT_EQ(GameInstance::GamesSinceLastThumbnail, c.counter[i]);
            Settle();
            EXPECT_EQ(DrawnSquare() != nullptr, c.shown[i]);
            // Fetched ahead on the screens where it does not show; nothing at all when off.
            EXPECT_EQ(m_Ready, !c.shown[i] && c.useCrossPromo ? 1 : 0);
            m_Ready = 0;
            CloseScreen();
            Settle();
            EXPECT_EQ(DrawnSquare(), nullptr) << "the square goes with its screen";
            EXPECT_EQ(m_Ready, c.shown[i] ? 1 : 0) << "hiding the square prepares the next one";
        }
    }
}

TEST_F(ThumbnailCrossPromoTest, ACoveredScreenHidesTheSquareAndShowsItAgainAtTheSameCorner) {
    RemoteConfig::SetValue("thumb_levelcount", "1");
    ThumbnailCrossPromo& thumbnail = OpenScreen();
    ASSERT_TRUE(thumbnail.PlayIfAvailable());
    // The slot's top-left corner in screen pixels: (60, 1920 - 90) canvas units at 2/3.
    const Vector2 corner = thumbnail.AdPosition();
    const Vector2 slot = TopLeft(thumbnail.GetGameObject());
    EXPECT_FLOAT_EQ(corner.x, slot.x);
    EXPECT_FLOAT_EQ(corner.y, slot.y);
    EXPECT_NEAR(corner.x, 40.0f, 0.01f);
    EXPECT_NEAR(corner.y, 1220.0f, 0.01f);
    Settle();
    ASSERT_NE(DrawnSquare(), nullptr);
    // Drawn with its own top-left corner on the slot's.
    EXPECT_NEAR(TopLeft(*DrawnSquare()).x, corner.x, 0.5f);
    EXPECT_NEAR(TopLeft(*DrawnSquare()).y, corner.y, 0.5f);

    thumbnail.Pause();
    EXPECT_TRUE(thumbnail.IsPaused());
    thumbnail.Pause(); // a second pause changes nothing
    EXPECT_TRUE(thumbnail.IsPaused());
    Settle();
    EXPECT_EQ(DrawnSquare(), nullptr);

    thumbnail.Resume();
    EXPECT_FALSE(thumbnail.IsPaused());
    Settle();
    ASSERT_NE(DrawnSquare(), nullptr);
    EXPECT_NEAR(TopLeft(*DrawnSquare()).x, corner.x, 0.5f);
    EXPECT_NEAR(TopLeft(*DrawnSquare()).y, corner.y, 0.5f);

    thumbnail.Stop();
    EXPECT_FALSE(thumbnail.IsPlaying());
    Settle();
    EXPECT_EQ(DrawnSquare(), nullptr);
    thumbnail.Resume(); // a stopped square stays hidden
    Settle();
    EXPECT_EQ(DrawnSquare(), nullptr);
}
