// Load on the collector: 32 clients (by default) send batches of 50 events as fast as the server
// answers, for a number of seconds, to a server in this process on a store of choice. Reports
// the events per second acknowledged, checks that the store holds every one of them (durable, each
// once), and the answer times' median and 99th percentile, against the goals given.
//
//   bench_collector [--store URL] [--seconds S] [--clients C] [--goal EVENTS_PER_SECOND]
//   (default store: a fresh SQLite file in the temporary folder; goal: 20000, p99 50 ms)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <unistd.h>

#include "collector/CollectorServer.h"
#include "collector/EventStore.h"

namespace {
using Clock = std::chrono::steady_clock;
using pz::collector::CollectorServer;
using pz::collector::EventStore;

// A batch as the game sends it: 50 events of the usual size, ids unique to the client and batch.
std::string Batch(const std::string& session, int first, int count) {
    std::string body = "{\"events\":[";
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        body += (i ? "," : "");
        if (n % 5 == 0)
            body += "{\"id\":\"" + session + "-" + std::to_string(n) +
                    "\",\"service\":\"gameanalytics\",\"request\":\"progression\",\"status\":\"start\","
                    "\"level\":\"Level_0007\",\"player\":\"" +
                    session + "\"}";
        else
            body +=
                "{\"id\":\"" + session + "-" + std::to_string(n) +
                "\",\"service\":\"gameanalytics\",\"request\":\"design\",\"event\":\"TouchedObject:0007\","
                "\"value\":" +
                std::to_string(n) + ",\"player\":\"" + session + "\"}";
    }
    return body + "]}";
}
} // namespace

int main(int argc, char** argv) {
    std::string url;
    double seconds = 5, goal = 20000;
    int clients = 32;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--store")
            url = argv[i + 1];
        else if (option == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (option == "--clients")
            clients = std::atoi(argv[i + 1]);
        else if (option == "--goal")
            goal = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench_collector: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::filesystem::path scratch;
    if (url.empty()) {
        scratch = std::filesystem::temp_directory_path() /
                  ("pawzolla-collector-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        url = "sqlite:" + (scratch / "bench.sqlite").string();
    }
    std::string error;
    std::unique_ptr<EventStore> store = EventStore::Open(url, error);
    if (!store) {
        std::fprintf(stderr, "bench_collector: %s\n", error.c_str());
        return 1;
    }
    const int64_t before = store->CountEvents();
    CollectorServer::Settings settings;
    settings.Port = 0;
    CollectorServer server(*store, settings);
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });

    constexpr int kBatch = 50;
    std::atomic<int64_t> acknowledged{0}, failures{0};
    std::mutex mutex;
    std::vector<double> latencies;
    const auto start = Clock::now();
    const auto stop = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    const std::string run =
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            char session[17];
            std::snprintf(session, sizeof session, "%08x%08x", static_cast<unsigned>(std::stoul(run)),
                          static_cast<unsigned>(c));
            std::vector<double> mine;
            for (int b = 0; Clock::now() < stop; ++b) {
                const std::string body = Batch(session, b * kBatch, kBatch);
                const auto sent = Clock::now();
                // A connection per batch, as the game's uploader makes it.
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(false);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(30, 0);
                const auto r = client.Post("/events", body, "application/json");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (r && r->status == 200) {
                    acknowledged += kBatch;
                } else {
                    if (failures++ == 0)
                        std::fprintf(stderr, "bench_collector: first failure after %.2f s: %s\n",
                                     std::chrono::duration<double>(Clock::now() - start).count(),
                                     r ? (std::to_string(r->status) + " " + r->body).c_str()
                                       : httplib::to_string(r.error()).c_str());
                    b--; // the same batch again, as the game would
                }
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    server.Stop();
    serving.join();

    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, size_t(p * latencies.size()))];
    };
    const int64_t stored = store->CountEvents() - before;
    const double rate = acknowledged / elapsed;
    const double p99 = percentile(0.99);
    std::printf("store        %s\nclients      %d, batches of %d, %.1f s\n", store->Describe().c_str(),
                clients, kBatch, elapsed);
    std::printf("acknowledged %lld events, %.0f events/s (goal %.0f)\nstored       %lld events%s\n",
                static_cast<long long>(acknowledged.load()), rate, goal, static_cast<long long>(stored),
                stored == acknowledged ? " (all acknowledged, each once)" : " (MISMATCH)");
    std::printf("answers      %zu, %lld failed; median %.1f ms, p99 %.1f ms (goal < 50 ms)\n",
                latencies.size(), static_cast<long long>(failures.load()), percentile(0.5), p99);
    if (!scratch.empty()) {
        store.reset();
        std::filesystem::remove_all(scratch);
    }
    const bool met = rate >= goal && p99 < 50 && stored == acknowledged && failures == 0;
    std::printf("%s\n", met ? "goals met" : "goals NOT met");
    return met ? 0 : 1;
}
