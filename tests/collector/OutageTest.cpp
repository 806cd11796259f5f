// The server when things go wrong around it: a full disk, a store held by someone else, a kill in
// the middle of a batch. Whatever it acknowledged is stored, and every id once.
#include <sqlite3.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/EventQueue.h"
#include "engine/services/EventUploader.h"
#include "tests/collector/Batches.h"
#include "tests/collector/CollectorFixture.h"

namespace pz::test {
namespace {
using Json = nlohmann::json;

class CollectorOutage : public CollectorFixture {};

// Events of about a kilobyte, so that a small file-size limit is reached in a few batches.
std::string BulkyBatch(int batch) {
    Json events = Json::array();
    // Ids run on from batch to batch: batch 0 holds ee-0 to ee-49 and batch 1 starts at ee-50. No
    // two batches share an id, so a set of ids can stand for everything sent.
    for (int i = 0; i < 50; ++i) {
        Json params;
        // Four strings of 250 characters make about 1000 bytes an event and 50 KB a batch, so the
        // 60 batches the disk test allows itself come to some 3 MB, well past its limit of 1 MiB a
        // file.
        for (int p = 0; p < 4; ++p)
            params["af_p" + std::to_string(p)] =
                std::string(250, static_cast<char>('a' + (batch + i + p) % 26));
        events.push_back({{"id", "ee-" + std::to_string(batch * 50 + i)},
                          {"service", "attribution"},
                          {"request", "event"},
                          {"event", "af_bulk"},
                          {"params", params}});
    }
    return Json({{"events", events}}).dump();
}

std::set<std::string> IdsOf(const std::string& body) {
    std::set<std::string> ids;
    const Json batch = Json::parse(body);
    for (const auto& e : batch["events"])
        ids.insert(e["id"].get<std::string>());
    return ids;
}

TEST_F(CollectorOutage, AFullDiskIsAnswered503WithNothingAcknowledgedLostAndRecovers) {
    CollectorProcess& server = StartServer();
    // The kernel refuses writes that would grow a file past the limit, as a full disk does.
    rlimit small{1024 * 1024, RLIM_INFINITY};
    // Only the soft limit is lowered. The hard one stays unlimited, so the soft one can be raised
    // again below. Linux may also send SIGXFSZ on such a write, which by default ends the process,
    // so the server has to outlive that to answer 503.
    ASSERT_EQ(::prlimit(server.Pid(), RLIMIT_FSIZE, &small, nullptr), 0);
    std::set<std::string> acknowledged;
    std::vector<std::string> refused;
    for (int batch = 0; batch < 60 && refused.size() < 3; ++batch) {
        const std::string body = BulkyBatch(batch);
        const auto r = Post(body);
        ASSERT_TRUE(Status(r) == 200 || Status(r) == 503) << Status(r);
        // Each body ends up on one side only: its ids count as acknowledged after a 200, or the
        // body is kept unchanged so that the very same ids can be sent again later.
        if (Status(r) == 200) {
            const auto ids = IdsOf(body);
            acknowledged.insert(ids.begin(), ids.end());
        } else {
            refused.push_back(body);
        }
    }
    ASSERT_EQ(refused.size(), 3u) << "the limit was never reached";
    ASSERT_FALSE(acknowledged.empty()) << server.Output();
    // Read while the limit still holds. Only one direction is checked here: an acknowledged id
    // must be stored, while a stored id that was not acknowledged would do no harm, since its
    // batch is sent again.
    const std::set<std::string> afterFull = Store().Ids();
    for (const std::string& id : acknowledged)
        ASSERT_TRUE(afterFull.count(id)) << id << " was acknowledged but is not stored";
    EXPECT_TRUE(server.WaitForOutput("cannot store batches")) << server.Output();

    // Space again: the refused batches go in, each event once.
    rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(server.Pid(), RLIMIT_FSIZE, &none, nullptr), 0);
    for (const std::string& body : refused) {
        ASSERT_EQ(Status(Post(body)), 200);
        const auto ids = IdsOf(body);
        acknowledged.insert(ids.begin(), ids.end());
    }
    // By now every body posted has been acknowledged, the refused ones on their second try, so the
    // two sets must be equal: no id missing and none that was never sent.
    EXPECT_EQ(Store().Ids(), acknowledged);
    EXPECT_TRUE(server.WaitForOutput("stores batches again")) << server.Output();
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(CollectorOutage, AStoreHeldByAnotherWriterIsAnOutageThatEnds) {
    StartServer();
    ASSERT_EQ(Status(Post(DesignBatch("ff", 1, 10))), 200);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once, where a plain BEGIN would take none until its first
    // statement. The server cannot write until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto held = Post(DesignBatch("ff", 11, 10));
    EXPECT_EQ(Status(held), 503);
    // The result is empty when no answer came at all, and reading a header from it would then be
    // undefined.
    if (held)
        EXPECT_EQ(held->get_header_value("Retry-After"), "5");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same ids 11 to 20 that were refused. With 1 to 10 from before the lock they make 20, so
    // a batch refused but half stored would not upset the count, and a lost one would.
    ASSERT_EQ(Status(Post(DesignBatch("ff", 11, 10))), 200);
    EXPECT_EQ(Store().Events(), 20u);
    EXPECT_EQ(m_Server->Stop(), 0);
}

// Eight senders, each retrying its own batches until acknowledged, while the server is killed
// and started again on the same port: every event ends up stored exactly once.
TEST_F(CollectorOutage, ExactlyOnceAcrossAKillInTheMiddleOfBatches) {
    CollectorProcess& server = StartServer();
    constexpr int kSenders = 8, kBatches = 30, kEach = 50;
    std::mutex mutex;
    std::condition_variable changed;
    // Shared by the senders and the waiting test, and touched only under the mutex while they run.
    int acknowledged = 0;
    std::atomic<bool> gaveUp{false};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // The sender's number and the port are copied: the loop changes the first, and the server
        // object is killed and started by the main thread while the senders run.
        senders.emplace_back([&, s, port = server.Port()] {
            // Checked before each attempt, so a sender that never gets through ends by itself and
            // the join below returns.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (int b = 0; b < kBatches; ++b) {
                // Each sender has its own prefix and each batch its own range: sender 3 sends
                // a3-100 to a3-149 as its batch 2.
                const std::string body = DesignBatch("a" + std::to_string(s), b * kEach, kEach);
                for (;;) {
                    if (std::chrono::steady_clock::now() > deadline) {
                        gaveUp = true;
                        return;
                    }
                    // A new client for every attempt, so that a connection broken by the kill is
                    // not carried into the next try.
                    httplib::Client client("127.0.0.1", port);
                    client.set_connection_timeout(1, 0);
                    const auto r = client.Post("/events", body, "application/json");
                    // A batch may have been stored just before the kill with its answer lost. It
                    // is then sent again, and must still be answered with the full 50 although
                    // nothing new is stored.
                    if (r && r->status == 200 && Json::parse(r->body)["accepted"] == kEach)
                        break;
                }
                std::lock_guard lock(mutex);
                ++acknowledged;
                changed.notify_all();
            }
        });
    }
    {
        // Waits for 24 of the 240 batches, so that the kill falls while the senders are at work
        // and much is still to come.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return acknowledged >= kSenders * 3; }));
    }
    server.Kill();
    ASSERT_TRUE(server.Start()) << server.Output();
    for (auto& t : senders)
        t.join();
    ASSERT_FALSE(gaveUp) << "a sender could not deliver within a minute";
    // 8 x 30 x 50 = 12000 rows. Fewer would mean an acknowledged batch was lost, more that a
    // resend was stored twice.
    EXPECT_EQ(Store().Events(), size_t{kSenders * kBatches * kEach});
    EXPECT_EQ(server.Stop(), 0);
}

