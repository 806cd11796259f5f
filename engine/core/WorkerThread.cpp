/*
 * Runs posted jobs in order under two builds of one interface. With Emscripten, callers drain the
 * queue on their own thread; elsewhere Post starts a thread whose loop takes jobs under m_Mutex
 * and signals m_Idle when none remain. Both paths go through RunJob, which contains exceptions and
 * tracks whether the thread is inside a job.
 */
#include "engine/core/WorkerThread.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace pz {
namespace {
// A depth, not a flag: in the browser a job that waits for another worker runs that worker's jobs
// nested inside itself.
thread_local int t_JobDepth = 0;
} // namespace

WorkerThread::WorkerThread() {
    m_Next = s_First;
    s_First = this;
}

WorkerThread::~WorkerThread() {
    Stop();
    for (WorkerThread** link = &s_First; *link; link = &(*link)->m_Next)
        if (*link == this) {
            *link = m_Next;
            break;
        }
}

void WorkerThread::RunJob(Job& job) {
    ++t_JobDepth;
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(std::string("Worker: a job failed: ") + e.what());
    } catch (...) {
        Log::Error("Worker: a job failed");
    }
    --t_JobDepth;
}

bool WorkerThread::InJob() {
    return t_JobDepth > 0;
}

#if defined(__EMSCRIPTEN__)

void WorkerThread::Post(Job job) {
    m_Jobs.push_back(std::move(job));
}

void WorkerThread::Drain() {
    // A job that waits for its own worker finds it busy and returns: the jobs still run, in order,
    // once this drain reaches them.
    if (m_Busy)
        return;
    while (!m_Jobs.empty()) {
        Job job = std::move(m_Jobs.front());
        // Popped before it runs, so the job may post to this same queue.
        m_Jobs.pop_front();
        m_Busy = true;
        RunJob(job);
        m_Busy = false;
    }
}

void WorkerThread::WaitIdle() {
    Drain();
}

void WorkerThread::Stop() {
    Drain();
}

bool WorkerThread::OnWorker() const {
    return m_Busy;
}

void WorkerThread::RunQueuedJobs() {
    for (WorkerThread* w = s_First; w; w = w->m_Next)
        w->Drain();
}

void WorkerThread::RunThread() {}

#else

void WorkerThread::Post(Job job) {
    std::unique_lock lock(m_Mutex);
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { RunThread(); });
    m_Jobs.push_back(std::move(job));
    m_Wake.notify_one();
}

void WorkerThread::WaitIdle() {
    std::unique_lock lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Busy; });
}

void WorkerThread::Stop() {
    {
        std::unique_lock lock(m_Mutex);
        if (!m_Thread.joinable())
            return;
        m_Stopping = true;
        m_Wake.notify_one();
    }
    // Joined without the lock, which the thread needs to finish its remaining jobs.
    m_Thread.join();
    std::unique_lock lock(m_Mutex);
    // Reset so that a thread started by a later Post waits for work rather than leaving once its
    // queue is empty.
    m_Stopping = false;
    m_Jobs.clear();
    m_Thread = std::thread();
}

bool WorkerThread::OnWorker() const {
    return std::this_thread::get_id() == m_Id.load();
}

void WorkerThread::RunQueuedJobs() {}

void WorkerThread::RunThread() {
    m_Id = std::this_thread::get_id();
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
        if (m_Jobs.empty()) { // stopping with nothing left to run
            m_Id = std::thread::id();
            m_Idle.notify_all();
            return;
        }
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Set before unlocking, so WaitIdle does not take an empty queue for idle while the last
        // job still runs.
        m_Busy = true;
        lock.unlock();
        RunJob(job);
        lock.lock();
        m_Busy = false;
        if (m_Jobs.empty())
            m_Idle.notify_all();
    }
}

void WorkerThread::Drain() {}

#endif

} // namespace pz
