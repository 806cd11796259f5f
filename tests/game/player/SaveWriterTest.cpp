#include "game/player/SaveWriter.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileUtil.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveSystem.h"
#include "tests/game/player/PlayerFixture.h"

namespace pz::test {
namespace {

using namespace std::chrono_literals;
constexpr auto kBound = 10s; // a bound on every wait, never a pause

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A disk as slow as the test says: every write waits at the gate until the test opens it, then
// writes atomically for real. It notes what it wrote, in order.
class SlowDisk {
public:
    SaveWriter::WriteFn Writer() {
        return [this](const std::string& path, std::string_view bytes, std::string* error) {
            std::unique_lock lock(m_Mutex);
            m_Waiting = true;
            m_Changed.notify_all();
            m_Changed.wait_for(lock, kBound, [&] { return m_Open; });
            m_Waiting = false;
            const bool ok = FileUtil::WriteAtomic(path, bytes, error);
            if (ok)
                m_Written.emplace_back(bytes);
            return ok;
        };
    }
    // True once a write stands at the closed gate.
    bool WaitUntilWriting() {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, kBound, [&] { return m_Waiting; });
    }
    void Open() {
        std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(m_Mutex);
        return m_Written;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false, m_Waiting = false;
    std::vector<std::string> m_Written;
};

class SaveWriterTest : public PlayerFixture {
protected:
    std::string Path(const char* name) const { return (m_Dir / name).string(); }
    static std::string Read(const std::string& path) { return FileUtil::ReadAll(path).value_or("<none>"); }
};

// Saves asked for while an earlier one is still on its way: the file only ever moves forward,
// the newest waiting save replaces the older waiting ones, and the file is whole at every point.
TEST_F(SaveWriterTest, ASlowDiskNeverLetsAnEarlierSaveOvertakeALaterOne) {
    const std::string path = Path("player.dat");
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string("v0")));
    SlowDisk disk;
    SaveWriter writer(disk.Writer());
    writer.Request(path, Bytes("v1"));
    ASSERT_TRUE(disk.WaitUntilWriting());
    for (const char* later : {"v2", "v3", "v4"})
        writer.Request(path, Bytes(later));
    EXPECT_EQ(Read(path), "v0") << "the last whole save stays until the next one is whole";
    EXPECT_FALSE(writer.Flush(0ms));
    disk.Open();
    ASSERT_TRUE(writer.Flush(kBound));
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"v1", "v4"}));
    EXPECT_EQ(Read(path), "v4");
    EXPECT_FALSE(FileUtil::Exists(path + ".tmp"));
    EXPECT_TRUE(writer.TakeErrors().empty());
}

// The writer's end writes what is queued (the program's exit), and a failed write keeps the
// file that was there and is reported once, on the thread that asks.
TEST_F(SaveWriterTest, TheEndWritesWhatIsQueuedAndAFailureKeepsTheOldFile) {
    const std::string path = Path("player.dat");
    const std::string unreachable = Path("no-such-folder/player.dat");
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string("old")));
    {
        SlowDisk disk;
        SaveWriter writer(disk.Writer());
        writer.Request(unreachable, Bytes("lost"));
        writer.Request(path, Bytes("queued"));
        disk.Open();
        ASSERT_TRUE(writer.Flush(kBound));
        const auto errors = writer.TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(unreachable), std::string::npos) << errors[0];
        EXPECT_TRUE(writer.TakeErrors().empty());
        writer.Request(path, Bytes("at exit"));
    }
    EXPECT_EQ(Read(path), "at exit");
    EXPECT_FALSE(FileUtil::Exists(unreachable));
}

// With background writes on, each Save holds the record as it was in its frame (the coins the
// player was shown), whatever changes after it, and Flush or the end puts the last one on disk.
TEST_F(SaveWriterTest, ABackgroundSaveHoldsTheRecordOfItsFrame) {
    PlayerData::SetInstance(PlayerData::CreateNew());
    SaveSystem::SetBackgroundWrites(true);
    PlayerData::Instance()->Currency = 120;
    ASSERT_TRUE(SaveSystem::Save());
    PlayerData::Instance()->Currency = 95; // spent after the save was asked for
    ASSERT_TRUE(SaveSystem::Flush());
    auto saved = PlayerDataCodec::Decode(AsBytes(SaveBytes()));
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_EQ(saved.Value().Currency, 120);

    ASSERT_TRUE(SaveSystem::Save());
    SaveSystem::SetBackgroundWrites(false);
    saved = PlayerDataCodec::Decode(AsBytes(SaveBytes()));
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_EQ(saved.Value().Currency, 95);
}

} // namespace
} // namespace pz::test
