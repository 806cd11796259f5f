/*
 * Chooses the storage backend by the URL's prefix and leaves opening the store, with its error
 * text, to that backend.
 */
#include "collector/EventStore.h"

#include "collector/ClickHouseStore.h"
#include "collector/SqliteStore.h"

namespace pz::collector {

std::unique_ptr<EventStore> EventStore::Open(const std::string& url, std::string& error) {
    // rfind at position 0 tests the prefix alone; "sqlite:data/a.db" leaves "data/a.db".
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) {
            error = "the store URL \"sqlite:\" names no file (sqlite:PATH)";
            return nullptr;
        }
        return SqliteStore::Open(path, error);
    }
    if (url.rfind("clickhouse://", 0) == 0)
        return ClickHouseStore::Open(url, error);
    error = "unknown store URL \"" + url + "\" (sqlite:PATH or clickhouse://HOST:PORT/DB)";
    return nullptr;
}

} // namespace pz::collector
