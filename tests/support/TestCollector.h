#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/BoundedWait.h"

namespace pz::test {

// A collector on 127.0.0.1 for upload tests: it takes {"events":[...]} batches, keeps each
// event once by its id (as the real one does) and answers {"accepted": N}; it can be told to
// misbehave. Stopped and started again, it keeps what it received and its port.
class TestCollector {
public:
    enum class Mode {
        Accept,    // 200 with the acknowledgement
        Fail500,   // 500
        Garbage,   // 200 with a page that is not the acknowledgement
        HangAfter, // stores the batch, then answers only after the client gave up
        Endless,   // stores the batch, then streams an answer that never ends, as fast as it can
        Trickle,   // stores the batch, then sends its answer a byte every 20 ms, for ever
    };

    TestCollector() = default;
    ~TestCollector() { Stop(); }
    TestCollector(const TestCollector&) = delete;
    TestCollector& operator=(const TestCollector&) = delete;

    // Listens (on `port`, else on a fresh ephemeral port the first time and the same port
    // later); false if it could not.
    bool Start(int port = 0) {
        Stop();
        if (port != 0)
            m_Port = port;
        m_Server = std::make_unique<httplib::Server>();
        m_Server->Post("/events",
                       [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        if (m_Port == 0)
            m_Port = m_Server->bind_to_any_port("127.0.0.1");
        else if (!m_Server->bind_to_port("127.0.0.1", m_Port))
            return false;
        if (m_Port <= 0)
            return false;
        m_Thread =
            std::make_unique<BoundedThread>([server = m_Server.get()] { server->listen_after_bind(); });
        // A stop before the server runs would be lost and leave it listening for good; a server
        // that cannot listen ends its thread at once.
        const bool running =
            YieldUntil([&] { return m_Server->is_running() || m_Thread->Ended(); }) && m_Server->is_running();
        if (!running)
            Stop();
        return running;
    }
    void Stop() {
        {
            std::lock_guard lock(m_Mutex);
            m_ReleaseHang = true;
        }
        m_Changed.notify_all();
        if (m_Server)
            m_Server->stop();
        if (m_Thread)
            m_Thread->Join("the test collector's server did not stop");
        m_Thread.reset();
        m_Server.reset();
        std::lock_guard lock(m_Mutex);
        m_ReleaseHang = false;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/events"; }
    int Port() const { return m_Port; }

    void SetMode(Mode mode) {
        std::lock_guard lock(m_Mutex);
        m_Mode = mode;
    }
    // Event ids in the order they first arrived, each once.
    std::vector<std::string> Ids() const {
        std::lock_guard lock(m_Mutex);
        return m_Ids;
    }
    // The events, each once, in arrival order.
    std::vector<nlohmann::json> Events() const {
        std::lock_guard lock(m_Mutex);
        return m_Events;
    }
    // Events received, resends counted.
    size_t Received() const {
        std::lock_guard lock(m_Mutex);
        return m_Received;
    }
    int Requests() const {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }
    // Waits (real time, generously) until `n` distinct events arrived.
    bool WaitForEvents(size_t n, double seconds = 20) const {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return m_Ids.size() >= n; });
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(m_Mutex);
        ++m_Requests;
        const Mode mode = m_Mode;
        if (mode == Mode::Fail500) {
            res.status = 500;
            m_Changed.notify_all();
            return;
        }
        if (mode == Mode::Garbage) {
            res.set_content("<html><body>Welcome to the hotel network</body></html>", "text/html");
            m_Changed.notify_all();
            return;
        }
        const auto batch = nlohmann::json::parse(req.body, nullptr, false);
        if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) {
            res.status = 400;
            return;
        }
        for (const auto& e : batch["events"]) {
            ++m_Received;
            const std::string id = e.value("id", "");
            if (m_Seen.insert(id).second) {
                m_Ids.push_back(id);
                m_Events.push_back(e);
            }
        }
        m_Changed.notify_all();
        if (mode == Mode::HangAfter) {
            // Long past the client's read timeout; Stop releases it.
            m_Changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_ReleaseHang; });
        }
        if (mode == Mode::Endless || mode == Mode::Trickle) {
            // Until the client hangs up or Stop; each provider call sends one piece.
            const bool trickle = mode == Mode::Trickle;
            res.set_chunked_content_provider(
                "application/json", [this, trickle](size_t, httplib::DataSink& sink) {
                    static const std::string piece(16 * 1024, ' ');
                    if (trickle) {
                        std::unique_lock wait(m_Mutex);
                        if (m_Changed.wait_for(wait, std::chrono::milliseconds(20),
                                               [&] { return m_ReleaseHang; }))
                            return false;
                    }
                    return sink.write(piece.data(), trickle ? 1 : piece.size());
                });
            return;
        }
        res.set_content(nlohmann::json({{"accepted", batch["events"].size()}}).dump(), "application/json");
    }

    std::unique_ptr<httplib::Server> m_Server;
    std::unique_ptr<BoundedThread> m_Thread;
    int m_Port = 0;
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    Mode m_Mode = Mode::Accept;
    bool m_ReleaseHang = false;
    std::set<std::string> m_Seen;
    std::vector<std::string> m_Ids;
    std::vector<nlohmann::json> m_Events;
    size_t m_Received = 0;
    int m_Requests = 0;
};

} // namespace pz::test
