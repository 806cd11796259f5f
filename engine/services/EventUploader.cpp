/*
 * Delivers queued events to the collector over HTTP from one background thread. The worker takes a
 * batch from the front of the queue, joins its lines into a JSON body, posts it, and removes the
 * batch by id only after the reply confirms the full count. One mutex guards the stats, the stop
 * and wake flags and the cancel hook, and it is released while a request runs so that Stop and
 * GetStats can get in. One condition variable serves both the sleeping worker and callers waiting
 * on the stats. Stop is final: nothing clears its flag, so a worker started afterwards would exit
 * at once.
 */
#include "engine/services/EventUploader.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#if !defined(__EMSCRIPTEN__)
#include <httplib.h>
#endif
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/services/EventQueue.h"
#include "engine/services/HttpUrl.h"

namespace pz {
namespace {
class SteadyClock final : public RetryClock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

#if !defined(__EMSCRIPTEN__)
// The client's timeout setters take whole seconds and microseconds apart: 2.5 becomes 2 and
// 500000. A negative value counts as zero.
void SplitSeconds(double seconds, time_t& sec, time_t& usec) {
    const double clamped = std::max(0.0, seconds);
    sec = static_cast<time_t>(clamped);
    usec = static_cast<time_t>((clamped - static_cast<double>(sec)) * 1e6);
}

std::string FormatSeconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}
#endif
} // namespace

std::shared_ptr<RetryClock> RetryClock::Steady() {
    static const auto clock = std::make_shared<SteadyClock>();
    return clock;
}

EventUploader::EventUploader(EventQueue& queue, Settings settings, std::shared_ptr<RetryClock> clock)
    : m_Queue(queue), m_Settings(std::move(settings)), m_Clock(std::move(clock)) {}

// A std::thread destroyed while joinable ends the program, and the worker uses this object's
// members, so it has to be joined first.
EventUploader::~EventUploader() {
    Stop();
}

void EventUploader::Start() {
    if (m_Worker.joinable() || m_Settings.Url.empty())
        return;
    std::string why;
    // Set before the thread exists and not changed while it runs, so the worker reads m_Address
    // without the lock.
    m_Address = HttpUrl::Parse(m_Settings.Url, &why);
    if (!m_Address) {
        Log::Warning("Analytics upload: the collector URL " + why + "; events stay queued");
        return;
    }
#if defined(__EMSCRIPTEN__)
    // A page has no sockets and no threads, and a collector takes a page's requests only with
    // cross-origin headers set up for that page: the browser edition keeps its events queued in
    // the data folder (kept in the browser's storage) and sends none.
    Log::Warning("Analytics upload: the browser edition sends nothing to " + m_Settings.Url +
                 "; events stay queued in the data folder");
#else
    m_Worker = std::thread([this] { Run(); });
#endif
}

void EventUploader::Stop() {
    {
        // Send checks the stop flag and installs the cancel hook under this same lock. Either it
        // sees the flag and sends nothing, or the hook is already here to be called.
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
        if (m_CancelRequest)
            m_CancelRequest();
    }
    // The lock is released by now because the worker needs it to leave its wait and record its
    // last attempt; joining while holding it would deadlock.
    m_Changed.notify_all();
    if (m_Worker.joinable())
        m_Worker.join();
}

void EventUploader::Wake() {
    {
        std::lock_guard lock(m_Mutex);
        // The flag stays set until the worker consumes it, so a wake that arrives during a request
        // makes the next wait return at once.
        m_Woken = true;
    }
    m_Changed.notify_all();
}

EventUploader::Stats EventUploader::GetStats() const {
    std::lock_guard lock(m_Mutex);
    return m_Stats;
}

// `done` runs with m_Mutex held, so it must not call GetStats, Wake or anything else that takes
// that lock. It is tested before the first sleep, so a condition that already holds returns
// without blocking.
bool EventUploader::WaitFor(const std::function<bool(const Stats&)>& done, double timeoutSeconds) const {
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [&] { return done(m_Stats); });
}

