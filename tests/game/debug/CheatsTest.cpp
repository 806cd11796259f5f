/*
 * Runs the cheats against a temporary player record and checks what each one changes, marks and
 * logs. The fixture opens an event log in the test's folder and starts with no record loaded.
 * Loaded() then installs a new record and tells the flow that loading is done, which the cheats
 * wait for. A cheat that applies shows up in the record, in ActiveCheats and as a "cheat" line in
 * the log, while a refused one returns false and leaves all three alone. The last test compares
 * the panel's level numbers with the shipped content.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/data/LevelSettings.h"
#include "game/data/Settings.h"
#include "game/debug/CheatPanel.h"
#include "game/debug/Cheats.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/ActiveCheats.h"
#include "game/runtime/MainThreadRunner.h"
#include "tests/game/player/PlayerFixture.h"

namespace pz {
namespace {

class CheatsTest : public test::PlayerFixture {
protected:
    // ActiveCheats and Gameflow hold static state, so both are cleared here and again in TearDown.
    // A mark left by another test would otherwise satisfy the IsEnabled checks or break the check
    // for an empty set.
    void SetUp() override {
        PlayerFixture::SetUp();
        Gameflow::ResetForTests();
        ActiveCheats::Clear();
        m_Events = (m_Dir / "events.jsonl").string();
        ASSERT_TRUE(EventLog::Open(m_Events));
    }
    void TearDown() override {
        EventLog::Close();
        ActiveCheats::Clear();
        Gameflow::ResetForTests();
        PlayerFixture::TearDown();
    }
    // The "cheat" lines written so far, without the frame and time fields.
    std::vector<nlohmann::json> CheatLines() {
        // The log is closed before it is read, so call this after the last cheat of a test.
        // TearDown closes it a second time.
        EventLog::Close();
        std::vector<nlohmann::json> lines;
        const std::string text = FileUtil::ReadAll(m_Events).value_or("");
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t end = text.find('\n', pos);
            // On a last line without a newline, end is npos and the count is huge, but substr
            // stops at the end of the text.
            nlohmann::json line = nlohmann::json::parse(text.substr(pos, end - pos));
            if (line["type"] == "cheat") {
                // The clock fields differ from run to run and the type is already known, so
                // dropping them lets a test compare whole lines for equality.
                for (const char* clock : {"frame", "time", "real", "type"})
                    line.erase(clock);
                lines.push_back(line);
            }
            pos = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    void Loaded() {
        PlayerData::SetInstance(PlayerData::CreateNew());
        Gameflow::OnLoadingDone();
    }

    std::string m_Events;
};

TEST_F(CheatsTest, EveryCheatUsedIsMarkedInTheEventLogAndItsEffectSaved) {
    Loaded();
    ASSERT_TRUE(Cheats::AddCoins(100));
    ASSERT_TRUE(Cheats::AddKeys(2));
    EXPECT_EQ(PlayerData::Instance()->Currency, 100);
    EXPECT_EQ(PlayerData::Instance()->Keys, 2);
    EXPECT_TRUE(ActiveCheats::IsEnabled("AddCoins"));
    EXPECT_TRUE(ActiveCheats::IsEnabled("AddKeys"));

    // Dropping the record in memory means the amounts checked next can only come from the save
    // that the cheats wrote.
    PlayerData::SetInstance(nullptr);
    SaveSystem::Load();
    ASSERT_NE(PlayerData::Instance(), nullptr);
    EXPECT_EQ(PlayerData::Instance()->Currency, 100) << "the coins were saved";
    EXPECT_EQ(PlayerData::Instance()->Keys, 2);

    const std::vector<nlohmann::json> lines = CheatLines();
    ASSERT_EQ(lines.size(), 2u);
    // The whole object is compared, so an extra field would fail too. "amount" is what was added
    // and "coins" the balance afterwards, equal here because the record started at 0.
    EXPECT_EQ(lines[0], nlohmann::json({{"cheat", "AddCoins"}, {"amount", 100}, {"coins", 100}}));
    EXPECT_EQ(lines[1], nlohmann::json({{"cheat", "AddKeys"}, {"amount", 2}, {"keys", 2}}));
}

TEST_F(CheatsTest, ACheatThatCannotApplyChangesNothingAndIsNotLogged) {
    EXPECT_FALSE(Cheats::AddCoins(100)) << "before the game has loaded";
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "Cheats: AddCoins must wait until the game has loaded"));
    EXPECT_FALSE(Cheats::JumpToLevel(3));
    EXPECT_FALSE(Cheats::ResetSave());

    // From here on loading is no longer the reason for a refusal: each call fails on its own
    // argument or on the lack of a level in play.
    Loaded();
    EXPECT_FALSE(Cheats::AddCoins(0));
    EXPECT_FALSE(Cheats::AddKeys(-1));
    EXPECT_FALSE(Cheats::JumpToLevel(-1));
    EXPECT_TRUE(
        m_Log->Contains(LogLevel::Warning, "Cheats: JumpToLevel needs a level from 0 to 999999999, not -1"));
    EXPECT_FALSE(Cheats::JumpToLevel(2147483647)) << "past the counters' bound";
    EXPECT_FALSE(Cheats::WinLevel()) << "no level in play";
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "Cheats: WinLevel needs a level in play"));
    EXPECT_EQ(PlayerData::Instance()->Currency, 0);
    EXPECT_TRUE(ActiveCheats::Set().empty());
    EXPECT_TRUE(CheatLines().empty());
}

} // namespace
} // namespace pz

namespace pz {
namespace {

// The cheat panel names the level as the player sees it: the shipped levels' labels count from
// 1, and a level jumped to from the panel's field is the one that label names.
TEST_F(CheatsTest, ThePanelCountsLevelsAsThePlayerDoes) {
    Application::SetStreamingAssetsPath(PAWZOLLA_SOURCE_DIR "/content");
    Settings::SetFileProvider(nullptr);
    MainThreadRunner::ResetForTests();
    GameObject::Create("Runner")->AddComponent<MainThreadRunner>();
    GameInstance::ResetForTests();
    Loaded();
    PlayerData::Instance()->Currency = 120;
    PlayerData::Instance()->Keys = 1;
    for (const int raw : {0, 3, 39}) {
        SCOPED_TRACE(raw);
        GameInstance::SetLevel(raw);
        const LevelSettings* level = GameInstance::CurrentLevel();
        // An ASSERT, because the lines below read through the pointer.
        ASSERT_NE(level, nullptr);
        const int shown = CheatPanel::PlayerLevelNumber(raw);
        EXPECT_EQ(level->displayString, "LEVEL " + std::to_string(shown));
        // The word "keys" stays plural even for a single key.
        EXPECT_EQ(CheatPanel::Summary(), level->displayString + ", 120 coins, 1 keys");
        // RawLevel must undo PlayerLevelNumber, or a jump from the panel would land on a different
        // level than the one typed.
        EXPECT_EQ(CheatPanel::RawLevel(shown), raw);
    }
    GameInstance::ResetForTests();
    MainThreadRunner::ResetForTests();
}

} // namespace
} // namespace pz
