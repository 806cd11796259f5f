/*
 * Checks that the save repair turns impossible values into possible ones, counts and logs each
 * change, and touches nothing else. Most tests spoil a copy of FullRecord, run SaveRepair::Apply
 * with the limits from Limits(), and compare the whole record, the returned count and the warnings
 * with what is expected. One goes through SaveSystem::Load to show that the boot path applies the
 * repair too. The last two put control bytes and broken text into a save and check that the log
 * and the dump show them only as escapes.
 */
#include <cmath>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "game/player/Counter.h"
#include "game/player/SaveDump.h"
#include "game/player/SaveRepair.h"
#include "tests/game/player/PlayerFixture.h"

namespace pz::test {
namespace {

using Mutation = std::function<void(PlayerData&)>;

// A catalogue of 10 skins, 6 hats and 4 dances; 50 levels that do not loop.
SaveLimits Limits() {
    SaveLimits limits;
    // The order is that of the customization lists, which the warnings label Cat, Hat and Dance.
    // Ids start at 0, so with 10 cats the id 9 is the last sound one and 10 the first to be
    // dropped.
    limits.ItemCount = {10, 6, 4};
    // Levels count from 0 too: 50 levels make 49 the highest, and a record at level 50 is set back
    // to 49.
    limits.LevelCount = 50;
    limits.LevelsLoop = false;
    return limits;
}

class SaveRepairTest : public PlayerFixture {};

// Each case spoils one value of a sound record: the repair names it in one warning and leaves
// the record equal to the sound one with that value put right; nothing else changes.
TEST_F(SaveRepairTest, EachImpossibleValueIsSetToTheNearestSoundOne) {
    struct Case {
        const char* Name;
        Mutation Spoil;
        Mutation Expect; // applied to the sound record: what the repair must leave
        const char* Line;
    };
    // A row must lead to exactly one repair, since the loop below expects a count of 1 and one
    // warning. A value whose repair would make a second value unsound, such as removing an owned
    // item that is also equipped, does not fit in this table.
    const Case cases[] = {
        {"equipped id past the catalogue", [](PlayerData& p) { p.EquippedCustomization[1] = 32768; },
         [](PlayerData& p) { p.EquippedCustomization[1] = 0; },
         "EquippedCustomization[Hat] 32768 is not an owned item"},
        {"equipped item not owned", [](PlayerData& p) { p.EquippedCustomization[0] = 8; },
         [](PlayerData& p) { p.EquippedCustomization[0] = 0; },
         "EquippedCustomization[Cat] 8 is not an owned item"},
        {"negative equipped id", [](PlayerData& p) { p.EquippedCustomization[2] = -1; },
         [](PlayerData& p) { p.EquippedCustomization[2] = 0; }, "EquippedCustomization[Dance] -1"},
        {"owned item the catalogue does not have",
         [](PlayerData& p) { p.UnlockedCustomization[0].push_back(10); }, [](PlayerData&) {},
         "UnlockedCustomization[Cat] drops [10]"},
        {"owned item twice and a negative one",
         [](PlayerData& p) {
             // The 0 and the first 1 stay; the second 1 and the -4 go. Both are reported in one
             // warning, in list order, and what remains equals the sound list {0, 1}, so the
             // expected record needs no change.
             p.UnlockedCustomization[1] = {0, 1, 1, -4};
         },
         [](PlayerData&) {}, "UnlockedCustomization[Hat] drops [1,-4]"},
        {"item 0 missing", [](PlayerData& p) { p.UnlockedCustomization[2] = {2}; },
         [](PlayerData& p) {
             // The missing 0 goes in front of what was there. The sound record has {2, 0}, so the
             // order differs from it and has to be spelled out. The equipped dance 2 is still
             // owned and causes no second repair.
             p.UnlockedCustomization[2] = {0, 2};
         },
         "UnlockedCustomization[Dance] lacks item 0"},
        {"negative coins", [](PlayerData& p) { p.Currency = -5; }, [](PlayerData& p) { p.Currency = 0; },
         "Currency -5 is below 0; set to 0"},
        {"negative keys", [](PlayerData& p) { p.Keys = -2147483647 - 1; }, [](PlayerData& p) { p.Keys = 0; },
         "Keys -2147483648 is below 0"},
        {"negative level", [](PlayerData& p) { p.Level = -3; }, [](PlayerData& p) { p.Level = 0; },
         "Level -3 is below 0"},
        {"level past the progression", [](PlayerData& p) { p.Level = 50; },
         [](PlayerData& p) { p.Level = 49; }, "Level 50 is past the last level"},
        {"key level before the unset mark", [](PlayerData& p) { p.NextKeyLevel = -9; },
         [](PlayerData& p) { p.NextKeyLevel = -1; }, "NextKeyLevel -9 is below -1"},
        {"gift bar overfull", [](PlayerData& p) { p.ProgressFill = 7.5f; },
         [](PlayerData& p) { p.ProgressFill = 1.0f; }, "ProgressFill 7.5 is outside 0 to 1; set to 1"},
        {"gift bar not a number", [](PlayerData& p) { p.ProgressFill = std::nanf(""); },
         [](PlayerData& p) { p.ProgressFill = 0.0f; }, "ProgressFill nan is outside 0 to 1; set to 0"},
        {"negative front-end count", [](PlayerData& p) { p.FrontEndDisplays = -1; },
         [](PlayerData& p) { p.FrontEndDisplays = 0; }, "FrontEndDisplays -1"},
        {"negative onboarding step", [](PlayerData& p) { p.OnboardingObjectiveIndex = -1; },
         [](PlayerData& p) { p.OnboardingObjectiveIndex = 0; }, "OnboardingObjectiveIndex -1"},
        {"negative daily rewards", [](PlayerData& p) { p.DailyRewardsCollected = -7; },
         [](PlayerData& p) { p.DailyRewardsCollected = 0; }, "DailyRewardsCollected -7"},
        {"negative day stamp", [](PlayerData& p) { p.LastDayStamp = -1; },
         [](PlayerData& p) { p.LastDayStamp = 0; }, "LastDayStamp -1"},
        {"negative video count", [](PlayerData& p) { p.RewardVideoCount = -1; },
         [](PlayerData& p) { p.RewardVideoCount = 0; }, "RewardVideoCount -1"},
        {"negative gifts claimed", [](PlayerData& p) { p.RewardVideoGiftClaimed = -1; },
         [](PlayerData& p) { p.RewardVideoGiftClaimed = 0; }, "RewardVideoGiftClaimed -1"},
        {"negative objective completions",
         [](PlayerData& p) { p.Objectives.Find("Objective1")->CompletionCount = -2; },
         [](PlayerData& p) { p.Objectives.Find("Objective1")->CompletionCount = 0; },
         "Objectives[Objective1].CompletionCount -2"},
        {"negative cooldown", [](PlayerData& p) { p.Objectives.Find("BeatLevels")->CooldownExpiry = -1; },
         [](PlayerData& p) { p.Objectives.Find("BeatLevels")->CooldownExpiry = 0; },
         "Objectives[BeatLevels].CooldownExpiry -1"},
        // From above: no counter passes the bound its additions saturate at, so a sum the game
        // forms from one (a level and its key countdown) stays inside an int.
        {"coins past the bound", [](PlayerData& p) { p.Currency = 2147483600; },
         [](PlayerData& p) { p.Currency = Counter::Max; },
         "Currency 2147483600 is above 999999999; set to 999999999"},
        {"keys at the int limit", [](PlayerData& p) { p.Keys = 2147483647; },
         [](PlayerData& p) { p.Keys = Counter::Max; }, "Keys 2147483647 is above 999999999"},
        {"level at the int limit", [](PlayerData& p) { p.Level = 2147483647; },
         [](PlayerData& p) { p.Level = 49; }, "Level 2147483647 is past the last level"},
        {"key level at the int limit", [](PlayerData& p) { p.NextKeyLevel = 2147483647; },
         [](PlayerData& p) { p.NextKeyLevel = Counter::Max; }, "NextKeyLevel 2147483647 is above"},
        {"front-end count at the int limit", [](PlayerData& p) { p.FrontEndDisplays = 2147483647; },
         [](PlayerData& p) { p.FrontEndDisplays = Counter::Max; }, "FrontEndDisplays 2147483647 is above"},
        {"onboarding step past the bound", [](PlayerData& p) { p.OnboardingObjectiveIndex = 1000000000; },
         [](PlayerData& p) { p.OnboardingObjectiveIndex = Counter::Max; },
         "OnboardingObjectiveIndex 1000000000"},
        {"daily rewards at the int limit", [](PlayerData& p) { p.DailyRewardsCollected = 2147483647; },
         [](PlayerData& p) { p.DailyRewardsCollected = Counter::Max; }, "DailyRewardsCollected 2147483647"},
        {"video count at the int limit", [](PlayerData& p) { p.RewardVideoCount = 2147483647; },
         [](PlayerData& p) { p.RewardVideoCount = Counter::Max; }, "RewardVideoCount 2147483647"},
        {"gifts claimed at the int limit", [](PlayerData& p) { p.RewardVideoGiftClaimed = 2147483647; },
         [](PlayerData& p) { p.RewardVideoGiftClaimed = Counter::Max; }, "RewardVideoGiftClaimed 2147483647"},
        {"objective completions at the int limit",
         [](PlayerData& p) { p.Objectives.Find("Objective1")->CompletionCount = 2147483647; },
         [](PlayerData& p) { p.Objectives.Find("Objective1")->CompletionCount = Counter::Max; },
         "Objectives[Objective1].CompletionCount 2147483647 is above"},
        {"chest opened twice",
         [](PlayerData& p) {
             // The second 4 and the -1 are dropped, while the first 4, the 0 and the 8 keep their
             // order. The result is the sound record's {4, 0, 8} again.
             p.ChestProgress->unlocked = {4, 0, 4, -1, 8};
         },
         [](PlayerData&) {}, "ChestProgress.unlocked drops [4,-1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The log is shared by all rows, so without clearing it the warnings of earlier rows would
        // add to this row's count.
        m_Log->Clear();
        PlayerData record = FullRecord();
        c.Spoil(record);
        PlayerData expected = FullRecord();
        c.Expect(expected);
        EXPECT_EQ(SaveRepair::Apply(record, Limits()), 1);
        // Comparing whole records is what shows that no other field moved. It also works for the
        // row that spoils the gift bar with a NaN, which never equals itself, because the repair
        // has replaced it by 0 before this point.
        EXPECT_EQ(record, expected);
        EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1);
        // The row's text only has to be part of the warning, so several rows give just its start.
        EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, c.Line));
    }
}

