#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() / ("pz-eventlog-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        EventLog::Close();
        fs::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    fs::path m_Dir;
};

// A FIFO without a reader made the run wait for ever; a device swallowed the log unseen. Only a
// regular file is taken, at once, with the reason.
TEST_F(EventLogTest, OnlyARegularFileIsOpened) {
    ASSERT_EQ(::mkfifo((m_Dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(m_Dir / "folder");
    struct Case {
        std::string path;
        const char* reason; // null: opens
    };
    const std::vector<Case> cases = {
        {(m_Dir / "events.jsonl").string(), nullptr},
        {(m_Dir / "fifo").string(), "No such device or address"},
        {"/dev/full", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {(m_Dir / "folder").string(), "Is a directory"},
        {(m_Dir / "none" / "events.jsonl").string(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(EventLog::Open(c.path, &error), c.reason == nullptr) << c.path;
        if (c.reason)
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EventLog::Close();
    }
}

// A full disk cut the log silently. The first failed write is one error line; the log stops.
TEST_F(EventLogTest, AFailedWriteIsSaidOnce) {
    const std::string path = (m_Dir / "events.jsonl").string();
    ASSERT_TRUE(EventLog::Open(path));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096; // the file may grow no further: writes past it fail as on a full disk
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 200; ++i)
        EventLog::Write("test", {{"line", i}, {"padding", std::string(64, 'x')}});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Event log: cannot write '" + path + "'"));
    EXPECT_LE(fs::file_size(path), 4096u);
}

} // namespace
} // namespace pz::test
