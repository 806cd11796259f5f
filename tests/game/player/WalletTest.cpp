#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "game/player/Counter.h"
#include "game/player/PlayerCoins.h"
#include "game/player/Wallet.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/GameProcess.h"

namespace pz::test {
namespace {

// A current record with `coins`, the event log open in the fixture's folder.
class WalletTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Events = m_Dir / "events.jsonl";
        ASSERT_TRUE(EventLog::Open(m_Events.string()));
    }
    void TearDown() override {
        EventLog::Close();
        PlayerFixture::TearDown();
    }
    static void Hold(int coins) {
        auto record = std::make_unique<PlayerData>();
        record->Currency = coins;
        PlayerData::SetInstance(std::move(record));
    }
    // The coins of the save file; none when there is no file.
    static std::optional<int> SavedCoins() {
        if (!std::filesystem::exists(SaveSystem::SavePath()))
            return std::nullopt;
        const PlayerData kept = *PlayerData::Instance();
        SaveSystem::Load();
        const int coins = PlayerData::Instance()->Currency;
        *PlayerData::Instance() = kept;
        return coins;
    }
    // The "wallet" lines, without their clock fields.
    std::vector<nlohmann::json> WalletLines() {
        EventLog::Close();
        std::vector<nlohmann::json> lines;
        for (nlohmann::json& line : ReadEventLog(m_Events))
            if (line["type"] == "wallet") {
                for (const char* clock : {"frame", "time", "real", "type"})
                    line.erase(clock);
                lines.push_back(line);
            }
        return lines;
    }

    std::filesystem::path m_Events;
};

// Every credit and spend: what it changes, what it answers, and that the file then holds the
// same total (a save that lagged behind the record is how rolling coins went missing).
TEST_F(WalletTest, CreditsAndSpendsSaturateAndAreSavedAtOnce) {
    struct Case {
        const char* name;
        int before;
        bool spend;
        int coins;
        int answer; // coins credited, or 1/0 for a spend made/refused
        int after;
    };
    const Case cases[] = {
        {"a reward", 1000, false, 300, 300, 1300},
        {"nothing", 1000, false, 0, 0, 1000},
        {"a negative credit takes nothing", 1000, false, -300, 0, 1000},
        {"up to the bound", Counter::Max - 47, false, 300, 47, Counter::Max},
        {"at the bound", Counter::Max, false, 1, 0, Counter::Max},
        {"the largest reward", 0, false, INT_MAX, Counter::Max, Counter::Max},
        {"a purchase", 1000, true, 400, 1, 600},
        {"every coin", 400, true, 400, 1, 0},
        {"one coin short", 399, true, 400, 0, 399},
        {"a negative price", 400, true, -1, 0, 400},
        {"a free item", 400, true, 0, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SaveSystem::SavePath());
        Hold(c.before);
        const int answer =
            c.spend ? static_cast<int>(Wallet::Spend(c.coins, "test")) : Wallet::Credit(c.coins, "test");
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Wallet::Coins(), c.after);
        const bool changed = c.spend ? answer == 1 : answer > 0;
        if (changed)
            EXPECT_EQ(SavedCoins(), c.after) << "saved in the same call";
        else
            EXPECT_EQ(SavedCoins(), std::nullopt) << "nothing changed, nothing written";
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "reach the limit of 999999999; 47 added"));
}

// Later leaves the write to the caller, who saves the reward with what it belongs to; the log
// names every change with its source and the total after it.
TEST_F(WalletTest, ALaterSaveWaitsForTheCallerAndEveryChangeIsLogged) {
    Hold(100);
    EXPECT_EQ(Wallet::Credit(50, "chest", Wallet::Save::Later), 50);
    EXPECT_EQ(SavedCoins(), std::nullopt);
    EXPECT_TRUE(Wallet::Spend(30, "purchase", Wallet::Save::Later));
    EXPECT_FALSE(Wallet::Spend(500, "purchase"));
    ASSERT_TRUE(SaveSystem::Save());
    EXPECT_EQ(SavedCoins(), 120);
    EXPECT_EQ(WalletLines(), (std::vector<nlohmann::json>{
                                 {{"action", "credit"}, {"source", "chest"}, {"coins", 50}, {"total", 150}},
                                 {{"action", "spend"}, {"source", "purchase"}, {"coins", 30}, {"total", 120}},
                             }));
}

TEST_F(WalletTest, WithoutARecordNothingIsPaidOrTaken) {
    EXPECT_EQ(Wallet::Credit(100, "test"), 0);
    EXPECT_FALSE(Wallet::Spend(0, "test"));
    EXPECT_FALSE(Wallet::CanAfford(0));
    EXPECT_EQ(Wallet::Coins(), 0);
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::SavePath()));
}

// What a roll holds back is the counter's business only: the total, and so the file, has the
// coins throughout, and the counter never shows less than nothing.
TEST_F(WalletTest, TheCounterShowsTheTotalLessWhatStillRolls) {
    Hold(1000);
    Wallet::Credit(300, "customization video");
    PlayerCoins::HoldBack(300);
    EXPECT_EQ(PlayerCoins::Shown(), 1000);
    EXPECT_EQ(SavedCoins(), 1300);
    EXPECT_TRUE(Wallet::Spend(1200, "purchase")); // bought while the coins still roll in
    EXPECT_EQ(PlayerCoins::Shown(), 0);
    PlayerCoins::HoldBack(-300);
    EXPECT_EQ(PlayerCoins::Shown(), 100);
    EXPECT_EQ(SavedCoins(), 100);
}

} // namespace
} // namespace pz::test
