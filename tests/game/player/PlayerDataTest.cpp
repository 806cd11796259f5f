/*
 * Checks the rules a player record keeps for levels, keys, customizations, objectives, store
 * reviews and daily rewards, along with the cheat set and the coin label. The fixture installs a
 * new record as the PlayerData instance, and tests then adjust the record, the settings or the
 * play session before making the call under test. Results are read from the record itself or from
 * what it causes elsewhere: log lines, events, review requests and saved bytes. Much of this state
 * is reached through static calls, so the order of setup and call matters within a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/ActiveCheats.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerCoins.h"
#include "tests/game/player/PlayerFixture.h"

namespace pz::test {
namespace {

using Customization = PlayerData::Customization;

class PlayerDataTest : public PlayerFixture {
protected:
    // The base fixture goes first because CreateNew reads the settings, as the daily reward test
    // shows. The pointer is fetched only after the instance is installed.
    void SetUp() override {
        PlayerFixture::SetUp();
        PlayerData::SetInstance(PlayerData::CreateNew());
        m_Player = PlayerData::Instance();
    }
    // Refers to the installed instance, so it must not be used after a test replaces that instance
    // or sets it to null.
    PlayerData* m_Player = nullptr;
};

TEST_F(PlayerDataTest, IncreaseLevelAdvancesOnlyFromThePlayersOwnLevel) {
    struct Case {
        int Played, Expected, ExpectedAttempts;
    };
    // Playing level 4 as a level 4 player moves both the record and the current level to 5 and
    // clears the attempts. Replaying level 2 leaves the record at 4, the current level at 2 and
    // the attempts at 3.
    for (const Case c : {Case{4, 5, 0}, Case{2, 4, 3}}) { // 2: replayed through the level selector
        SCOPED_TRACE(c.Played);
        m_Player->Level = 4;
        GameInstance::SetLevel(c.Played);
        PlaySession::Current().Attempts = 3;
        m_Player->IncreaseLevel();
        EXPECT_EQ(m_Player->Level, c.Expected);
        EXPECT_EQ(PlaySession::Current().Attempts, c.ExpectedAttempts);
        EXPECT_EQ(GameInstance::Level(), c.Expected == 5 ? 5 : c.Played);
    }
}

TEST_F(PlayerDataTest, FirstKeyLevelComesFromTheInitialCountdown) {
    m_Settings->Keys.InitialCountdown = 3;
    for (int level : {0, 1, 2})
        EXPECT_FALSE(m_Player->IsKeyLevel(level)) << level;
    for (int level : {3, 4, 10})
        EXPECT_TRUE(m_Player->IsKeyLevel(level)) << level;
    // The queries above placed the key level as a side effect. It is a threshold rather than a
    // single level: 4 and 10 also count, and asking about them did not move it.
    EXPECT_EQ(m_Player->NextKeyLevel, 3);

    // Once placed, the key level moves only by the result screen, not by the settings.
    m_Settings->Keys.InitialCountdown = 0;
    // If the countdown were still consulted, its new value of 0 would make level 6 a key level
    // too.
    m_Player->NextKeyLevel = 7;
    EXPECT_FALSE(m_Player->IsKeyLevel(6));
    EXPECT_TRUE(m_Player->IsKeyLevel(7));

    m_Settings->Keys.Enabled = false;
    // A new record is needed because m_Player already has its key level placed. With keys disabled
    // the query leaves -1, the value for not placed, even for level 100.
    PlayerData fresh;
    EXPECT_FALSE(fresh.IsKeyLevel(100));
    EXPECT_EQ(fresh.NextKeyLevel, -1);
}

TEST_F(PlayerDataTest, CustomizationIsEquippedOnlyWhenOwned) {
    for (Customization t : {Customization::Cat, Customization::Hat, Customization::Dance}) {
        EXPECT_TRUE(m_Player->IsCustomizationUnlocked(t, 0));
        EXPECT_FALSE(m_Player->IsCustomizationUnlocked(t, 1));
    }
    EXPECT_FALSE(m_Player->TryEquipCustomization(Customization::Hat, 4));
    // The customization type is the array index, so Hat is entry 1. A refused equip must leave the
    // equipped item 0 in place.
    EXPECT_EQ(m_Player->EquippedCustomization[1], 0);
    EXPECT_TRUE(m_Player->UnlockCustomization(Customization::Hat, 4));
    EXPECT_FALSE(m_Player->UnlockCustomization(Customization::Hat, 4));
    EXPECT_EQ(m_Player->UnlockedCustomization[1], (std::vector<int>{0, 4}));
    EXPECT_TRUE(m_Player->TryEquipCustomization(Customization::Hat, 4));
    EXPECT_EQ(m_Player->EquippedCustomization, (std::array<int, 3>{0, 4, 0}));

    // The per-type arrays have three entries, so 7 has to be refused before it is used as an
    // index. Equipping is tried with item 0, which the valid types own from the start.
    const auto bad = static_cast<Customization>(7);
    EXPECT_FALSE(m_Player->UnlockCustomization(bad, 1));
    EXPECT_FALSE(m_Player->TryEquipCustomization(bad, 0));
}

TEST_F(PlayerDataTest, PageItemsAreNumberedAcrossTheTab) {
    CustomizationDatabase database;
    database.Init();
    // An item's number is the sum of the counts of the earlier pages plus its position on its own
    // page. Page 2 position 0 is therefore 6 + 4 + 0 = 10, and page 1 position 1 is 6 + 1 = 7;
    // neither is the unlocked 11.
    for (auto [page, count] : {std::pair{0, 6}, std::pair{1, 4}, std::pair{2, 5}}) {
        TabSettingsData data;
        data.tab = 1;
        data.page = page;
        data.count = count;
        database.CustomizationsDTO.push_back(data);
    }
    m_Player->UnlockCustomization(Customization::Hat, 11);
    EXPECT_TRUE(m_Player->IsCustomizationUnlocked(1, 2, 1)); // 6 + 4 + 1
    EXPECT_FALSE(m_Player->IsCustomizationUnlocked(1, 2, 0));
    EXPECT_FALSE(m_Player->IsCustomizationUnlocked(1, 1, 1));
    EXPECT_FALSE(m_Player->IsCustomizationUnlocked(1, 5, 0)); // pages 3 and 4 do not exist
    EXPECT_FALSE(m_Player->IsCustomizationUnlocked(4, 0, 0)); // no such tab
}

TEST_F(PlayerDataTest, CustomizationEventsCarryTheirArguments) {
    std::vector<bool> dances;
    std::vector<std::pair<int, std::vector<int>>> previews;
    // Declared after both vectors and so destroyed before them, which matters because the handlers
    // on the static events hold references to those vectors.
    Subscriptions subs;
    subs += PlayerData::OnCustomizationChanged.Subscribe([&](bool d) { dances.push_back(d); });
    subs += PlayerData::OnCustomizationPreview.Subscribe(
        [&](int t, const std::vector<int>& ids) { previews.emplace_back(t, ids); });
    m_Player->ShowEquippedCustomization();
    m_Player->ShowEquippedCustomization(true);
    m_Player->PreviewCustomization(Customization::Dance, {1, 0, 2});
    EXPECT_EQ(dances, (std::vector<bool>{false, true}));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].first, 2);
    EXPECT_EQ(previews[0].second, (std::vector<int>{1, 0, 2}));
}

TEST_F(PlayerDataTest, ObjectivesAreFoundByIdAndSlot) {
    for (const char* id : {"A", "B", "C"})
        m_Player->Objectives.Add(id, PlayerObjective{id, 0, {0}, -1, 0});
    // Two objectives share slot 1 to test the duplicate case, while A keeps -1, the value for no
    // slot.
    m_Player->Objectives.Find("B")->ActiveSlot = 1;
    m_Player->Objectives.Find("C")->ActiveSlot = 1;
    EXPECT_EQ(m_Player->GetObjectiveBySlot(1)->ObjectiveID, "B"); // first in dictionary order
    EXPECT_EQ(m_Player->GetObjectiveBySlot(2), nullptr);
    EXPECT_EQ(m_Player->GetObjectiveById("C")->ObjectiveID, "C");
    EXPECT_EQ(m_Player->GetObjectiveById("Nope"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Objective Nope does not exist"));
}

TEST_F(PlayerDataTest, ProgressCountsOutsideCooldownAndOnlyWhereRequired) {
    // The cases that differ by one tick only work if the clock reads the same here and inside
    // NotifyObjectiveProgress.
    const int64_t now = WallClock::NowTicks();
    struct Case {
        const char* Name;
        int64_t Cooldown;
        int Slot;
        bool RequireActive;
        float Expected;
    };
    const Case cases[] = {
        {"active, no cooldown", 0, 0, true, 2.5f},
        {"cooldown ends exactly now", now, 0, true, 2.5f},
        {"cooldown one tick ahead", now + 1, 0, true, 1.5f},
        {"inactive, active required", 0, -1, true, 1.5f},
        {"inactive, not required", 0, -1, false, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Player->Objectives.Clear();
        // Starting from 1.5 shows that progress is added and does not overwrite: 1.5 + 1 = 2.5.
        // The third amount, 9, has no matching entry in the two Values and must not be written
        // past their end.
        m_Player->Objectives.Add("BeatLevels",
                                 PlayerObjective{"BeatLevels", 0, {1.5f, 0}, c.Slot, c.Cooldown});
        m_Player->NotifyObjectiveProgress("BeatLevels", c.RequireActive,
                                          {1, 4, 9}); // longer than Values: ignored
        EXPECT_EQ(m_Player->Objectives.Find("BeatLevels")->Values[0], c.Expected);
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "BeatLevels (2)"));

    // The loop has already logged progress, so the log is emptied before counting. The final false
    // argument keeps the next call from logging, and an unknown objective logs an error but no
    // progress line.
    m_Log->Clear();
    m_Player->NotifyObjectiveProgress("BeatLevels", false, {1}, false);
    m_Player->NotifyObjectiveProgress("Missing", false, {1});
    EXPECT_EQ(m_Log->Count(LogLevel::Info), 0);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Objective Missing does not exist"));
}

TEST_F(PlayerDataTest, StoreReviewIsRequestedFromTheRateUsLevel) {
    m_Settings->RateGameSettings.m_RateUsLevel = 5;
    std::vector<StoreReviewRequest::Callback> requests;
    // The handler keeps the callbacks instead of running them, so the test chooses when each
    // review finishes and whether it succeeded.
    StoreReviewRequest::SetHandler(
        [&](StoreReviewRequest::Callback done) { requests.push_back(std::move(done)); });

    GameInstance::SetLevel(3);
    m_Player->RequestStoreReview();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Store Review: Entering Level 3 out of level 5"));
    EXPECT_TRUE(requests.empty());

    GameInstance::SetLevel(5);
    m_Player->RequestStoreReview();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Store Review: Requesting Store Review."));
    ASSERT_EQ(requests.size(), 1u);

    // A failed review marks this run as rated but is not saved, so a later run asks again.
    requests[0](false);
    EXPECT_TRUE(m_Player->RatedGame);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "RequestStoreReview call failed."));
    EXPECT_TRUE(SaveBytes().empty());
    // RatedGame is already set in memory, so no second request goes out.
    m_Player->RequestStoreReview();
    EXPECT_EQ(requests.size(), 1u);

    // Stands in for a later run, which would load a record without the unsaved flag.
    m_Player->RatedGame = false;
    m_Player->RequestStoreReview();
    ASSERT_EQ(requests.size(), 2u);
    requests[1](true);
    // Nothing had been saved before this success, so decoding the bytes proves that the callback
    // itself wrote the record with the flag set.
    auto saved = PlayerDataCodec::Decode(AsBytes(SaveBytes()));
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_TRUE(saved.Value().RatedGame);
}

TEST_F(PlayerDataTest, NewRecordStartsDailyRewardsPerSettings) {
    EXPECT_EQ(PlayerData::CreateNew()->DailyRewardsCollected, 0);
    // With day 0 switched off, a new record counts that day as already collected and starts at 1.
    // The setting is read when the record is created.
    m_Settings->DailyRewards.Day0 = false;
    EXPECT_EQ(PlayerData::CreateNew()->DailyRewardsCollected, 1);
}

TEST_F(PlayerDataTest, CheatsAreANameSet) {
    // The set is static and could hold names from earlier code, so it is emptied first.
    ActiveCheats::Clear();
    EXPECT_FALSE(ActiveCheats::IsEnabled("coins"));
    ActiveCheats::Enable("coins", true);
    ActiveCheats::Enable("coins", true);
    EXPECT_TRUE(ActiveCheats::IsEnabled("coins"));
    EXPECT_EQ(ActiveCheats::Set().size(), 1u);
    // One disable is enough even after two enables, because a name is either present or absent and
    // is not counted.
    ActiveCheats::Enable("coins", false);
    EXPECT_FALSE(ActiveCheats::IsEnabled("coins"));
}

TEST_F(PlayerDataTest, CoinLabelFollowsCurrency) {
    GameObject* go = GameObject::Create("Coins");
    auto* label = GameObject::Create("Label", &go->GetTransform())->AddComponent<Text>();
    auto* coins = go->AddComponent<PlayerCoins>();
    coins->CoinLabel = label;
    m_Player->Currency = 1234;
    // The label is brought up to date by the component during a step, not by the assignment to
    // Currency.
    Step();
    EXPECT_EQ(PlayerCoins::Instance(), coins);
    EXPECT_EQ(label->GetText(), "1234");

    PlayerData::SetInstance(nullptr); // no record: the label keeps its text
    Step();
    EXPECT_EQ(label->GetText(), "1234");

    Destroy(go);
    // Destroying the object must also clear the static instance, or later callers would be handed
    // a pointer to a dead component.
    Step();
    EXPECT_EQ(PlayerCoins::Instance(), nullptr);
}

} // namespace
} // namespace pz::test
