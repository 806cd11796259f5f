#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/HttpUrl.h"

namespace pz {

class EventQueue;

// Seconds on a monotonic clock, for the retry back-off; tests drive it by hand.
class RetryClock {
public:
    virtual ~RetryClock() = default;
    virtual double Now() = 0;
    // The steady clock of the machine.
    static std::shared_ptr<RetryClock> Steady();
};

// Sends the queue to the collector on a worker thread, in batches, oldest first: each batch is
// one POST of {"events":[...]} (the queue's lines), and its events leave the queue only once the
// collector answered 2xx with {"accepted": N}. Anything else (no connection, a timeout, another
// status, a body that is not that answer) keeps the batch and retries it after a back-off that
// doubles from `FirstBackoff` to `MaxBackoff` seconds and starts over after a delivery. A batch
// whose answer was lost is sent again; the collector drops events whose id it has seen.
// The browser edition has no sockets and no threads: there Start says once that nothing is sent,
// and the events stay in the queue.
class EventUploader {
public:
    struct Settings {
        std::string Url;                   // http://host:port/path; empty sends nothing
        size_t BatchSize = 50;             // events per request
        double FirstBackoff = 2;           // seconds after the first failure
        double MaxBackoff = 120;           // the longest wait between two attempts
        double ConnectTimeout = 5;         // seconds
        double ReadTimeout = 10;           // seconds: a collector that hangs counts as down after this
        double RequestTimeout = 30;        // seconds for the whole request, however the answer trickles in
        size_t MaxAnswerBytes = 64 * 1024; // the acknowledgement is a few bytes
    };
    struct Stats {
        int Attempts = 0; // requests finished, delivered or not
        int Failures = 0; // attempts that did not deliver
        int ConsecutiveFailures = 0;
        size_t Delivered = 0;   // events the collector acknowledged
        double NextAttempt = 0; // retry clock time before which nothing is sent
        std::string LastError;  // why the last failed attempt failed
    };

    EventUploader(EventQueue& queue, Settings settings,
                  std::shared_ptr<RetryClock> clock = RetryClock::Steady());
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Starts the worker (once); does nothing without a URL.
    void Start();
    // Ends the worker, cutting a request in flight short; what was not acknowledged stays queued.
    void Stop();
    // Tells the worker to look again: events were queued, or the retry clock moved. Any thread.
    void Wake();
    Stats GetStats() const;
    // Blocks until `done(stats)` holds or `timeoutSeconds` of real time passed; false on timeout.
    // For tests and shutdown, never the frame.
    bool WaitFor(const std::function<bool(const Stats&)>& done, double timeoutSeconds) const;
    // Blocks until the queue is empty (true) or the timeout passed.
    bool WaitUntilEmpty(double timeoutSeconds) const;

private:
    void Run();
    // One POST of the batch; true when the collector acknowledged it, else `error` says why.
    bool Send(const std::string& body, size_t count, std::string& error);

    EventQueue& m_Queue;
    const Settings m_Settings;
    const std::shared_ptr<RetryClock> m_Clock;
    std::optional<HttpUrl> m_Address; // set by Start

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed; // wakes the worker and the waiters alike
    Stats m_Stats;
    bool m_Stop = false;
    bool m_Woken = false;
    std::function<void()> m_CancelRequest; // set while a request is in flight
    std::thread m_Worker;
};

} // namespace pz
