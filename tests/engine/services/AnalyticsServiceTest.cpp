#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/services/AnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

class AnalyticsServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() / ("pz-analytics-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_OldDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(m_Dir.string());
    }
    void TearDown() override {
        Application::SetPersistentDataPath(m_OldDataPath);
        fs::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    fs::path File() const { return m_Dir / AnalyticsService::FileName; }
    int Warnings() const {
        int n = 0;
        for (const auto& [level, line] : m_Log->Lines())
            n += level == LogLevel::Warning && line.find("Analytics: cannot write") != std::string::npos;
        return n;
    }
    fs::path m_Dir;
    std::string m_OldDataPath;
};

} // namespace

// The sink on a full disk (/dev/full takes the open and fails every write): every event is still
// counted and sent on, one warning says the file is not being kept, and once the disk has room
// again the lines are kept again (and a later outage warns again).
TEST_F(AnalyticsServiceTest, AFullDiskWarnsOnceAndTheEventsGoOn) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    fs::create_symlink("/dev/full", File());
    const int before = AnalyticsService::EventCount();
    for (int i = 0; i < 5; ++i)
        AnalyticsService::DesignEvent("Level:Start:000" + std::to_string(i));
    AnalyticsService::ProgressionEvent("complete", "0000", 12);
    EXPECT_EQ(AnalyticsService::EventCount(), before + 6);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "No space left on device")) << "the reason is given";
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, File().string())) << "and the file";

    fs::remove(File());
    AnalyticsService::DesignEvent("Room:Again");
    EXPECT_EQ(FileUtil::ReadAll(File().string()), "{\"kind\":\"design\",\"event\":\"Room:Again\"}\n");
    EXPECT_EQ(Warnings(), 1);

    fs::remove(File());
    fs::create_symlink("/dev/full", File());
    AnalyticsService::DesignEvent("Full:Again");
    EXPECT_EQ(Warnings(), 2);
}

// A full disk cut a line in the middle and the next run appended onto it. A line is written
// whole or not at all, and an unfinished last line from before is dropped at the first write.
TEST_F(AnalyticsServiceTest, TheFileHoldsWholeLinesOnly) {
    std::ofstream(File()) << "{\"kind\":\"design\",\"event\":\"Old\"}\n{\"kind\":\"des";
    AnalyticsService::DesignEvent("New");
    EXPECT_EQ(FileUtil::ReadAll(File().string()),
              "{\"kind\":\"design\",\"event\":\"Old\"}\n{\"kind\":\"design\",\"event\":\"New\"}\n");
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "dropped an unfinished last line"));

    // The file may not grow past the next few bytes: the line gets only partly written.
    const auto size = fs::file_size(File());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = size + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AnalyticsService::DesignEvent("Cut:Short");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(fs::file_size(File()), size);
    EXPECT_EQ(Warnings(), 1);
    AnalyticsService::DesignEvent("After");
    const std::string text = FileUtil::ReadAll(File().string()).value_or("");
    EXPECT_EQ(text.substr(size), "{\"kind\":\"design\",\"event\":\"After\"}\n");
}

} // namespace pz::test