bool EventUploader::WaitUntilEmpty(double timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::unique_lock lock(m_Mutex);
    // The queue is filled from other threads without telling this one: look again now and then.
    while (m_Queue.Size() != 0) {
        // The time is checked only once the queue was seen non-empty, so a zero timeout still
        // returns true for an empty queue.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_Changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

#if !defined(__EMSCRIPTEN__)
void EventUploader::Run() {
    std::unique_lock lock(m_Mutex);
    while (!m_Stop) {
        lock.unlock();
        const auto batch = m_Queue.Front(m_Settings.BatchSize);
        lock.lock();
        if (m_Stop)
            break;
        if (batch.empty()) {
            // There is no time limit here: an event added during this sleep goes out only after a
            // Wake. One added between the Front call and this wait is not missed, since its Wake
            // left m_Woken set.
            m_Changed.wait(lock, [&] { return m_Stop || m_Woken; });
            m_Woken = false;
            continue;
        }
        const double now = m_Clock->Now();
        if (now < m_Stats.NextAttempt) {
            // A test's clock moves only when it says so (Wake); the machine's would not wake us.
            const double wait = std::min(m_Stats.NextAttempt - now, 1.0);
            // A wake does not skip the back-off; it only makes the loop compare the clock again.
            // With 3.5 s left, the sleeps are 1, 1, 1 and 0.5 s.
            m_Changed.wait_for(lock, std::chrono::duration<double>(wait), [&] { return m_Stop || m_Woken; });
            m_Woken = false;
            continue;
        }
        // Send takes m_Mutex itself, so it must not be held here.
        lock.unlock();

        std::string body = "{\"events\":[";
        std::vector<std::string> ids;
        ids.reserve(batch.size());
        for (size_t i = 0; i < batch.size(); ++i) {
            if (i)
                body += ',';
            // Lines go in verbatim, so each must be a complete JSON value: lines a and b give
            // {"events":[a,b]}.
            body += batch[i].Line;
            ids.push_back(batch[i].Id);
        }
        body += "]}";
        std::string error;
        const bool delivered = Send(body, batch.size(), error);
        // Removal comes before the stats change, so a waiter woken by a higher Delivered count
        // finds the batch already taken out.
        if (delivered)
            m_Queue.Remove(ids);

        lock.lock();
        // An undelivered request that ends after Stop counts as an attempt but not as a failure,
        // and sets no back-off.
        ++m_Stats.Attempts;
        if (delivered) {
            if (m_Stats.ConsecutiveFailures > 0)
                Log::Info("Analytics upload: " + m_Settings.Url + " reached again");
            m_Stats.Delivered += batch.size();
            m_Stats.ConsecutiveFailures = 0;
            m_Stats.NextAttempt = 0;
        } else if (!m_Stop) {
            ++m_Stats.Failures;
            ++m_Stats.ConsecutiveFailures;
            // With the default settings the waits are 2, 4, 8, 16, 32 and 64 s, then 120 because
            // 128 is over the maximum. The exponent stops at 30 so the power stays finite however
            // long the outage lasts.
            const double backoff = std::min(m_Settings.MaxBackoff,
                                            m_Settings.FirstBackoff *
                                                std::pow(2.0, std::min(m_Stats.ConsecutiveFailures - 1, 30)));
            // The clock is read again because the request itself took time: the back-off counts
            // from the end of the attempt.
            m_Stats.NextAttempt = m_Clock->Now() + backoff;
            m_Stats.LastError = error;
            // One line when the collector goes away, not one per retry.
            if (m_Stats.ConsecutiveFailures == 1)
                Log::Warning("Analytics upload: " + m_Settings.Url + ": " + error + "; " +
                             std::to_string(m_Queue.Size()) +
                             " events stay queued, retrying with back-off from " + FormatSeconds(backoff) +
                             " s");
        }
        m_Changed.notify_all();
    }
}

bool EventUploader::Send(const std::string& body, size_t count, std::string& error) {
    // A plain http address is handed over as host and port, never as text the library parses.
    std::unique_ptr<httplib::Client> owned =
        m_Address->Scheme == "http" ? std::make_unique<httplib::Client>(m_Address->Host, m_Address->Port)
                                    : std::make_unique<httplib::Client>(m_Address->Origin());
    httplib::Client& client = *owned;
    time_t sec = 0, usec = 0;
    SplitSeconds(m_Settings.ConnectTimeout, sec, usec);
    client.set_connection_timeout(sec, usec);
    SplitSeconds(m_Settings.ReadTimeout, sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    client.set_keep_alive(false);
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stop) {
            error = "stopped";
            return false;
        }
        m_CancelRequest = [&client] { client.stop(); };
    }

    // The answer is a few bytes; a collector that streams on, or trickles byte by byte under the
    // per-read timeout, is cut off by size and by a watchdog on the whole request.
    std::string answer;
    bool tooLarge = false;
    httplib::Request request;
    request.method = "POST";
    request.path = m_Address->Path;
    request.body = body;
    request.set_header("Content-Type", "application/json");
    // Returning false makes the library abort the transfer. The size is checked before appending,
    // so `answer` never exceeds the limit: with 65000 bytes held and a limit of 65536, a chunk of
    // 1000 is refused.
    request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        if (answer.size() + size > m_Settings.MaxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        answer.append(data, size);
        return true;
    };
    std::mutex watchMutex;
    std::condition_variable watchDone;
    bool finished = false;
    bool timedOut = false;
    // The predicate covers a request that finishes before this thread starts waiting, when the
    // notification would otherwise be lost.
    std::thread watchdog([&] {
        std::unique_lock lock(watchMutex);
        if (!watchDone.wait_for(lock, std::chrono::duration<double>(std::max(0.0, m_Settings.RequestTimeout)),
                                [&] { return finished; })) {
            timedOut = true;
            client.stop();
        }
    });
    const auto result = client.send(request);
    {
        std::lock_guard lock(watchMutex);
        finished = true;
    }
    watchDone.notify_all();
    // The watchdog uses the client and other locals of this call, so it must end before they do.
    // After the join, timedOut can be read without its mutex.
    watchdog.join();
    {
        // The hook refers to the local client, so it is cleared before Send returns; otherwise a
        // later Stop would call into a destroyed object.
        std::lock_guard lock(m_Mutex);
        m_CancelRequest = nullptr;
    }
    // Our own cut-offs are tested before the library's result, because a request we aborted also
    // comes back as a plain error and the message would hide the cause.
    if (tooLarge) {
        error = "answered with more than " + std::to_string(m_Settings.MaxAnswerBytes) + " bytes";
        return false;
    }
    if (timedOut) {
        error = "took longer than " + FormatSeconds(m_Settings.RequestTimeout) + " s to answer";
        return false;
    }
    if (!result) {
        error = "no answer (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    if (result->status < 200 || result->status > 299) {
        error = "answered HTTP " + std::to_string(result->status);
        return false;
    }
    // A 2xx alone could come from a portal or proxy that never saw the batch.
    const auto parsed = JsonReader::Parse(answer);
    // A body that does not parse becomes a JSON null, which fails the object test below. A
    // negative, fractional or quoted count is refused too.
    const nlohmann::json reply = parsed ? *parsed : nlohmann::json();
    const auto accepted = reply.is_object() ? reply.find("accepted") : reply.end();
    if (!reply.is_object() || accepted == reply.end() || !accepted->is_number_unsigned()) {
        error = "answered HTTP " + std::to_string(result->status) + " without {\"accepted\": N}";
        return false;
    }
    // A partial count fails the whole batch: 48 of 50 keeps all 50 queued, since the reply does
    // not say which ones were taken.
    if (accepted->get<size_t>() != count) {
        error = "accepted " + std::to_string(accepted->get<size_t>()) + " of " + std::to_string(count) +
                " events";
        return false;
    }
    return true;
}

#endif

} // namespace pz
