#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/core/FileUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/services/HouseAds.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/UI.h"
#include "game/data/LevelSettings.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveSystem.h"
#include "game/screens/RevealScreen.h"
#include "tests/game/flow/FlowFixture.h"

namespace pz::test {

// The real content booted to the front end with the level just won set up by the test; the
// house ads answer after short countdowns and interstitials stay away unless a test asks.
class ResultScreenFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        RemoteConfig::Clear();
        RevealScreen::ResetForTests();
        Boot();
        Settings().Ads.Timing = GameSettings::AdsSettings::InterstitialTiming::Never;
        Ads(HouseAds::Behaviour::Fill, 0.5f);
        // The real level, so the table behind the screens stays as it is; only its payout is ours.
        if (const LevelSettings* real = GameInstance::GetLevelSettings(3))
            m_Level = *real;
        m_Level.starBonus.clear();
        m_Level.progressionReward = false;
        m_Level.displayString = "LEVEL 4";
        m_Level.baseReward = 75;
        Player().Level = 3;
        GameInstance::SetLevel(3);
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().Result = 1;
        ClearEvents();
    }
    void TearDown() override {
        GameInstance::SetCurrentLevel(nullptr);
        RevealScreen::ResetForTests();
        RemoteConfig::Clear();
        FlowFixture::TearDown();
    }

    // Back to the front end with no level running, as after the boot (between a table's cases).
    void BackToFrontEnd() {
        Gameflow::ExitGameplay();
        Simulate(Settings().LoseDelay + 0.5); // the ended attempt's delay runs out
        for (int frame = 0; frame < 600 && (Open("ResultScreen") || Open("ResultFail") ||
                                            Open(RevealScreen::SceneName) || !Open("FrontEnd"));
             ++frame)
            Step();
        Simulate(0.5);
        ClearEvents();
    }
    static PlayerData& Player() { return *PlayerData::Instance(); }
    static void Ads(HouseAds::Behaviour rewarded, float seconds) {
        HouseAds::Config config;
        config.rewarded = rewarded;
        config.rewardedSeconds = seconds;
        config.interstitialSeconds = 0.5f;
        HouseAds::Initialize(config);
    }
    static bool Open(const std::string& scene) { return SceneManager::GetSceneByName(scene).IsValid(); }
    // The record as the save file holds it (the current record is left alone).
    static PlayerData Saved() {
        const std::optional<std::string> bytes = FileUtil::ReadAll(SaveSystem::SavePath());
        EXPECT_TRUE(bytes.has_value());
        if (!bytes)
            return PlayerData();
        auto record = PlayerDataCodec::Decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        EXPECT_TRUE(static_cast<bool>(record));
        return record ? record.Value() : PlayerData();
    }
    // The items of the progress gift's page.
    std::vector<int> GiftItems() {
        const Vector2 page = Settings().ProgressGift.CustomizationPage;
        const int tab = static_cast<int>(page.x), p = static_cast<int>(page.y);
        const CustomizationDatabase* db = CustomizationDatabase::Instance();
        std::vector<int> items;
        const int first = db->GetFirstIndex(tab, p).value_or(0);
        for (int i = 0; i < db->GetTab(tab, p)->count; ++i)
            items.push_back(first + i);
        return items;
    }

    LevelSettings m_Level;
};

} // namespace pz::test