// A looping progression has no last level: the counter's own bound holds the level.
TEST_F(SaveRepairTest, ALoopingProgressionBoundsTheLevelByTheCounterLimit) {
    SaveLimits looping = Limits();
    looping.LevelsLoop = true;
    // The largest int and the first value above the bound, 1000000000, must both come down to
    // 999999999. The second one catches a comparison that is off by one.
    for (const int level : {2147483647, Counter::Max + 1}) {
        PlayerData record = FullRecord();
        record.Level = level;
        EXPECT_EQ(SaveRepair::Apply(record, looping), 1) << level;
        EXPECT_EQ(record.Level, Counter::Max) << level;
    }
    PlayerData record = FullRecord();
    record.Level = Counter::Max;
    EXPECT_EQ(SaveRepair::Apply(record, looping), 0) << "the bound itself is a sound value";
}

TEST_F(SaveRepairTest, SoundRecordsAndUnknownBoundsAreLeftAlone) {
    // The list holds copies of both records, so the new one outlives the pointer that CreateNew
    // returned for it.
    for (const PlayerData& sound : {FullRecord(), *PlayerData::CreateNew()}) {
        PlayerData record = sound;
        EXPECT_EQ(SaveRepair::Apply(record, Limits()), 0);
        EXPECT_EQ(record, sound);
    }
    // Without a catalogue or a progression only what no content allows is put right.
    PlayerData record = FullRecord();
    // The skin 5000 is added to the owned list as well as worn. Worn alone it would break the rule
    // that an equipped item must be owned, which holds even without a catalogue.
    record.UnlockedCustomization[0].push_back(5000);
    record.EquippedCustomization[0] = 5000;
    record.Level = 100000;
    const PlayerData kept = record;
    // Default limits stand for unknown content: neither the item id 5000 nor the level 100000 can
    // be judged against them, so the count is 0.
    EXPECT_EQ(SaveRepair::Apply(record, SaveLimits{}), 0);
    EXPECT_EQ(record, kept);
    // A progression that loops plays any level number.
    SaveLimits looping = Limits();
    looping.LevelsLoop = true;
    // The record still carries all three odd values, since the call before changed nothing.
    // Dropping 5000 from the owned list is one repair and taking it off is the other; the level is
    // below the counter's bound and counts for none.
    EXPECT_EQ(SaveRepair::Apply(record, looping), 2); // the skin 5000, owned and worn, is still repaired
    EXPECT_EQ(record.Level, 100000);
    EXPECT_EQ(record.EquippedCustomization[0], 0);
}

