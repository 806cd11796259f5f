#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/EventQueue.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = TempRoot() /
                ("queue-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string Path() const { return (m_Dir / EventQueue::FileName).string(); }
    void WriteFile(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    static std::vector<std::string> Names(const EventQueue& q) {
        std::vector<std::string> out;
        for (const auto& e : q.Front(1000))
            out.push_back(nlohmann::json::parse(e.Line).value("event", ""));
        return out;
    }
    int Warnings(const char* text) const {
        int n = 0;
        for (const auto& [level, line] : m_Log.Lines())
            n += level == LogLevel::Warning && line.find(text) != std::string::npos;
        return n;
    }

    fs::path m_Dir;
    LogCapture m_Log;
};

} // namespace

// What was queued and not delivered is there after a restart, in order, and every event (before
// and after the restart) has its own id.
TEST_F(EventQueueTest, EventsSurviveARestartInOrderWithDistinctIds) {
    std::set<std::string> ids;
    {
        EventQueue q(Path());
        for (const char* name : {"a", "b", "c"})
            ids.insert(q.Append({{"event", name}}));
        q.Remove({q.Front(1)[0].Id});
    }
    EventQueue q(Path());
    EXPECT_EQ(Names(q), (std::vector<std::string>{"b", "c"}));
    ids.insert(q.Append({{"event", "d"}}));
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(Names(EventQueue(Path())), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
}

// A crash in the middle of an append leaves a cut last line: it is dropped, the rest is kept, and
// the next append starts on a line of its own.
TEST_F(EventQueueTest, ACutLastLineIsDroppedAndTheRestKept) {
    const std::string good = "{\"id\":\"x-1\",\"event\":\"a\"}\n{\"id\":\"x-2\",\"event\":\"b\"}\n";
    for (const std::string tail :
         {"{\"id\":\"x-3\",\"ev", "{\"id\":\"x-3\",\"event\"", "\x01\x02garbage", "{\"id\":"}) {
        WriteFile(good + tail);
        {
            EventQueue q(Path());
            EXPECT_EQ(Names(q), (std::vector<std::string>{"a", "b"})) << tail;
            q.Append({{"event", "d"}});
        }
        EXPECT_EQ(Names(EventQueue(Path())), (std::vector<std::string>{"a", "b", "d"})) << tail;
        EXPECT_FALSE(fs::exists(Path() + ".corrupt"));
    }
    // A whole last event that only lacks its newline is kept.
    WriteFile(good + "{\"id\":\"x-3\",\"event\":\"c\"}");
    EventQueue(Path()).Append({{"event", "d"}});
    EXPECT_EQ(Names(EventQueue(Path())), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
}

// A damaged line before the last one costs that line only: it is skipped with one line that
// counts them (the whole file went aside for one bad line). A file too large to be a queue is
// set aside and the queue starts empty. Each set-aside copy is kept, never overwritten.
TEST_F(EventQueueTest, DamagedLinesAreSkippedAndEverySetAsideCopyIsKept) {
    EventQueue::Limits limits;
    limits.MaxFileBytes = 4096;
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"damaged middle", "{\"id\":\"x-1\"}\nnot json\n{\"id\":\"x-2\"}\n", 2,
         "has 1 damaged line(s), the first at line 2; they are skipped"},
        {"no id", "{\"event\":\"a\"}\n{\"id\":\"x-2\"}\n", 1, "the first at line 1"},
        {"not an object", "[1,2]\n{\"id\":\"x-2\"}\n[3]\n{\"id\":\"x-4\"}\n", 2,
         "has 2 damaged line(s), the first at line 1"},
        {"nested too deep", std::string(100, '[') + "\n{\"id\":\"x-2\"}\n", 1, "the first at line 1"},
        {"oversized", std::string(5000, 'x'), 0, "more than the 4096"},
    };
    std::vector<std::string> asides;
    for (const auto& c : cases) {
        m_Log.Clear();
        WriteFile(c.text);
        EventQueue q(Path(), limits);
        EXPECT_EQ(q.Size(), c.kept) << c.name;
        EXPECT_EQ(m_Log.Count(LogLevel::Warning), 1) << c.name;
        EXPECT_EQ(Warnings(c.says), 1) << c.name;
        const std::string aside =
            asides.empty() ? Path() + ".corrupt" : Path() + ".corrupt-" + std::to_string(asides.size() + 1);
        EXPECT_EQ(FileUtil::ReadAll(aside).value_or(""), c.text) << c.name;
        asides.push_back(aside);
        q.Append({{"event", "fresh"}});
        EXPECT_EQ(EventQueue(Path(), limits).Size(), c.kept + 1) << c.name;
        EXPECT_EQ(m_Log.Count(LogLevel::Warning), 1) << c.name << ": the rewritten file reads clean";
    }
    EXPECT_EQ(FileUtil::ReadAll(asides[0]).value_or(""), cases[0].text) << "the first copy is never replaced";
}

