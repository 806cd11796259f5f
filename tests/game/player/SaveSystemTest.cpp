/*
 * Checks what loading and saving do with every kind of file the game may find at the save path. A
 * missing file or one of another version leads to a new record that is written at once; a damaged
 * one is copied aside and replaced only at the next save; one that cannot be opened turns saving
 * off for the run. Further tests feed cut, flipped and patched bytes straight to the decoder,
 * which must refuse them with an error or yield a record that encodes stably. The rest cover a
 * failed write and the JSON dump.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/player/SaveDump.h"
#include "tests/game/player/PlayerFixture.h"

namespace pz::test {
namespace {

// The tests tell two outcomes apart by these log lines: Critical for a file that does not decode,
// Cleared for one that decodes but carries another version. They must match the logged text
// exactly.
constexpr const char* Critical = "Critical error deserializing save. Creating new save file.";
constexpr const char* Cleared = "Invalid save version. Clearing savegame.";

class SaveSystemTest : public PlayerFixture {
protected:
    // Loads and checks that the game goes on with a record at the player's level.
    void LoadAndExpectRecord() {
        SaveSystem::Load();
        ASSERT_NE(PlayerData::Instance(), nullptr);
        // The level is held in two places, and Load has to bring the one in GameInstance in line
        // with the record.
        EXPECT_EQ(GameInstance::Level(), PlayerData::Instance()->Level);
    }
    static bool IsNewRecord(const PlayerData& p) { return p == *PlayerData::CreateNew(); }
};

TEST_F(SaveSystemTest, FirstLaunchCreatesAndSavesANewRecord) {
    LoadAndExpectRecord();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Created new save file."));
    EXPECT_TRUE(IsNewRecord(*PlayerData::Instance()));
    // The test never calls Save, so a record found on disk here was written by Load itself.
    auto saved = PlayerDataCodec::Decode(AsBytes(SaveBytes()));
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_EQ(saved.Value(), *PlayerData::Instance());
}

TEST_F(SaveSystemTest, SavedRecordLoadsBackWhole) {
    PlayerData::SetInstance(std::make_unique<PlayerData>(FullRecord()));
    ASSERT_TRUE(SaveSystem::Save());
    // Without this the record still in memory could pass for a loaded one.
    PlayerData::SetInstance(nullptr);
    LoadAndExpectRecord();
    EXPECT_EQ(*PlayerData::Instance(), FullRecord());
    EXPECT_EQ(GameInstance::Level(), 42);
    EXPECT_FALSE(m_Log->Contains(LogLevel::Error, Critical));
}

TEST_F(SaveSystemTest, OptionToggledOffStaysOffAfterRestart) {
    SaveSystem::Load();
    PlayerData::Instance()->SetOption(PlayerData::Option::Music, false);
    SaveSystem::Save();
    PlayerData::SetInstance(nullptr);
    SaveSystem::Load();
    EXPECT_FALSE(PlayerData::Instance()->GetOption(PlayerData::Option::Music));
    // A second option shows that only the one toggled was changed and that the others did not come
    // back as off.
    EXPECT_TRUE(PlayerData::Instance()->GetOption(PlayerData::Option::Sounds));
}

TEST_F(SaveSystemTest, OtherVersionIsReplacedAndSaved) {
    // A lower version, none at all, and the right one with a space after it: the comparison is
    // exact, with no trimming and no ordering.
    for (const char* version : {"1.3.9.00", "", "1.4.0.00 "}) {
        SCOPED_TRACE(version);
        m_Log->Clear();
        PlayerData old = FullRecord();
        old.Version = version;
        WriteSave(AsString(PlayerDataCodec::Encode(old)));
        LoadAndExpectRecord();
        EXPECT_TRUE(m_Log->Contains(LogLevel::Info, Cleared));
        EXPECT_FALSE(m_Log->Contains(LogLevel::Error, Critical));
        EXPECT_TRUE(IsNewRecord(*PlayerData::Instance()));
        // The new record is already on disk here, without a call to Save. An outdated file is
        // replaced at once and, unlike a damaged one, not first left in place.
        auto saved = PlayerDataCodec::Decode(AsBytes(SaveBytes()));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved.Value().Version, PlayerData::SaveVersion);
    }
}

// The damaged file is copied aside first, never over an earlier copy; the new record is
// written at the next save point. `save dump` reads the copy.
TEST_F(SaveSystemTest, DamagedOrForeignFileIsKeptAsideBeforeANewRecord) {
    namespace fs = std::filesystem;
    PlayerData foreignRoot = FullRecord();
    std::string foreign = AsString(PlayerDataCodec::Encode(foreignRoot));
    // The name keeps its 10 bytes, so its length prefix stays true and the file is refused for the
    // class name alone.
    foreign.replace(foreign.find("PlayerData"), 10, "PlayerDatX"); // a class no save holds
    const std::string real = AsString(PlayerDataCodec::Encode(FullRecord()));
    const std::string kept = SaveSystem::SavePath() + ".damaged-2024-03-01T120000";
    std::vector<std::string> copies;
    // Three ways to fail: bytes that are no save at all, a real save cut in half, and a whole
    // stream with a foreign class.
    for (const std::string& bytes : {std::string("not a save"), real.substr(0, real.size() / 2), foreign}) {
        m_Log->Clear();
        WriteSave(bytes);
        LoadAndExpectRecord();
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, Critical));
        EXPECT_FALSE(m_Log->Contains(LogLevel::Info, Cleared));
        EXPECT_TRUE(IsNewRecord(*PlayerData::Instance()));
        // Load leaves the damaged file in place, so it is still there in full if the game stops
        // before the next save.
        EXPECT_EQ(SaveBytes(), bytes);
        // The same second each time (the clock is held): each copy gets its own name.
        const std::string copy = copies.empty() ? kept : kept + "-" + std::to_string(copies.size() + 1);
        // The first copy has the plain name, the second ends in -2 and the third in -3, as
        // copies.size() + 1 gives for 1 and 2 earlier copies.
        EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "is kept as " + copy)) << copy;
        EXPECT_EQ(FileUtil::ReadAll(copy).value_or(""), bytes) << copy;
        copies.push_back(copy);
        // With the bytes kept aside, later saves may write over the original, so saving stays on.
        EXPECT_TRUE(SaveSystem::IsSaving());
    }
    EXPECT_EQ(FileUtil::ReadAll(kept).value_or(""), "not a save"); // never overwritten
    std::ostringstream dump;
    EXPECT_EQ(DumpSave(copies[1], dump), 1);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(dump.str().rfind("Damaged save file " + copies[1] + ": ", 0), 0u) << dump.str();
    ASSERT_TRUE(SaveSystem::Save());
    EXPECT_EQ(PlayerDataCodec::Decode(AsBytes(SaveBytes())).Value(), *PlayerData::Instance());
}

// A save that exists but cannot be opened may be whole: the run goes on with a new player,
// says so once, and never writes over it.
TEST_F(SaveSystemTest, ASaveThatCannotBeOpenedIsNeverSavedOver) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading normally blocks until something writes to it, so in that case
    // Load must also come back without hanging.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"no permission",
         [](const fs::path& p) {
             ASSERT_TRUE(FileUtil::WriteAtomic(p.string(), AsString(PlayerDataCodec::Encode(FullRecord()))));
             // The file holds a complete record, the very case in which writing a new one over it
             // would lose real progress.
             fs::permissions(p, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = SaveSystem::SavePath();
        fs::remove_all(path);
        c.make(path);
        if (std::string(c.name) == "no permission" && ::access(path.c_str(), R_OK) == 0)
            continue; // run as root: a permission does not stop it
        m_Log->Clear();
        LoadAndExpectRecord();
        EXPECT_TRUE(IsNewRecord(*PlayerData::Instance()));
        EXPECT_FALSE(SaveSystem::IsSaving());
        // Counts error lines that contain "save" in lower case. The message for the player is
        // among them through its word "saved", which is why the total is 2 and not 1.
        const auto saveLines = [this] {
            return std::count_if(m_Log->Lines().begin(), m_Log->Lines().end(), [](const auto& l) {
                return l.first == LogLevel::Error && l.second.find("save") != std::string::npos;
            });
        };
        EXPECT_EQ(saveLines(), 2) << "the reason, and the line for the player";
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Your progress will not be saved this run"));
        // The record now differs from the one Load made, so the refusal below does not come from
        // having nothing new to write.
        PlayerData::Instance()->Currency = 77;
        EXPECT_FALSE(SaveSystem::Save());
        EXPECT_FALSE(SaveSystem::Save());
        EXPECT_EQ(saveLines(), 2) << "said once, not at every save point";
        EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
        // Asks about the directory entry itself and does not open it, so it works for the FIFO and
        // the locked file too.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "the file is left as it was";
        // An empty regular file would mean that a write had begun by cutting the old save to
        // nothing.
        EXPECT_FALSE(fs::is_regular_file(path) && fs::file_size(path) == 0);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path);
    }
}

TEST_F(SaveSystemTest, EveryTruncationOfARealSaveIsRejected) {
    const std::string real = AsString(PlayerDataCodec::Encode(FullRecord()));
    // Runs from the empty file up to one byte short of the whole; the full length is left out
    // because it must be accepted.
    for (size_t n = 0; n < real.size(); ++n)
        ASSERT_FALSE(PlayerDataCodec::Decode(AsBytes(real.substr(0, n)))) << "accepted a cut at " << n;
}

// Random damage never crashes; whatever still decodes is a record that saves and loads again.
TEST_F(SaveSystemTest, RandomByteFlipsNeverCrash) {
    const std::string real = AsString(PlayerDataCodec::Encode(FullRecord()));
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    Random::InitState(20240301);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = real;
        // The draws below rely on Range leaving out its upper bound: the index stays under the
        // size and the shift runs from 0 to 7. By the same rule there are 1 to 4 flips here.
        const int flips = Random::Range(1, 5);
        for (int i = 0; i < flips; ++i) {
            const auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(damaged.size())));
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << Random::Range(0, 8)));
        }
        auto decoded = PlayerDataCodec::Decode(AsBytes(damaged));
        if (!decoded) {
            ++rejected;
            continue;
        }
        // Compared as bytes: a flipped float may be a NaN, equal to itself only bit for bit.
        const auto encoded = PlayerDataCodec::Encode(decoded.Value());
        // The comparison is with the first encoding, not with the damaged bytes. What has to hold
        // is that a record the decoder accepts comes back unchanged from a further round of
        // encoding and decoding.
        auto again = PlayerDataCodec::Decode(encoded);
        ASSERT_TRUE(again) << again.Error();
        EXPECT_EQ(PlayerDataCodec::Encode(again.Value()), encoded);
    }
    // A decoder that let nearly everything through would still pass the checks above, so more than
    // a third of the 3000 rounds must end in a refusal.
    EXPECT_GT(rejected, 1000);
}

TEST_F(SaveSystemTest, AbsurdLengthsAreRejected) {
    const std::string real = AsString(PlayerDataCodec::Encode(FullRecord()));
    // Little-endian for 2147483647, the largest signed 32-bit length, far beyond the bytes that
    // follow.
    const std::string huge = "\xff\xff\xff\x7f";
    struct Patch {
        const char* Name;
        std::string Find;    // bytes located in the real save
        std::string Replace; // what they become
    };
    // A string's length is stored seven bits to a byte, low bits first, so the five bytes ff ff ff
    // ff 07 give 28 set bits and three more above them: 2147483647 again. The other patches
    // overwrite plain four-byte counts.
    const Patch patches[] = {
        {"string length", std::string("\x08") + "1.4.0.00", std::string("\xff\xff\xff\xff\x07") + "1.4.0.00"},
        {"member count", std::string("\x0a") + "PlayerData" + std::string("\x17\0\0\0", 4),
         std::string("\x0a") + "PlayerData" + huge},
        {"primitive array length", std::string("\x03\0\0\0\x01", 5), huge + "\x01"}, // Options: 3 Booleans
        {"object array length", std::string("\x01\0\0\0\x03\0\0\0\x03", 9),
         std::string("\x01\0\0\0", 4) + huge + "\x03"},
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.Name);
        std::string bad = real;
        const size_t at = bad.find(p.Find);
        // The patterns are tied to the encoding of FullRecord. If a change there moves or alters
        // them, the test stops here and does not pass without having damaged anything.
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, p.Find.size(), p.Replace);
        auto decoded = PlayerDataCodec::Decode(AsBytes(bad));
        ASSERT_FALSE(decoded);
        EXPECT_FALSE(decoded.Error().empty());
    }
}

TEST_F(SaveSystemTest, ShapeErrorsAreRejected) {
    struct Case {
        const char* Name;
        void (*Damage)(std::string&);
    };
    // Renames keep the byte length, so only the record's shape changes.
    const Case cases[] = {
        {"missing member", [](std::string& s) { s.replace(s.find("Currency"), 8, "Currenc_"); }},
        {"member of another type",
         [](std::string& s) {
             // Primitive types of UnlockedObjectiveFeature .. UnlockedCustomizationFeature; Level
             // (Int32) becomes Single, which keeps the stream readable but mistyped.
             const size_t at = s.find("\x01\x08\x08\x08\x08\x0b\x08\x01\x08\x01");
             ASSERT_NE(at, std::string::npos);
             // Counting from 0, the pattern's entry 5 is ProgressFill, already 0x0b, and entry 6
             // is Level. Both types take four bytes, so everything behind the changed member is
             // still read at the right place.
             s[at + 6] = 0x0b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string bad = AsString(PlayerDataCodec::Encode(FullRecord()));
        c.Damage(bad);
        EXPECT_FALSE(PlayerDataCodec::Decode(AsBytes(bad)));
    }
    PlayerData twoOptions = FullRecord();
    std::string bytes = AsString(PlayerDataCodec::Encode(twoOptions));
    // Options array: length 3 -> 2, dropping its last Boolean.
    const size_t at = bytes.find(std::string("\x03\0\0\0\x01\0\x01\0", 8));
    ASSERT_NE(at, std::string::npos);
    // The old 8 bytes are a four-byte length, a type byte and the values 0, 1, 0. The new 7 have
    // length 2 and the values 0, 1. Length and content agree, so the stream reads well to its end
    // and the refusal comes from the check on Options itself.
    bytes.replace(at, 8, std::string("\x02\0\0\0\x01\0\x01", 7));
    auto decoded = PlayerDataCodec::Decode(AsBytes(bytes));
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.Error().find("Options must hold 3"), std::string::npos) << decoded.Error();
}

TEST_F(SaveSystemTest, FailedWriteIsReportedAndTheGameGoesOn) {
    PlayerData::SetInstance(PlayerData::CreateNew());
    // The text need not be a real save, as nothing decodes it; it only has to be recognisable
    // after the failed write.
    WriteSave("previous");
    // A data folder path that runs through a regular file cannot be written to.
    Application::SetPersistentDataPath((m_Dir / "player.dat" / "sub").string());
    EXPECT_FALSE(SaveSystem::Save());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "SaveSystem.Save: could not write"));
    // SaveBytes asks SaveSystem for the path, so the folder has to be put back before the old file
    // can be read.
    Application::SetPersistentDataPath(m_Dir.string());
    EXPECT_EQ(SaveBytes(), "previous");
}

TEST_F(SaveSystemTest, DumpPrintsTheRecordAsJson) {
    PlayerData::SetInstance(std::make_unique<PlayerData>(FullRecord()));
    SaveSystem::Save();
    std::ostringstream out;
    EXPECT_EQ(DumpSave(SaveSystem::SavePath(), out), 0);
    // The parser throws on malformed text, so this line also proves that the dump is valid JSON.
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["Currency"], 123456);
    EXPECT_EQ(j["ProgressFill"].get<double>(), 0.1); // the float's short form, not 0.10000000149
    EXPECT_EQ(j["Objectives"]["Objective2"]["Values"], nlohmann::json::parse("[2.5, 2.5]"));
    // The record holds -0.0 here, which compares equal to 0.0; the check covers the key's spelling
    // after parsing, not the sign.
    EXPECT_EQ(j["Values"]["Ünïcödé ✓"], 0.0);
    EXPECT_TRUE(j["LastObjectiveID"].is_null());
    EXPECT_EQ(j["ChestProgress"]["unlocked"], nlohmann::json::parse("[4, 0, 8]"));
    EXPECT_EQ(j["UnlockedCustomization"][0].size(), 5u);

    // The explicit length of 9 keeps the leading zero byte, at which a plain literal would end and
    // leave an empty file.
    WriteSave(std::string("\x00\x01garbage", 9));
    std::ostringstream bad;
    EXPECT_EQ(DumpSave(SaveSystem::SavePath(), bad), 1);
    EXPECT_NE(bad.str().find("Damaged save file"), std::string::npos);
    std::ostringstream missing;
    // A missing file and a damaged one both return 1; only the printed text tells them apart.
    EXPECT_EQ(DumpSave((m_Dir / "absent.dat").string(), missing), 1);
    EXPECT_NE(missing.str().find("Cannot read save file"), std::string::npos);
}

} // namespace
} // namespace pz::test
