#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ads/AdContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/services/HouseAds.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// A result screen's slot on a screen canvas, over the shipped ad services.
class ThumbnailCrossPromoTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RemoteConfig::Clear();
        GameInstance::ResetForTests();
        HouseAds::ResetSquare(); // no square left over from another test
        m_Settings.Ads.UseCrossPromo = true;
        m_Settings.Init();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        content::RegisterAdContent();
        Resources::Instantiate("AdServices");
        Step(1);
    }
    void TearDown() override {
        HouseAds::ResetSquare();
        PlayerData::SetInstance(nullptr);
        RemoteConfig::Clear();
        GameInstance::ResetForTests();
        EngineFixture::TearDown();
    }

    // A result screen with its slot: the thumbnail on a 300 x 300 rectangle at the canvas's
    // top-left.
    ThumbnailCrossPromo& Screen() {
        GameObject* canvas = GameObject::CreateWith<RectTransform>("ResultCanvas");
        canvas->AddComponent<Canvas>();
        GameObject* slot = GameObject::CreateWith<RectTransform>("ThumbnailSlot", &canvas->GetTransform());
        auto& rect = static_cast<RectTransform&>(slot->GetTransform());
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({300.0f, 300.0f});
        rect.SetAnchoredPosition({40.0f, -60.0f});
        m_Screens.push_back(canvas);
        return *slot->AddComponent<ThumbnailCrossPromo>();
    }
    void CloseScreen() {
        Destroy(m_Screens.back());
        m_Screens.pop_back();
        Step(1);
    }
    static const GameObject* DrawnSquare() {
        const GameObject* square = GameObject::Find("Square");
        return square && square->ActiveInHierarchy() ? square : nullptr;
    }

    GameSettings m_Settings;
    std::vector<GameObject*> m_Screens;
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
            ThumbnailCrossPromo& thumbnail = Screen();
            EXPECT_EQ(thumbnail.PlayIfAvailable(), c.shown[i]);
            EXPECT_EQ(thumbnail.IsPlaying(), c.shown[i]);
            EXPECT_EQ(GameInstance::GamesSinceLastThumbnail, c.counter[i]);
            EXPECT_EQ(HouseAds::CurrentSquare() != nullptr, c.shown[i]);
            EXPECT_EQ(DrawnSquare() != nullptr, c.shown[i]);
            // Fetched ahead on the screens before one that shows; nothing at all when off.
            if (!c.shown[i])
                EXPECT_EQ(HouseAds::SquareFetched(), c.useCrossPromo);
            CloseScreen();
            EXPECT_EQ(HouseAds::CurrentSquare(), nullptr) << "the square goes with its screen";
            if (c.shown[i])
                HouseAds::ResetSquare(); // its close fetched the next one
        }
    }
}

TEST_F(ThumbnailCrossPromoTest, ACoveredScreenHidesTheSquareAndShowsItAgainAtTheSameCorner) {
    RemoteConfig::SetValue("thumb_levelcount", "1");
    ThumbnailCrossPromo& thumbnail = Screen();
    ASSERT_TRUE(thumbnail.PlayIfAvailable());
    const HouseAds::Square first = *HouseAds::CurrentSquare();
    const Vector2 corner = thumbnail.AdPosition();
    EXPECT_FLOAT_EQ(first.x, corner.x);
    EXPECT_FLOAT_EQ(first.y, corner.y);
    // The slot's top-left corner in screen pixels.
    const auto corners =
        static_cast<const RectTransform&>(thumbnail.GetGameObject().GetTransform()).GetWorldCorners();
    EXPECT_FLOAT_EQ(corner.x, corners[1].x);
    EXPECT_FLOAT_EQ(corner.y, corners[1].y);

    thumbnail.Pause();
    EXPECT_TRUE(thumbnail.IsPaused());
    EXPECT_EQ(HouseAds::CurrentSquare(), nullptr);
    EXPECT_EQ(DrawnSquare(), nullptr);
    thumbnail.Pause(); // a second pause changes nothing
    EXPECT_TRUE(thumbnail.IsPaused());

    thumbnail.Resume();
    EXPECT_FALSE(thumbnail.IsPaused());
    ASSERT_NE(HouseAds::CurrentSquare(), nullptr);
    EXPECT_FLOAT_EQ(HouseAds::CurrentSquare()->x, corner.x);
    EXPECT_FLOAT_EQ(HouseAds::CurrentSquare()->y, corner.y);
    EXPECT_TRUE(HouseAds::CurrentSquare()->prefetched) << "hiding prepared the next square";
    ASSERT_NE(DrawnSquare(), nullptr);
    // Drawn with its top-left corner on the slot's.
    Step(1);
    const auto drawn = static_cast<const RectTransform&>(DrawnSquare()->GetTransform()).GetWorldCorners();
    EXPECT_NEAR(drawn[1].x, corner.x, 0.5f);
    EXPECT_NEAR(drawn[1].y, corner.y, 0.5f);

    thumbnail.Stop();
    EXPECT_FALSE(thumbnail.IsPlaying());
    EXPECT_EQ(HouseAds::CurrentSquare(), nullptr);
    thumbnail.Resume(); // a stopped square stays hidden
    EXPECT_EQ(HouseAds::CurrentSquare(), nullptr);
}