// The file limit holds what the event limits allow: a full queue of the largest events, with the
// lines that wait in the file before a rewrite, is read back whole.
TEST_F(EventQueueTest, TheFileLimitHoldsAFullQueueOfTheLargestEvents) {
    const EventQueue::Limits limits;
    EXPECT_GE(limits.MaxFileBytes,
              (limits.MaxEvents + limits.MaxEvents / 4 + 1) * (limits.MaxEventBytes + 1));
    EXPECT_LE(limits.MaxFileBytes, FileUtil::MaxReadBytes);
    {
        EventQueue q(Path());
        const std::string padding(limits.MaxEventBytes - 64, 'p');
        for (size_t i = 0; i < limits.MaxEvents; ++i)
            ASSERT_FALSE(q.Append({{"event", std::to_string(i)}, {"p", padding}}).empty());
    }
    m_Log.Clear();
    EXPECT_EQ(EventQueue(Path()).Size(), limits.MaxEvents);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
}

// A full queue drops its oldest events with one line for the whole overflow, and the file agrees
// with memory after a restart.
TEST_F(EventQueueTest, AFullQueueDropsTheOldestWithOneLine) {
    EventQueue::Limits limits;
    limits.MaxEvents = 4;
    {
        EventQueue q(Path(), limits);
        for (int i = 0; i < 11; ++i)
            q.Append({{"event", std::to_string(i)}});
        EXPECT_EQ(Names(q), (std::vector<std::string>{"7", "8", "9", "10"}));
        EXPECT_EQ(q.Dropped(), 7u);
        EXPECT_EQ(Warnings("full (4 events"), 1);
    }
    EXPECT_EQ(Names(EventQueue(Path(), limits)), (std::vector<std::string>{"7", "8", "9", "10"}));
    // A file written with a larger cap is trimmed to the newest on reading.
    limits.MaxEvents = 2;
    EXPECT_EQ(Names(EventQueue(Path(), limits)), (std::vector<std::string>{"9", "10"}));
}

// Events that cannot be stored are refused with a line, not half-stored.
TEST_F(EventQueueTest, AnEventTooLargeOrNotAnObjectIsRefused) {
    EventQueue::Limits limits;
    limits.MaxEventBytes = 100;
    EventQueue q(Path(), limits);
    EXPECT_EQ(q.Append({{"event", std::string(200, 'x')}}), "");
    EXPECT_EQ(q.Append(nlohmann::ordered_json::array({1, 2})), "");
    EXPECT_NE(q.Append({{"event", "small"}}), "");
    EXPECT_EQ(Names(EventQueue(Path(), limits)), (std::vector<std::string>{"small"}));
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 2);
}

// With no data folder there is nowhere the queue belongs: it is not opened (it used to be made in
// the folder the process was started from), and events are dropped with one warning.
TEST(CollectorUplinkTest, WithoutADataFolderNoQueueFileIsMade) {
    LogCapture log;
    const std::string before = Application::PersistentDataPath();
    const fs::path cwd = fs::current_path();
    const fs::path dir = TempRoot() / "pz-uplink-nodata";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    Application::SetPersistentDataPath("");
    CollectorUplink::Start();
    CollectorUplink::Post({{"event", "Dropped"}});
    EXPECT_FALSE(CollectorUplink::IsStarted());
    EXPECT_FALSE(fs::exists(dir / EventQueue::FileName));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no data folder"));
    CollectorUplink::Shutdown();
    fs::current_path(cwd);
    Application::SetPersistentDataPath(before);
    fs::remove_all(dir);
}

} // namespace pz::test
