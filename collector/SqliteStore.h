#pragma once

#include <mutex>

#include "collector/EventStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pz::collector {

// The embedded store: one SQLite file in WAL mode, synchronous commits (a batch is on disk before
// Write returns), the events table keyed by id. Statements are prepared once with parameters.
class SqliteStore : public EventStore {
public:
    // Opens or creates the file; null with `error` set when it cannot.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    WriteResult Write(const std::vector<StoredEvent>& events,
                      const std::vector<RejectedEvent>& rejected) override;
    bool ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) override;
    int64_t CountEvents() override;
    int64_t CountRejected() override;
    std::string Describe() const override { return "sqlite:" + m_Path; }

private:
    explicit SqliteStore(std::string path) : m_Path(std::move(path)) {}
    bool Prepare(std::string& error);
    int64_t Count(const char* sql);
    WriteResult Fail(const char* what);

    const std::string m_Path;
    std::mutex m_Mutex; // one connection, one caller at a time
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_InsertEvent = nullptr;
    sqlite3_stmt* m_InsertRejected = nullptr;
};

} // namespace pz::collector
