#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collector/StoredEvent.h"

namespace pz::collector {

// Where the collector keeps what it received. Write is all or nothing, and keeps each id once: a
// batch written again changes nothing. One writer thread calls Write; Read* may run beside it.
class EventStore {
public:
    enum class Outcome {
        Stored,      // durable: the batch may be acknowledged
        Full,        // no space left (disk full, size cap): nothing was stored
        Unavailable, // the store cannot be reached or is busy: nothing was stored, try again
    };
    struct WriteResult {
        Outcome Status = Outcome::Stored;
        std::string Error;
    };

    virtual ~EventStore() = default;
    // Stores the events and the rejected events in one transaction.
    virtual WriteResult Write(const std::vector<StoredEvent>& events,
                              const std::vector<RejectedEvent>& rejected) = 0;
    // Every progression event, each id once; false with `error` set when the store cannot be read.
    virtual bool ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) = 0;
    // Distinct events and rejected events held; -1 when the store cannot be read.
    virtual int64_t CountEvents() = 0;
    virtual int64_t CountRejected() = 0;
    // How many Write calls may run at once (each on its own thread).
    virtual int ConcurrentWrites() const { return 1; }
    // The URL without anything secret, for log lines.
    virtual std::string Describe() const = 0;

    // Opens the store a URL names: "sqlite:PATH" or "clickhouse://HOST:PORT/DB". Null with `error`
    // set when the URL is not one of these or the store cannot be opened.
    static std::unique_ptr<EventStore> Open(const std::string& url, std::string& error);
};

} // namespace pz::collector
