#pragma once

#include <map>
#include <string>

namespace pz {

// The install-attribution service: in-app events with string parameters once initialised and
// started, queued for the collector (CollectorUplink) and recorded in the event log as type
// "services" (service "attribution"). Events before Start are dropped. Main thread only.
class AttributionService {
public:
    using Params = std::map<std::string, std::string>;

    // Notes whether a developer key was given; the callback receiver is the caller.
    static void Initialize(const std::string& developerKey);
    // Starts sending (and the shared uplink); needs Initialize first.
    static void Start();
    static bool IsStarted();
    // Stops sending (the player withdrew consent) until the next Start.
    static void Stop();
    static void SendEvent(const std::string& name, const Params& params);
    static void ResetForTests();
};

} // namespace pz
