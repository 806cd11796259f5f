#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "collector/BatchReader.h"
#include "collector/EventStore.h"

namespace pz::collector {

// Gathers the batches of concurrent requests and writes all that are waiting in one transaction
// (one sync for many requests), then tells each request how its batch fared; as many writers as
// the store takes at once. Thread-safe.
class GroupCommitter {
public:
    static constexpr size_t MaxEventsPerWrite = 20000;

    explicit GroupCommitter(EventStore& store);
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Blocks until the batch is durable or failed, or `wait` passed (then Unavailable: the batch
    // may still be written later, which a resend finds kept once). Called from request threads.
    EventStore::WriteResult Commit(Batch batch, std::chrono::milliseconds wait);

private:
    struct Pending {
        Batch Value;
        bool Done = false;
        EventStore::WriteResult Result;
        std::condition_variable Finished; // only this request's thread waits on it
    };
    void Run();

    EventStore& m_Store;
    std::mutex m_Mutex;
    std::condition_variable m_Work;
    std::deque<std::shared_ptr<Pending>> m_Queue;
    bool m_Stop = false;
    std::vector<std::thread> m_Threads;
};

} // namespace pz::collector
