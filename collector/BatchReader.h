#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collector/StoredEvent.h"

namespace pz::collector {

// One batch as it arrived: the events that passed the schema and those kept aside, or the reason
// the whole body is refused (then nothing of it is stored).
struct Batch {
    std::vector<StoredEvent> Events;
    std::vector<RejectedEvent> Rejected;
    size_t Count() const { return Events.size() + Rejected.size(); }
};

// Turns a request body {"events":[...]} into a Batch. The body must be valid JSON in valid UTF-8,
// nested at most MaxDepth deep, an object with exactly the array "events" of at most MaxEvents.
class BatchReader {
public:
    static constexpr int MaxDepth = 16;
    static constexpr size_t MaxEvents = 1000;

    struct Result {
        int Status = 200; // 400 or 413 when the body is refused
        std::string Error;
        Batch Value;
    };
    static Result Read(const std::string& body, int64_t receivedMs);
};

} // namespace pz::collector
