/*
 * Accepts event batches over HTTP and acknowledges one only after the store reports it stored. A
 * request passes the key check, BatchReader and then GroupCommitter, and the first step that fails
 * decides the error answer. Requests run on the library's pool threads and share the atomic
 * counters and the flag that marks a store outage. Call Bind, then Run, which blocks until Stop.
 */
#include "collector/CollectorServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "collector/BatchReader.h"
#include "collector/GroupCommitter.h"

namespace pz::collector {
namespace {
// The library listens with a backlog of 5: under many senders at once, connections beyond it are
// dropped and retried by the kernel a second later. Listening again on the socket raises it.
class HttpServer : public httplib::Server {
public:
    // The listening socket is a protected member of httplib::Server, hence the subclass. It exists
    // only after a successful bind.
    void RaiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// The kernel may cap this at its own limit.
constexpr int kBacklog = 1024;

// Building the body through the JSON library escapes quotes and control characters in the error
// text.
void Answer(httplib::Response& res, int status, const std::string& error) {
    res.status = status;
    res.set_content(nlohmann::json({{"error", error}}).dump(), "application/json");
}
// Compares without stopping at the first difference, so the time taken tells nothing of the key.
bool SameSecret(const std::string& a, const std::string& b) {
    // Bits are only ever added to diff, so a length mismatch recorded here cannot be undone by
    // matching bytes: "ab" against "abc" stays at 1.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}
} // namespace

CollectorServer::CollectorServer(EventStore& store, Settings settings)
    : m_Store(store), m_Settings(std::move(settings)), m_Committer(std::make_unique<GroupCommitter>(store)),
      m_Http(std::make_unique<HttpServer>()) {
    // The library takes seconds and microseconds: 1500 ms becomes 1 and 500000.
    const auto ms = m_Settings.ReadTimeout.count();
    m_Http->set_read_timeout(ms / 1000, (ms % 1000) * 1000);
    m_Http->set_write_timeout(ms / 1000, (ms % 1000) * 1000);
    // This timeout has whole seconds only, so anything under a second would round down to 0; 1 is
    // the minimum.
    m_Http->set_keep_alive_timeout(std::max<time_t>(1, ms / 1000));
    m_Http->set_payload_max_length(m_Settings.MaxBodyBytes);
    // The answer's headers and body go in separate writes: without this the second waits for the
    // client's delayed acknowledgement, some 40 ms a request.
    m_Http->set_tcp_nodelay(true);
    m_Http->set_keep_alive_max_count(1000);
    const int threads = m_Settings.Threads;
    // The server takes ownership of the pool. A kept-alive connection holds its worker between
    // requests, so the thread count also limits how many connections are served at once.
    m_Http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    m_Http->Post("/events",
                 [this](const httplib::Request& req, httplib::Response& res) { HandleEvents(req, res); });
    m_Http->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"ok\":true}", "application/json");
    });
    // Runs for every error status, including those HandleEvents set itself; the empty-body test
    // leaves their messages in place.
    m_Http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            Answer(res, res.status, res.status == 413 ? "body too large" : "no such resource");
    });
    m_Http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, 500, "internal error");
    });
}

CollectorServer::~CollectorServer() {
    Stop();
}

int CollectorServer::Bind() {
    // Both branches give -1 on failure, and a requested port of 0 returns the one the system
    // picked.
    const int port = m_Settings.Port == 0 ? m_Http->bind_to_any_port(m_Settings.Host)
                     : m_Http->bind_to_port(m_Settings.Host, m_Settings.Port) ? m_Settings.Port
                                                                              : -1;
    if (port > 0)
        static_cast<HttpServer&>(*m_Http).RaiseBacklog(kBacklog);
    return port;
}

void CollectorServer::Run() {
    m_Http->listen_after_bind();
}

void CollectorServer::Stop() {
    m_Http->stop();
}

bool CollectorServer::KeyMatches(const httplib::Request& req) const {
    if (m_Settings.IngestKey.empty())
        return true;
    // The game's uploader can only carry the key in its URL; other senders may use the header.
    std::string given = req.get_param_value("key");
    const std::string auth = req.get_header_value("Authorization");
    // The header counts only when the URL has no key, so a wrong key in the URL is refused even
    // beside a right header.
    if (given.empty() && auth.rfind("Bearer ", 0) == 0)
        given = auth.substr(7);
    return SameSecret(given, m_Settings.IngestKey);
}

void CollectorServer::HandleEvents(const httplib::Request& req, httplib::Response& res) {
    auto verbose = [&](const std::string& line) {
        if (m_Settings.Verbose)
            m_Settings.Verbose(req.remote_addr + " " + line);
    };
    // Checked before the body is parsed, so a sender without the key costs no JSON work.
    if (!KeyMatches(req)) {
        ++m_Counters.Refused;
        verbose("401 wrong or missing ingest key");
        return Answer(res, 401, "wrong or missing ingest key");
    }
    // The clock is read once, so all events of a batch share one arrival time.
    BatchReader::Result read = BatchReader::Read(req.body, NowMs());
    if (read.Status != 200) {
        ++m_Counters.Refused;
        verbose(std::to_string(read.Status) + " " + read.Error);
        return Answer(res, read.Status, read.Error);
    }
    // Both counts are taken now because the batch is moved away in the commit below.
    const size_t count = read.Value.Count();
    const size_t rejected = read.Value.Rejected.size();
    const EventStore::WriteResult result =
        m_Committer->Commit(std::move(read.Value), m_Settings.StoreTimeout);
    if (result.Status != EventStore::Outcome::Stored) {
        ++m_Counters.Failed;
        // The operator hears of an outage once, and again when it ends.
        if (!m_StoreFailing.exchange(true))
            std::cerr << "pawzolla-collector: cannot store batches in " << m_Store.Describe() << ": "
                      << result.Error << "; answering 503 until it can\n";
        verbose("503 " + result.Error);
        res.set_header("Retry-After", "5");
        return Answer(res, 503,
                      result.Status == EventStore::Outcome::Full ? "store full" : "store unavailable");
    }
    // exchange returns the old value, so of several threads that succeed at once just one reports
    // the recovery.
    if (m_StoreFailing.exchange(false))
        std::cerr << "pawzolla-collector: " << m_Store.Describe() << " stores batches again\n";
    ++m_Counters.Batches;
    // Count includes the events kept aside: with 10 received and 2 aside, Events grows by 8 and
    // Rejected by 2, while the answer accepts all 10 because those 2 are stored too.
    m_Counters.Events += count - rejected;
    m_Counters.Rejected += rejected;
    verbose("200 " + std::to_string(count) + " events, " + std::to_string(rejected) + " kept aside");
    res.set_content("{\"accepted\":" + std::to_string(count) + "}", "application/json");
}

} // namespace pz::collector