TEST_F(SaveRepairTest, SeveralFaultsAreEachFixedOnce) {
    PlayerData record = FullRecord();
    // Three equipped slots, the coins and the keys make five faults. Each slot is repaired and
    // reported by itself, so the count and the number of warnings are both 5.
    record.EquippedCustomization = {32768, 32768, 32768};
    record.Currency = -1;
    record.Keys = -1;
    EXPECT_EQ(SaveRepair::Apply(record, Limits()), 5);
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 5);
    EXPECT_EQ(record.EquippedCustomization, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(record.Objectives, FullRecord().Objectives);
}

// Through the boot path: the file keeps its format, the record in play is the repaired one.
TEST_F(SaveRepairTest, LoadRepairsAWellFormedImpossibleSave) {
    PlayerData spoiled = FullRecord();
    spoiled.EquippedCustomization[1] = 32768;
    spoiled.Currency = -5;
    // The encoder writes impossible values as they are, so the file is well formed and only its
    // content is wrong. That is what leads Load to the repair and not to the branch that starts a
    // new record.
    WriteSave(AsString(PlayerDataCodec::Encode(spoiled)));
    SaveSystem::Load();
    ASSERT_NE(PlayerData::Instance(), nullptr);
    PlayerData expected = FullRecord();
    expected.EquippedCustomization[1] = 0;
    expected.Currency = 0;
    EXPECT_EQ(*PlayerData::Instance(), expected);
    // This line would mean that the file had been refused and the player's progress replaced,
    // where only two values needed repair.
    EXPECT_FALSE(m_Log->Contains(LogLevel::Error, "Critical error deserializing save."));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "EquippedCustomization[Hat] 32768"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "Currency -5"));
}

