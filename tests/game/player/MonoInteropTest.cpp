/*
 * Checks save compatibility in both directions against a small C# program that is compiled with
 * mcs and run with mono. In one direction the game saves a record, the peer dumps the fields it
 * read, and the dump must equal the text Canonical makes from the same record. In the other the
 * peer writes two saves and their dump, and the game decodes them and compares. The last step
 * sends a peer save through the normal loading path. Canonical and the peer must print the same
 * fields in the same order and format, so a change to one needs the same change in the other.
 */
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/game/player/PlayerFixture.h"

namespace pz::test {
namespace {

// The record one field a line, exactly as SaveInterop.cs prints it.
std::string Canonical(const PlayerData& p) {
    std::ostringstream s;
    auto line = [&](const std::string& k, const std::string& v) { s << k << '=' << v << '\n'; };
    // Floats are compared by bit pattern, so decimal rounding or formatting cannot hide or invent
    // a difference: 1.0f prints as 3F800000. The buffer holds eight digits and the terminator.
    auto bits = [](float f) {
        char text[9];
        std::snprintf(text, sizeof(text), "%08X", std::bit_cast<uint32_t>(f));
        return std::string(text);
    };
    auto num = [](auto v) { return std::to_string(v); };
    auto boolean = [](bool b) { return std::string(b ? "1" : "0"); };
    // The text starts as one bracket, so a length above 1 means an item is already there and a
    // comma is due. Items 0 and 4 give [0,4], and an empty list gives [].
    auto join = [](const auto& items, auto f) {
        std::string out = "[";
        for (const auto& x : items)
            out += (out.size() > 1 ? "," : "") + f(x);
        return out + "]";
    };
    line("Values.Count", num(p.Values.Size()));
    // Entries print in the order the dictionary holds them, so a save that reorders them fails the
    // comparison.
    for (const auto& [k, v] : p.Values)
        line("Values[" + k + "]", bits(v));
    line("Objectives.Count", num(p.Objectives.Size()));
    for (const auto& [key, o] : p.Objectives) {
        const std::string k = "Objectives[" + key + "].";
        line(k + "ObjectiveID", o.ObjectiveID);
        line(k + "CompletionCount", num(o.CompletionCount));
        line(k + "Values", join(o.Values, bits));
        line(k + "ActiveSlot", num(o.ActiveSlot));
        line(k + "CooldownExpiry", num(o.CooldownExpiry));
    }
    line("UnlockedObjectiveFeature", boolean(p.UnlockedObjectiveFeature));
    line("Version", p.Version);
    line("FrontEndDisplays", num(p.FrontEndDisplays));
    line("Currency", num(p.Currency));
    line("Keys", num(p.Keys));
    line("NextKeyLevel", num(p.NextKeyLevel));
    line("ProgressFill", bits(p.ProgressFill));
    line("Level", num(p.Level));
    line("Options", join(p.Options, boolean));
    line("EquippedCustomization", join(p.EquippedCustomization, num));
    line("UnlockedCustomizationFeature", boolean(p.UnlockedCustomizationFeature));
    for (size_t i = 0; i < p.UnlockedCustomization.size(); ++i)
        line("UnlockedCustomization[" + num(i) + "]", join(p.UnlockedCustomization[i], num));
    line("OnboardingObjectiveIndex", num(p.OnboardingObjectiveIndex));
    // A missing id gets its own marker, so it cannot be mistaken for an empty string.
    line("LastObjectiveID", p.LastObjectiveID.value_or("<null>"));
    line("RatedGame", boolean(p.RatedGame));
    line("Initialized", boolean(p.Initialized));
    line("ChestProgress", p.ChestProgress ? "seed " + num(p.ChestProgress->seed) + " unlocked " +
                                                join(p.ChestProgress->unlocked, num)
                                          : "<null>");
    line("DailyRewardsCollected", num(p.DailyRewardsCollected));
    line("LastDayStamp", num(p.LastDayStamp));
    line("RewardVideoCount", num(p.RewardVideoCount));
    line("RewardVideoGiftClaimed", num(p.RewardVideoGiftClaimed));
    return s.str();
}

// Single quotes keep the shell from splitting or expanding a path. This holds for paths that
// contain no single quote themselves.
std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// Mono's stock formatter as an independent reader and writer of the save.
class MonoInteropTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The shell returns 0 only if both tools are found. A skip here also keeps the test body
        // from running.
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
            GTEST_SKIP()
                << "mcs or mono is not installed: save interop with the stock formatter is not checked";
        // Pawzolla.exe: the assembly name is the library name the game records.
        m_Peer = m_Dir / "peer" / "Pawzolla.exe";
        std::filesystem::create_directories(m_Peer.parent_path());
        const std::string source = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/game/player/SaveInterop.cs";
        // The peer is built anew for each test. If compiling fails, the assertion ends the test
        // here and shows the compiler's messages.
        ASSERT_EQ(Run("mcs -nologo -out:" + Quote(m_Peer) + " " + Quote(source)), 0) << Output();
    }
    int Run(const std::string& command) {
        // Each run overwrites the log, so Output shows the latest command only. Errors go to the
        // same file as normal output.
        return std::system((command + " >" + Quote(m_Dir / "peer.log") + " 2>&1").c_str());
    }
    int Peer(const std::string& args) { return Run("mono " + Quote(m_Peer) + " " + args); }
    std::string Output() const { return FileUtil::ReadAll((m_Dir / "peer.log").string()).value_or(""); }
    std::string Read(const std::filesystem::path& p) const {
        return FileUtil::ReadAll(p.string()).value_or("");
    }

