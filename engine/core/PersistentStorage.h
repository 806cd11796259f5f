#pragma once

#include <functional>

namespace pz {

// Where the persistent data folder is kept. On a desktop it is the disk, and a file is kept once
// written. In a browser the folder lives in the page's memory and is copied to the browser's
// storage (IndexedDB) after each change; a copy replaces the stored folder whole or not at all,
// so a closed tab, a denied or full store leaves the last complete copy, never half a file.
// Main thread only.
class PersistentStorage {
public:
    // Asks for the data folder to be kept as it is now. FileUtil::WriteAtomic calls it after each
    // complete write; in a browser the copy runs in the background and coalesces with one that
    // is already running.
    static void Flush();
    // Replaces what Flush does (tests); an empty function restores the platform's own.
    static void SetFlushHandler(std::function<void()> handler);
};

} // namespace pz
