/*
 * Commit queues a request's batch and sleeps until a writer thread has filled in the result; Run
 * takes waiting batches, joins them into one store write and gives its outcome to each of them.
 * One mutex guards the queue, the stop flag and the result fields, and it is released during the
 * write so that new requests can queue up meanwhile.
 */
#include "collector/GroupCommitter.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace pz::collector {

GroupCommitter::GroupCommitter(EventStore& store) : m_Store(store) {
    // One writer runs even if the store reports zero, or each Commit would wait out its time.
    for (int i = 0; i < std::max(1, store.ConcurrentWrites()); ++i)
        m_Threads.emplace_back([this] { Run(); });
}

GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Work.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
}

EventStore::WriteResult GroupCommitter::Commit(Batch batch, std::chrono::milliseconds wait) {
    // Shared, because a request that times out returns while the queue or a writer still holds the
    // entry.
    auto pending = std::make_shared<Pending>();
    pending->Value = std::move(batch);
    std::unique_lock lock(m_Mutex);
    m_Queue.push_back(pending);
    m_Work.notify_one();
    if (!pending->Finished.wait_for(lock, wait, [&] { return pending->Done; }))
        return {EventStore::Outcome::Unavailable, "the store did not answer in time"};
    return pending->Result;
}

void GroupCommitter::Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Work.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
        // A stop still drains the queue first.
        if (m_Queue.empty() && m_Stop)
            return;
        std::vector<std::shared_ptr<Pending>> group;
        size_t events = 0;
        // The first batch is taken whatever its size, or one above the limit would stay queued
        // forever. After 15000 events, a batch of 6000 would make 21000 and is left for a later
        // write.
        while (!m_Queue.empty() &&
               (group.empty() || events + m_Queue.front()->Value.Count() <= MaxEventsPerWrite)) {
            events += m_Queue.front()->Value.Count();
            group.push_back(std::move(m_Queue.front()));
            m_Queue.pop_front();
        }
        lock.unlock();
        std::vector<StoredEvent> all;
        std::vector<RejectedEvent> rejected;
        for (const auto& p : group) {
            all.insert(all.end(), p->Value.Events.begin(), p->Value.Events.end());
            rejected.insert(rejected.end(), p->Value.Rejected.begin(), p->Value.Rejected.end());
        }
        EventStore::WriteResult result;
        try {
            result = m_Store.Write(all, rejected);
        } catch (const std::exception& e) {
            // Nothing may end this thread: the batches are answered 503 and sent again.
            result = {EventStore::Outcome::Unavailable, std::string("the store failed: ") + e.what()};
        }
        lock.lock();
        // Each request of the group is woken, and no other: under many requests a wake of all
        // waiters for every group costs more than the writes.
        for (const auto& p : group) {
            p->Result = result;
            p->Done = true;
            p->Finished.notify_one();
        }
    }
}

} // namespace pz::collector
