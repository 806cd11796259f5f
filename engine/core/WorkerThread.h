#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pz {

// Runs jobs one after another, in the order they were posted, away from the code that posted
// them. On a desktop that is a thread of its own, started by the first job. The browser build
// has no threads: there the jobs wait in a queue on the main thread and run when someone waits
// for them (WaitIdle, Stop) or at the start of the next frame (RunQueuedJobs), never inside
// Post, so a job still runs after the request that posted it has returned, as on a desktop.
// A job that throws is logged and dropped; the worker carries on.
class WorkerThread {
public:
    using Job = std::function<void()>;

    // Main thread, as is the destructor (workers are kept in one list for RunQueuedJobs).
    WorkerThread();
    // Stops (see Stop).
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Queues a job. Any thread.
    void Post(Job job);
    // Returns once every job posted so far, and every job they posted, has run. Not from a job
    // of this worker.
    void WaitIdle();
    // Runs what is still queued, then ends the thread; the next Post starts afresh. Not from a
    // job of this worker.
    void Stop();
    // True inside a job of this worker.
    bool OnWorker() const;

    // True inside a job of any worker: what runs there is not part of the main thread's frame,
    // even where the browser runs it on the main thread.
    static bool InJob();
    // The browser's frame: runs the queued jobs of every worker. Nothing on a desktop, where
    // the threads run them. Main thread, at the start of a frame.
    static void RunQueuedJobs();

private:
    void RunThread();
    // Runs queued jobs on the calling thread until none is left (the browser's way).
    void Drain();
    static void RunJob(Job& job);

    // The thread, its lock and signals are the desktop's; the browser uses the queue alone.
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<Job> m_Jobs;
    std::thread m_Thread;
    std::atomic<std::thread::id> m_Id{};
    bool m_Busy = false; // a job is running
    [[maybe_unused]] bool m_Stopping = false;
    // The live workers, for RunQueuedJobs; a plain pointer chain, so that it needs no
    // destructor of its own at exit.
    WorkerThread* m_Next = nullptr;
    static inline WorkerThread* s_First = nullptr;
};

} // namespace pz
