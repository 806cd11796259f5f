/*
 * Gives each player test a private data folder, settings and cleared global state, and builds one
 * richly filled record to compare against. SetUp and TearDown clear the same globals on both sides
 * of a test, because the player record, level and save state live outside the fixture. Tests turn
 * an encoded record into text with AsString, damage it there, store it with WriteSave, and hand
 * bytes to the decoder through AsBytes.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveSystem.h"
#include "game/player/StoreReviewRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {

// A fresh engine, registered game settings, an empty data folder of its own, no player record,
// no store-review handler and the wall clock at a fixed local time.
class PlayerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep test processes that run side by side out
        // of each other's saves.
        m_Dir = pz::test::TempRoot() / ("pz_player_" + std::string(info->test_suite_name()) + "_" +
                                        info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        m_Settings = std::make_unique<GameSettings>();
        m_Settings->Init();
        GameInstance::ResetForTests();
        SaveSystem::ResetForTests();
        PlayerData::SetInstance(nullptr);
        StoreReviewRequest::SetHandler(nullptr);
        WallClock::Set(WallClock::FromDateTime(2024, 3, 1, 12));
    }
    void TearDown() override {
        PlayerData::SetInstance(nullptr);
        StoreReviewRequest::SetHandler(nullptr);
        m_Settings.reset();
        GameInstance::ResetForTests();
        SaveSystem::ResetForTests();
        std::filesystem::remove_all(m_Dir);
        // The base was set up first, so it goes down last, after the settings and player state
        // built on it.
        EngineFixture::TearDown();
    }

    // The bytes of the save file, empty when there is none.
    std::string SaveBytes() const { return FileUtil::ReadAll(SaveSystem::SavePath()).value_or(""); }
    void WriteSave(const std::string& bytes) const {
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(FileUtil::WriteAtomic(SaveSystem::SavePath(), bytes));
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<GameSettings> m_Settings;
};

// The span owns nothing, so the string must outlive it. A temporary lasts to the end of the full
// expression, which is enough for a nested Decode call.
inline std::span<const uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline std::string AsString(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A record with every field away from its new-record value, every value one play can reach.
inline PlayerData FullRecord() {
    PlayerData p;
    p.Values.Add("bonus", 2.5f);
    p.Values.Add("Ünïcödé ✓", -0.0f);
    for (int i = 0; i < 4; ++i) {
        PlayerObjective o;
        o.ObjectiveID = i == 0 ? "BeatLevels" : "Objective" + std::to_string(i);
        o.CompletionCount = i;
        // Objective i holds i copies of i + 0.5: none for 0, {1.5} for 1, {2.5, 2.5} for 2.
        o.Values.assign(static_cast<size_t>(i), 0.5f + static_cast<float>(i));
        o.ActiveSlot = i - 1;
        o.CooldownExpiry = 638000000000000000 + i;
        p.Objectives.Add(o.ObjectiveID, o);
    }
    p.UnlockedObjectiveFeature = true;
    p.FrontEndDisplays = 17;
    p.Currency = 123456;
    p.Keys = 2;
    p.NextKeyLevel = 9;
    p.ProgressFill = 0.1f;
    p.Level = 42;
    // Tests search the encoded bytes for this exact pattern of false, true, false; changing it
    // breaks them.
    p.Options = {false, true, false};
    p.EquippedCustomization = {3, 1, 2};
    p.UnlockedCustomizationFeature = true;
    // Each equipped id above must appear in the list of the same index, or the repair would no
    // longer find this record sound.
    p.UnlockedCustomization = {std::vector<int>{0, 3, 7, 5, 9}, std::vector<int>{0, 1},
                               std::vector<int>{2, 0}};
    p.OnboardingObjectiveIndex = 3;
    p.LastObjectiveID.reset();
    p.RatedGame = true;
    p.Initialized = true;
    p.ChestProgress = PlayerData::ChestRoomProgress{-77, {4, 0, 8}};
    p.DailyRewardsCollected = 5;
    p.LastDayStamp = 638400000000000000;
    p.RewardVideoCount = 11;
    p.RewardVideoGiftClaimed = 2;
    return p;
}

} // namespace pz::test
