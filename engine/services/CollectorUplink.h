#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace pz {

class EventQueue;
class EventUploader;

// The one queue and uploader that the analytics and attribution services share. The collector
// URL is a setting of the run (SetCollectorUrl); the queue lives in the data folder and is
// opened by the first service that starts, so nothing is queued or sent before a service was
// started (after the player's consent). Without a URL events are still queued, for a later run
// that has one. Main thread, except where said.
class CollectorUplink {
public:
    // The environment variable that sets the collector when the command line does not.
    static constexpr const char* EnvironmentVariable = "PAWZOLLA_COLLECTOR";
    // The file of the data folder that keeps the installation's player id, sent with each event.
    static constexpr const char* PlayerIdFileName = "player-id";

    // The URL for this run: the command line's, else the environment's, else `contentValue`.
    static std::string ResolveUrl(const std::string& commandLine, const std::string& contentValue);
    static void SetCollectorUrl(std::string url);
    static const std::string& CollectorUrl();

    // Opens the queue in the data folder and, with a URL, starts uploading. Repeated calls do
    // nothing until Shutdown.
    static void Start();
    static bool IsStarted();
    // Queues one event (no-op before Start) with the player id added, and wakes the uploader.
    static void Post(nlohmann::ordered_json event);
    // Stops the uploader (a request in flight is cut short) and closes the queue; what was not
    // delivered stays in the file for the next start.
    static void Shutdown();
    // The player withdrew consent: stops the uploader (a request in flight is cut short), forgets
    // every queued event and removes the queue file, also one left by an earlier run, so nothing
    // queued so far is ever sent. The next Start begins with an empty queue.
    static void Discard();

    // For tests and tools; empty before Start.
    static EventQueue* Queue();
    static EventUploader* Uploader();
};

} // namespace pz