    std::filesystem::path m_Peer;
};

TEST_F(MonoInteropTest, MonoReadsEveryFieldWeSave) {
    PlayerData emptyList = FullRecord(); // a list that never held an item: no items array to speak of
    emptyList.UnlockedCustomization[2].clear();
    for (const PlayerData& record : {FullRecord(), *PlayerData::CreateNew(), emptyList}) {
        // Save writes the current instance, so that gets a copy and the record stays available for
        // the comparison.
        PlayerData::SetInstance(std::make_unique<PlayerData>(record));
        ASSERT_TRUE(SaveSystem::Save());
        ASSERT_EQ(Peer("dump " + Quote(SaveSystem::SavePath()) + " " + Quote(m_Dir / "fields.txt")), 0)
            << Output();
        EXPECT_EQ(Read(m_Dir / "fields.txt"), Canonical(record));
    }
}

TEST_F(MonoInteropTest, WeLoadEveryFieldMonoSaves) {
    const auto rich = m_Dir / "rich.dat", fresh = m_Dir / "new.dat";
    // The peer writes the fields of both records into one file, the rich one first, which is why
    // the two texts are joined in that order below.
    ASSERT_EQ(Peer("write " + Quote(rich) + " " + Quote(fresh) + " " + Quote(m_Dir / "fields.txt")), 0)
        << Output();

    auto richRecord = PlayerDataCodec::Decode(AsBytes(Read(rich)));
    ASSERT_TRUE(richRecord) << richRecord.Error();
    auto freshRecord = PlayerDataCodec::Decode(AsBytes(Read(fresh)));
    ASSERT_TRUE(freshRecord) << freshRecord.Error();
    EXPECT_EQ(Canonical(richRecord.Value()) + Canonical(freshRecord.Value()), Read(m_Dir / "fields.txt"));
    // The peer's field initialisers state the new-record values independently of ours, and our
    // writer lays that record out byte for byte as the peer does.
    EXPECT_EQ(freshRecord.Value(), *PlayerData::CreateNew());
    EXPECT_EQ(AsString(PlayerDataCodec::Encode(*PlayerData::CreateNew())), Read(fresh));

    // Through the boot path: accepted, and the player continues where the peer left off. The
    // peer's record wears dance 2 from an empty dance list, which play cannot reach: the boot
    // gives back item 0 and wears it, and keeps everything else.
    WriteSave(Read(rich));
    SaveSystem::Load();
    // Neither message may appear: each would mean the save was turned down, not loaded.
    EXPECT_FALSE(m_Log->Contains(LogLevel::Error, "Critical error deserializing save."));
    EXPECT_FALSE(m_Log->Contains(LogLevel::Info, "Invalid save version."));
    PlayerData expected = richRecord.Value();
    // Index 2 is the dance category. These two values are the only differences allowed between the
    // peer's record and the loaded one.
    expected.UnlockedCustomization[2] = {0};
    expected.EquippedCustomization[2] = 0;
    EXPECT_EQ(*PlayerData::Instance(), expected);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "EquippedCustomization[Dance] 2 is not an owned item"));
    // Loading also carries the saved level over to GameInstance, where play reads it.
    EXPECT_EQ(GameInstance::Level(), 42);
}

} // namespace
} // namespace pz::test
