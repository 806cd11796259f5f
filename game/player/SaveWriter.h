#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

// Writes files off the frame on one worker thread. Requests are written in the order they were
// made; a request for a path that is still waiting its turn is replaced by the newer one (which
// holds everything the older did), so a later save is never overtaken by an earlier one. Each
// write is whatever `write` does (the game's is FileUtil::WriteAtomic: whole or not at all).
// Request, Flush and TakeErrors are for one thread (the main thread).
class SaveWriter {
public:
    using WriteFn = std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;

    explicit SaveWriter(WriteFn write);
    // Waits up to kExitBound for the queue to empty, then joins the worker (a worker still stuck
    // in a write after that is left to finish on its own, with the state it shares).
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    static constexpr std::chrono::seconds kExitBound{10};

    // Queues `bytes` to be written to `path`; returns at once.
    void Request(std::string path, std::vector<unsigned char> bytes);
    // Waits, up to `bound`, until every request made so far is written (or has failed); false
    // when the bound passed first.
    bool Flush(std::chrono::milliseconds bound);
    // The errors of the writes finished since the last call, oldest first.
    std::vector<std::string> TakeErrors();

private:
    struct State;
    std::shared_ptr<State> m_State;
};

} // namespace pz
