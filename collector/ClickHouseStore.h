#pragma once

#include <memory>
#include <mutex>

#include "collector/EventStore.h"

namespace pz::collector {

// The store at scale: a ClickHouse server over its HTTP interface. The tables are
// ReplacingMergeTree ordered by id and partitioned by day, so a resent id collapses into one row;
// reads use FINAL so that they see one row per id before the merges ran. Rows travel as
// JSONEachRow data in the request body, never inside the SQL text.
class ClickHouseStore : public EventStore {
public:
    // url: clickhouse://HOST:PORT/DB; creates the database and tables when missing. Null with
    // `error` set when the URL is malformed or the server does not answer.
    static std::unique_ptr<ClickHouseStore> Open(const std::string& url, std::string& error);

    WriteResult Write(const std::vector<StoredEvent>& events,
                      const std::vector<RejectedEvent>& rejected) override;
    bool ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) override;
    int64_t CountEvents() override;
    int64_t CountRejected() override;
    std::string Describe() const override;
    // Each write is a request of its own: while one is inserted the next group is sent.
    int ConcurrentWrites() const override { return 4; }

private:
    ClickHouseStore(std::string host, int port, std::string database)
        : m_Host(std::move(host)), m_Port(port), m_Database(std::move(database)) {}
    // Runs one statement (with `data` as its input rows when given); false with `error` (and
    // `status`, 0 when nothing answered) when it failed.
    bool Query(const std::string& sql, const std::string& data, std::string& answer, std::string& error,
               int* status = nullptr);
    int64_t Count(const std::string& table);

    const std::string m_Host;
    const int m_Port;
    const std::string m_Database;
};

} // namespace pz::collector
