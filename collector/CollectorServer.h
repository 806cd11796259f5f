#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "collector/EventStore.h"

namespace httplib {
class Server;
class Request;
class Response;
} // namespace httplib

namespace pz::collector {

class GroupCommitter;

// The HTTP side: POST /events takes a batch {"events":[...]}, answers {"accepted": N} once the
// batch is durable, 400/401/413/503 otherwise (then nothing of it is stored). GET /health answers
// 200 while the server runs.
class CollectorServer {
public:
    struct Settings {
        std::string Host = "127.0.0.1";
        int Port = 8080; // 0: any free port
        size_t MaxBodyBytes = size_t{1} << 20;
        std::chrono::milliseconds ReadTimeout{5000};  // a client silent this long is dropped
        std::chrono::milliseconds StoreTimeout{8000}; // below the uploader's 10 s read timeout
        int Threads = 64;
        std::string IngestKey;                           // empty: no key is asked
        std::function<void(const std::string&)> Verbose; // one line per request, when set
    };
    struct Counters {
        std::atomic<uint64_t> Batches{0};
        std::atomic<uint64_t> Events{0};   // acknowledged, resends counted
        std::atomic<uint64_t> Rejected{0}; // kept aside, resends counted
        std::atomic<uint64_t> Refused{0};  // requests answered 4xx
        std::atomic<uint64_t> Failed{0};   // requests answered 503
    };

    CollectorServer(EventStore& store, Settings settings);
    ~CollectorServer();
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // Binds the address; the port bound (the one asked, or a free one for 0), -1 on failure.
    int Bind();
    // Serves until Stop; call after Bind, on the thread that owns the server.
    void Run();
    // Ends Run from any thread (a signal handler's thread included, via a flag watcher).
    void Stop();
    const Counters& Stats() const { return m_Counters; }

private:
    void HandleEvents(const httplib::Request& req, httplib::Response& res);
    bool KeyMatches(const httplib::Request& req) const;

    EventStore& m_Store;
    Settings m_Settings;
    Counters m_Counters;
    std::unique_ptr<GroupCommitter> m_Committer;
    std::unique_ptr<httplib::Server> m_Http;
    std::atomic<bool> m_StoreFailing{false};
};

} // namespace pz::collector
