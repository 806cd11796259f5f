#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/services/EventQueue.h"
#include "engine/services/EventUploader.h"
#include "engine/services/HttpUrl.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ManualRetryClock.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCollector.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

// A server that answers every connection with bytes that are not HTTP.
class GarbageServer {
public:
    GarbageServer() {
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        // As the collector's own socket does, so that it can take the port over afterwards.
        ::setsockopt(m_Fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::setsockopt(m_Fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        ::listen(m_Fd, 4);
        m_Thread = std::make_unique<BoundedThread>([this] {
            while (true) {
                const int client = ::accept(m_Fd, nullptr, nullptr);
                if (client < 0)
                    return;
                char buffer[4096];
                [[maybe_unused]] const auto got = ::recv(client, buffer, sizeof buffer, 0);
                const char reply[] = "\x16\x03garbage, not a status line\r\n\r\n";
                [[maybe_unused]] const auto sent = ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~GarbageServer() {
        ::shutdown(m_Fd, SHUT_RDWR);
        ::close(m_Fd);
        m_Thread->Join("the garbage server's thread did not end");
    }
    int Port() const { return m_Port; }

private:
    int m_Fd = -1;
    int m_Port = 0;
    std::unique_ptr<BoundedThread> m_Thread;
};

class EventUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = TempRoot() /
                ("upload-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_Clock = std::make_shared<ManualRetryClock>();
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string QueuePath() const { return (m_Dir / EventQueue::FileName).string(); }
    EventUploader::Settings Settings(const std::string& url) const {
        EventUploader::Settings s;
        s.Url = url;
        s.BatchSize = 4;
        s.ConnectTimeout = 2;
        s.ReadTimeout = 0.5;    // the hanging collector
        s.RequestTimeout = 1.5; // the trickling one
        return s;
    }
    static void Post(EventQueue& q, int from, int to) {
        for (int i = from; i < to; ++i)
            q.Append({{"event", "e" + std::to_string(i)}});
    }
    static std::vector<std::string> Names(const TestCollector& c) {
        std::vector<std::string> out;
        for (const auto& e : c.Events())
            out.push_back(e.value("event", ""));
        return out;
    }
    static std::vector<std::string> Range(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i)
            out.push_back("e" + std::to_string(i));
        return out;
    }
    static bool AttemptsReach(const EventUploader& u, int n) {
        return u.WaitFor([n](const EventUploader::Stats& s) { return s.Attempts >= n; }, 20);
    }

    fs::path m_Dir;
    std::shared_ptr<ManualRetryClock> m_Clock;
    LogCapture m_Log;
};

} // namespace

// The URL is read and bounded here before the networking library sees it: an out-of-range port
// aborted the game in the library's number parsing, a long host overflowed the stack in its
// pattern matching.
TEST(EventUploaderUrl, ParsesHttpUrlsAndRefusesOthers) {
    struct Case {
        std::string url;
        const char* origin; // null: refused
        const char* path;
        const char* why = "";
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/events", "http://127.0.0.1:8080", "/events"},
        {"https://collector.example/a/b?x=1", "https://collector.example:443", "/a/b?x=1"},
        {"http://host", "http://host:80", "/"},
        {"http://[::1]:9000/e", "http://[::1]:9000", "/e"},
        {"http://host:65535/", "http://host:65535", "/"},
        {"ftp://host/x", nullptr, "", "not a http"},
        {"http:///events", nullptr, "", "no host"},
        {"127.0.0.1:8080", nullptr, "", "not a http"},
        {"http://127.0.0.1:99999999999/", nullptr, "", "port"},
        {"http://127.0.0.1:4294967296/", nullptr, "", "port"},
        {"http://127.0.0.1:0/", nullptr, "", "port"},
        {"http://127.0.0.1:65536/", nullptr, "", "port"},
        {"http://127.0.0.1:-1/", nullptr, "", "port"},
        {"http://127.0.0.1:/", nullptr, "", "empty port"},
        {"http://" + std::string(30000, 'a') + "/", nullptr, "", "characters long"},
        {"http://" + std::string(300, 'a') + "/", nullptr, "", "host of 300"},
        {"http://user@host/", nullptr, "", "user"},
        {"http://ho st/", nullptr, "", "host with"},
        {"http://host/a b", nullptr, "", "space"},
        {"http://[::1/", nullptr, "", "closing"},
    };
    for (const Case& c : cases) {
        const std::string label = c.url.substr(0, 60);
        std::string why;
        const auto url = HttpUrl::Parse(c.url, &why);
        ASSERT_EQ(url.has_value(), c.origin != nullptr) << label << ": " << why;
        if (url) {
            EXPECT_EQ(url->Origin(), c.origin) << label;
            EXPECT_EQ(url->Path, c.path) << label;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << label << ": " << why;
        }
    }
}

// The collector goes away during the run, the game stops and starts again while it is away, and
// comes back: every event arrives, in order, once.
TEST_F(EventUploaderTest, NothingLostNothingDoubledAcrossAnOutageAndARestart) {
    // Declared outside the inner block so that it outlives the first uploader and still has its
    // events after the restart.
    TestCollector collector;
    ASSERT_TRUE(collector.Start());
    {
        EventQueue queue(QueuePath());
        EventUploader uploader(queue, Settings(collector.Url()), m_Clock);
        uploader.Start();
        Post(queue, 0, 6);
        uploader.Wake();
        ASSERT_TRUE(collector.WaitForEvents(6));
        ASSERT_TRUE(uploader.WaitUntilEmpty(20));

        collector.Stop();
        // How many requests the first six events took is not fixed, so the next wait counts from
        // the total at this point.
        const int before = uploader.GetStats().Attempts;
        Post(queue, 6, 10);
        uploader.Wake();
        ASSERT_TRUE(AttemptsReach(uploader, before + 1));
        // One failure and no more: the clock is not advanced, so the retry never falls due in this
        // block.
        EXPECT_EQ(uploader.GetStats().ConsecutiveFailures, 1);
        EXPECT_EQ(queue.Size(), 4u);
        Post(queue, 10, 13); // the game goes on meanwhile
    }                        // the game stops
    ASSERT_TRUE(collector.Start());
    EventQueue queue(QueuePath());
    // Four events failed to go out and three were added afterwards, so the reopened file holds 4 +
    // 3 = 7.
    EXPECT_EQ(queue.Size(), 7u);
    // A new uploader carries over no back-off, so it sends at once although the clock has not
    // moved since the failure.
    EventUploader uploader(queue, Settings(collector.Url()), m_Clock);
    uploader.Start();
    Post(queue, 13, 15);
    uploader.Wake();
    ASSERT_TRUE(collector.WaitForEvents(15));
    ASSERT_TRUE(uploader.WaitUntilEmpty(20));
    EXPECT_EQ(Names(collector), Range(0, 15));
    // The names show that nothing is missing or out of order; this count also includes resends, so
    // 15 means nothing was sent twice.
    EXPECT_EQ(collector.Received(), 15u);
}

// Each way a collector can fail keeps the batch queued, waits the back-off (which doubles), and
// delivers once the collector behaves; a collector that stored the batch but whose answer was
// lost gets it again and keeps it once.
TEST_F(EventUploaderTest, ABadCollectorKeepsTheEventsAndIsRetriedWithBackoff) {
    struct Case {
        const char* name;
        std::optional<TestCollector::Mode> mode; // none: the raw garbage server, or nothing at all
        bool garbageBytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"500", TestCollector::Mode::Fail500, false, "HTTP 500"},
        {"garbage page", TestCollector::Mode::Garbage, false, "without {\"accepted\": N}"},
        {"hang", TestCollector::Mode::HangAfter, false, "no answer"},
        // Each grew the game's memory without end: the answer is capped in size and in time.
        {"endless answer", TestCollector::Mode::Endless, false, "answered with more than 65536 bytes"},
        {"trickled answer", TestCollector::Mode::Trickle, false, "took longer than 1.5 s"},
        {"garbage bytes", std::nullopt, true, "no answer"},
        {"unreachable", std::nullopt, false, "no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(QueuePath());
        m_Log.Clear();
        TestCollector collector;
        std::unique_ptr<GarbageServer> garbage;
        int port = 0;
        if (c.garbageBytes) {
            garbage = std::make_unique<GarbageServer>();
            port = garbage->Port();
        } else {
            ASSERT_TRUE(collector.Start());
            port = collector.Port();
            if (c.mode)
                collector.SetMode(*c.mode);
            else
                collector.Stop(); // its port now refuses connections
        }
        EventQueue queue(QueuePath());
        Post(queue, 0, 3);
        EventUploader uploader(queue, Settings("http://127.0.0.1:" + std::to_string(port) + "/events"),
                               m_Clock);
        uploader.Start();
        ASSERT_TRUE(AttemptsReach(uploader, 1));
        auto stats = uploader.GetStats();
        EXPECT_EQ(stats.Failures, 1);
        EXPECT_NE(stats.LastError.find(c.error), std::string::npos) << stats.LastError;
        EXPECT_DOUBLE_EQ(stats.NextAttempt - m_Clock->Now(), 2.0);
        EXPECT_EQ(queue.Size(), 3u);

        m_Clock->Advance(2);
        uploader.Wake();
        ASSERT_TRUE(AttemptsReach(uploader, 2));
        stats = uploader.GetStats();
        EXPECT_EQ(stats.ConsecutiveFailures, 2);
        EXPECT_DOUBLE_EQ(stats.NextAttempt - m_Clock->Now(), 4.0);
        EXPECT_EQ(queue.Size(), 3u);

        // A good collector at the same address; the uploader waits out its back-off first.
        garbage.reset();
        if (c.mode)
            collector.SetMode(TestCollector::Mode::Accept);
        else
            ASSERT_TRUE(collector.Start(port));
        m_Clock->Advance(4);
        uploader.Wake();
        ASSERT_TRUE(collector.WaitForEvents(3));
        ASSERT_TRUE(uploader.WaitUntilEmpty(20));
        EXPECT_EQ(Names(collector), Range(0, 3));
        if (c.mode == TestCollector::Mode::HangAfter || c.mode == TestCollector::Mode::Endless ||
            c.mode == TestCollector::Mode::Trickle)
            EXPECT_GT(collector.Received(), 3u); // resent after the lost answers, kept once
        uploader.Stop();                         // its log lines and figures are all in before they are read
        EXPECT_EQ(uploader.GetStats().ConsecutiveFailures, 0);
        EXPECT_EQ(m_Log.Count(LogLevel::Warning), 1); // one line for the outage, not one per retry
        collector.Stop();
    }
}

// The game stops while a batch is in flight: the collector has stored it, but its answer has not
// come. Stop does not wait for the answer and nothing leaves the queue, so the next run sends the
// batch again; the collector keeps each event once by its id. Delivery is at least once: a
// count of what a collector received equals its ids only when no answer was lost.
TEST_F(EventUploaderTest, AStopInTheMiddleOfARequestKeepsTheBatchAndTheNextRunSendsItAgain) {
    TestCollector collector;
    ASSERT_TRUE(collector.Start());
    collector.SetMode(TestCollector::Mode::HangAfter);
    EventQueue queue(QueuePath());
    Post(queue, 0, 3);
    auto settings = Settings(collector.Url());
    settings.ReadTimeout = 3600; // only the stop ends this request
    {
        EventUploader uploader(queue, settings, m_Clock);
        uploader.Start();
        ASSERT_TRUE(collector.WaitForEvents(3));
        uploader.Stop();
        EXPECT_EQ(uploader.GetStats().Delivered, 0u);
        EXPECT_EQ(uploader.GetStats().Failures, 0) << "a stop is not an outage";
    }
    EXPECT_EQ(EventQueue(QueuePath()).Size(), 3u);

    collector.SetMode(TestCollector::Mode::Accept);
    EventUploader next(queue, settings, m_Clock);
    next.Start();
    ASSERT_TRUE(next.WaitUntilEmpty(20));
    EXPECT_EQ(Names(collector), Range(0, 3));
    EXPECT_EQ(collector.Received(), 6u);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
}

// Eight threads post while the uploader drains: every event arrives once, and each thread's
// events arrive in the order it posted them.
class EventQueueThreads : public EventUploaderTest {};

TEST_F(EventQueueThreads, EightPostersDuringAnUploadLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kEach = 150;
    TestCollector collector;
    ASSERT_TRUE(collector.Start());
    EventQueue queue(QueuePath());
    auto settings = Settings(collector.Url());
    settings.BatchSize = 25;
    settings.ReadTimeout = 10;
    EventUploader uploader(queue, settings, m_Clock);
    uploader.Start();
    std::atomic<int> ready{0};
    std::deque<BoundedThread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            ++ready;
            // All start together; a thread that never starts leaves the others to go on alone.
            (void)YieldUntil([&] { return ready.load() == kThreads; });
            for (int i = 0; i < kEach; ++i) {
                queue.Append({{"thread", t}, {"n", i}});
                uploader.Wake();
            }
        });
    for (auto& p : posters)
        p.Join("a posting thread did not end");
    ASSERT_TRUE(collector.WaitForEvents(kThreads * kEach, 60));
    ASSERT_TRUE(uploader.WaitUntilEmpty(60));
    uploader.Stop();
    EXPECT_EQ(collector.Received(), size_t{kThreads * kEach});
    std::vector<int> next(kThreads, 0);
    for (const auto& e : collector.Events()) {
        const int t = e.value("thread", -1);
        ASSERT_GE(t, 0);
        EXPECT_EQ(e.value("n", -1), next[static_cast<size_t>(t)]++);
    }
    EXPECT_EQ(EventQueue(QueuePath()).Size(), 0u);
}

} // namespace pz::test
