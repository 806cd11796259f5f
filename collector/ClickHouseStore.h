#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "collector/EventStore.h"

namespace httplib {
class Client;
}

namespace pz::collector {

// The store at scale: a ClickHouse server over its HTTP interface. The tables are
// ReplacingMergeTree ordered by id and partitioned by day, so a resent id collapses into one row;
// reads use FINAL so that they see one row per id before the merges ran. Rows travel as
// RowBinary data in the request body, never inside the SQL text, over connections kept open.
class ClickHouseStore : public EventStore {
public:
    // url: clickhouse://HOST:PORT/DB; creates the database and tables when missing. Null with
    // `error` set when the URL is malformed or the server does not answer.
    static std::unique_ptr<ClickHouseStore> Open(const std::string& url, std::string& error);
    ~ClickHouseStore() override;

    WriteResult Write(const std::vector<StoredEvent>& events,
                      const std::vector<RejectedEvent>& rejected) override;
    bool ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) override;
    int64_t CountEvents() override;
    int64_t CountRejected() override;
    std::string Describe() const override;
    // Each write is a request of its own: while one is inserted the next group is sent.
    int ConcurrentWrites() const override { return 4; }

private:
    ClickHouseStore(std::string host, int port, std::string database);
    // Runs one statement (with `data` as its input rows when given); false with `error` (and
    // `status`, 0 when nothing answered) when it failed.
    bool Query(const std::string& sql, const std::string& data, std::string& answer, std::string& error,
               int* status = nullptr);
    int64_t Count(const std::string& table);
    // A connection to the server: an idle one kept from an earlier statement, else a new one.
    std::unique_ptr<httplib::Client> Borrow();
    void Return(std::unique_ptr<httplib::Client> client);
    static constexpr size_t kIdleConnections = 16;

    const std::string m_Host;
    const int m_Port;
    const std::string m_Database;
    std::mutex m_IdleMutex;
    std::vector<std::unique_ptr<httplib::Client>> m_Idle;
};

} // namespace pz::collector
