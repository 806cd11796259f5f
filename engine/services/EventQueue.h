#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pz {

// Events waiting for the collector, kept in a file of the data folder so that they survive a
// restart. The file holds one JSON object per line, oldest first, each with its "id" first:
//   {"id":"5f0c2a9e81d4b37a-12","service":"gameanalytics","kind":"design","event":"AppLaunch"}
// Appending writes one whole line; a line cut short by a crash (no newline, or not JSON) can
// only be the last one and is dropped when the file is read. Removing and capping rewrite the
// file through a temporary that is renamed over it, so the file is never half-written.
// A damaged line elsewhere is skipped: one warning counts them, and the file as it was is first
// copied aside. A file too large is set aside whole and the queue starts empty. A set-aside
// copy never replaces an earlier one (".corrupt", ".corrupt-2", ...). Every operation is
// thread-safe.
class EventQueue {
public:
    struct Limits {
        size_t MaxEvents = 2000;          // oldest dropped beyond this
        size_t MaxEventBytes = 16 * 1024; // an event larger than this is refused
        // A larger file is not read. It holds what the other two allow: up to a quarter more
        // lines than MaxEvents wait in the file before it is rewritten, each of at most
        // MaxEventBytes and its newline.
        size_t MaxFileBytes = FileBytesFor(2000, 16 * 1024);

        static constexpr size_t FileBytesFor(size_t events, size_t eventBytes) {
            return (events + events / 4 + 1) * (eventBytes + 1);
        }
    };
    struct Entry {
        std::string Id;
        std::string Line; // the event as stored, one JSON object without the newline
    };

    static constexpr const char* FileName = "event-queue.jsonl";

    // Reads the queue file at `path` (missing: an empty queue).
    explicit EventQueue(std::string path);
    EventQueue(std::string path, Limits limits);
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Gives the event an id, stores it and returns the id; empty when it was refused (not an
    // object, or too large), with one warning.
    std::string Append(nlohmann::ordered_json event);
    // Up to `max` of the oldest entries, oldest first.
    std::vector<Entry> Front(size_t max) const;
    // Forgets the entries with these ids (delivered); ids no longer queued are ignored.
    void Remove(const std::vector<std::string>& ids);
    size_t Size() const;
    // Events dropped because the queue was full, in this process.
    uint64_t Dropped() const;
    const std::string& Path() const { return m_Path; }

private:
    void Load();
    // Rewrites the file from memory; false (with one warning) when it could not.
    bool Rewrite();
    bool AppendLine(const std::string& line);
    void DropOldestOverCap();

    const std::string m_Path;
    const Limits m_Limits;
    mutable std::mutex m_Mutex;
    std::deque<Entry> m_Entries;
    std::string m_IdPrefix;
    uint64_t m_NextId = 1;
    uint64_t m_Dropped = 0;
    size_t m_LinesInFile = 0; // lines the file holds, some of them possibly already dropped
    bool m_Full = false;      // the drop warning is said once per overflow
    bool m_WriteFailing = false;
};

} // namespace pz