// The game's own uploader and queue, with short back-offs: the server goes down twice while it
// sends, and each queued event arrives once.
TEST_F(CollectorOutage, TheGamesUploaderDeliversEachEventOnceAcrossRestarts) {
    CollectorProcess& server = StartServer();
    EventQueue queue((m_Dir / "event-queue.jsonl").string());
    EventUploader::Settings settings;
    settings.Url = server.Url();
    settings.FirstBackoff = 0.02;
    settings.MaxBackoff = 0.1;
    EventUploader uploader(queue, settings);
    constexpr int kEvents = 400;
    // Half the events, 200, wait in the queue before the uploader starts, and each of the two
    // rounds adds 100 more. They are queued without ids and both rounds use the same Tock values,
    // so equal contents must still count as separate events.
    for (int i = 0; i < kEvents / 2; ++i)
        queue.Append({{"service", "gameanalytics"}, {"request", "design"}, {"event", "Tick"}, {"value", i}});
    uploader.Start();
    for (int round = 0; round < 2; ++round) {
        // The count is cumulative: the first kill waits for 50 delivered and the second for 100,
        // out of 200 and then 300 queued.
        ASSERT_TRUE(uploader.WaitFor(
            [&](const EventUploader::Stats& s) { return s.Delivered >= 50u * (round + 1); }, 30));
        server.Kill();
        for (int i = 0; i < kEvents / 4; ++i)
            queue.Append(
                {{"service", "gameanalytics"}, {"request", "design"}, {"event", "Tock"}, {"value", i}});
        uploader.Wake();
        ASSERT_TRUE(server.Start()) << server.Output();
        uploader.Wake();
    }
    // The store is counted only after the queue has drained, since until then events may still be
    // on their way.
    ASSERT_TRUE(uploader.WaitUntilEmpty(60)) << uploader.GetStats().LastError;
    EXPECT_EQ(Store().Events(), size_t{kEvents});
    EXPECT_EQ(Store().Rejected(), 0u);
    EXPECT_EQ(server.Stop(), 0);
}

} // namespace
} // namespace pz::test