// A damaged class name reaches the log and `save dump` only as escapes.
TEST_F(SaveRepairTest, ADamagedClassNameIsShownEscaped) {
    std::string bytes = AsString(PlayerDataCodec::Encode(FullRecord()));
    // The root record's name, length-prefixed: the first class record of the stream.
    const size_t at = bytes.find("\x0APlayerData");
    ASSERT_NE(at, std::string::npos);
    // The new name has the same 10 bytes as the old one, and at + 1 skips the length byte 0x0A.
    // The prefix therefore stays true and the rest of the stream stays in step, so the name is the
    // only thing wrong. The explicit length is needed because the text contains a zero byte, at
    // which a plain literal would end.
    bytes.replace(at + 1, 10, std::string("\x1B]0;\x07\r\0\xFF\xC3(", 10));
    WriteSave(bytes);

    auto decoded = PlayerDataCodec::Decode(AsBytes(bytes));
    ASSERT_FALSE(decoded);
    // Printable characters such as ] and ( stay as they are; the others become \x and two
    // upper-case hex digits, the carriage return too, as \x0D.
    EXPECT_NE(decoded.Error().find("class '\\x1B]0;\\x07\\x0D\\x00\\xFF\\xC3(' is not accepted"),
              std::string::npos)
        << decoded.Error();

    SaveSystem::Load();
    std::ostringstream dump;
    // Load has not written over the damaged file, so the dump meets the same bytes and fails with
    // 1.
    EXPECT_EQ(DumpSave(SaveSystem::SavePath(), dump), 1);
    // The dump and every log line so far go through the same check, whichever part of the code
    // printed them.
    std::vector<std::string> shown{dump.str()};
    for (const auto& [level, line] : m_Log->Lines())
        shown.push_back(line);
    for (const std::string& text : shown)
        for (size_t i = 0; i < text.size(); ++i) {
            // Where char is signed, a byte such as 0xFF would be negative and pass the test
            // against 0x80 unnoticed.
            const auto b = static_cast<unsigned char>(text[i]);
            // A newline is allowed only as the last byte of a text. One in the middle could make a
            // damaged name look like a log line of its own.
            EXPECT_FALSE(b < 0x20 && !(b == '\n' && i + 1 == text.size())) << "control byte in: " << text;
            EXPECT_LT(b, 0x80) << "raw non-ASCII byte in: " << text;
        }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "\\x1B]0;\\x07"));
}

// `save dump` prints what the file's strings hold as escapes, never raw.
TEST_F(SaveRepairTest, DumpEscapesTheStringsOfTheFile) {
    PlayerData record = FullRecord();
    // An escape sequence, a bell, a carriage return and the three UTF-8 bytes of U+202E, which
    // reverses the direction of text on display.
    record.LastObjectiveID = "\x1B[2J\x07\r\xE2\x80\xAE";
    // A lone 0xFF is not valid UTF-8. The dump must still succeed and stay plain ASCII with such a
    // key.
    record.Values.Add("not \xFF UTF-8", 1.0f);
    PlayerData::SetInstance(std::make_unique<PlayerData>(record));
    SaveSystem::Save();
    std::ostringstream dump;
    EXPECT_EQ(DumpSave(SaveSystem::SavePath(), dump), 0);
    const std::string text = dump.str();
    for (char c : text)
        EXPECT_TRUE(c == '\n' ||
                    (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F))
            << static_cast<int>(static_cast<unsigned char>(c));
    // The dump uses JSON escapes, unlike the \x form in the error text. The three bytes of U+202E
    // come out as one escape for the character, not as three for its bytes.
    EXPECT_NE(text.find("\\u001b[2J\\u0007\\r\\u202e"), std::string::npos) << text;
}

} // namespace
} // namespace pz::test
