#include "game/player/SaveWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace pz {

struct SaveWriter::State {
    struct Job {
        std::string path;
        std::vector<unsigned char> bytes;
    };
    WriteFn write;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    bool writing = false;
    bool stop = false;
    bool exited = false;
    std::vector<std::string> errors;
    std::thread worker;

    // The worker's loop; it holds the state by a shared reference, so the state outlives a
    // writer that stopped waiting for it.
    static void Run(std::shared_ptr<State> self) {
        std::unique_lock lock(self->mutex);
        for (;;) {
            self->changed.wait(lock, [&] { return self->stop || !self->queue.empty(); });
            if (self->queue.empty())
                break; // stopping, and nothing is left to write
            Job job = std::move(self->queue.front());
            self->queue.pop_front();
            self->writing = true;
            lock.unlock();
            std::string error;
            const bool ok = self->write(
                job.path, std::string_view(reinterpret_cast<const char*>(job.bytes.data()), job.bytes.size()),
                &error);
            lock.lock();
            self->writing = false;
            if (!ok)
                self->errors.push_back("could not write " + job.path + ": " + error);
            self->changed.notify_all();
        }
        self->exited = true;
        self->changed.notify_all();
    }
};

SaveWriter::SaveWriter(WriteFn write) : m_State(std::make_shared<State>()) {
    m_State->write = std::move(write);
    m_State->worker = std::thread(&State::Run, m_State);
}

SaveWriter::~SaveWriter() {
    std::unique_lock lock(m_State->mutex);
    m_State->stop = true;
    m_State->changed.notify_all();
    const bool exited = m_State->changed.wait_for(lock, kExitBound, [&] { return m_State->exited; });
    lock.unlock();
    if (exited) {
        m_State->worker.join();
    } else {
        Log::Error("SaveWriter: a save is still being written after " + std::to_string(kExitBound.count()) +
                   " s; the program ends without waiting for it");
        m_State->worker.detach();
    }
}

void SaveWriter::Request(std::string path, std::vector<unsigned char> bytes) {
    std::lock_guard lock(m_State->mutex);
    auto& queue = m_State->queue;
    // A waiting request for the same path is replaced where it stands: the order of the paths'
    // first waiting requests is kept, and the newer bytes are written in the older's turn.
    auto same =
        std::find_if(queue.begin(), queue.end(), [&](const State::Job& job) { return job.path == path; });
    if (same != queue.end())
        same->bytes = std::move(bytes);
    else
        queue.push_back({std::move(path), std::move(bytes)});
    m_State->changed.notify_all();
}

bool SaveWriter::Flush(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_State->mutex);
    return m_State->changed.wait_for(lock, bound,
                                     [&] { return m_State->queue.empty() && !m_State->writing; });
}

std::vector<std::string> SaveWriter::TakeErrors() {
    std::lock_guard lock(m_State->mutex);
    return std::exchange(m_State->errors, {});
}

} // namespace pz
