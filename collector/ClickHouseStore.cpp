/*
 * Keeps events and rejected events in two ClickHouse tables, talking to the server by HTTP POST.
 * Open parses the URL, builds the store and creates the database and tables; after that Write,
 * ReadProgression and the counts all go through Query. Query borrows a client from a mutex-guarded
 * idle list, sends one statement and gives the client back if the server answered, so several
 * threads can run statements at once on separate connections. Write encodes rows by position, so
 * its order of calls and the column order in the table definitions must change together.
 */
#include "collector/ClickHouseStore.h"

#include <httplib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace pz::collector {
namespace {
// The database name is pasted straight into SQL text, so only ASCII letters, digits and
// underscores get through, 1 to 64 of them. Loosening this would let a name change the meaning of
// a statement.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}

// Rows travel as RowBinary: each column in table order, integers little-endian, a String as its
// length (LEB128) and its bytes, a Nullable as a byte (1: null) and the value when there is one.
// Cheaper to write here and to read there than text, and no byte of a value needs escaping.
class RowBinary {
public:
    // Seven bits go out per byte, lowest first, with the high bit set while more follow: a length
    // of 300 becomes 0xAC 0x02. The loop tests at its end so that an empty string still writes its
    // single zero byte.
    void Text(const std::string& s) {
        uint64_t n = s.size();
        do {
            const auto byte = static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            m_Out.push_back(byte);
            n >>= 7;
        } while (n);
        m_Out += s;
    }
    // The width written is that of T, so the argument's C++ type must match the column: int64_t
    // for Int64, double for Float64, uint16_t for Date. A narrower type would shift every byte
    // after it.
    template <typename T> void Fixed(T v) {
        static_assert(std::is_arithmetic_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T)); // the machines the server runs on are little-endian
        m_Out.append(bytes, sizeof(T));
    }
    // A null is the flag byte alone; writing a placeholder value after it would be read as the
    // start of the next column.
    template <typename T> void Optional(const std::optional<T>& v) {
        m_Out.push_back(v ? 0 : 1);
        if (v)
            Fixed(*v);
    }
    // A Date: days since 1970-01-01 (UTC).
    void Day(int64_t ms) { Fixed(static_cast<uint16_t>(std::max<int64_t>(ms, 0) / 86'400'000)); }
    bool Empty() const { return m_Out.empty(); }
    std::string Take() { return std::move(m_Out); }

private:
    std::string m_Out;
};
static_assert(std::endian::native == std::endian::little);

// The engine keeps the row of highest version under an id; the earliest arrival gets the highest,
// so the first event stored under an id stays (as in the embedded store).
uint64_t FirstWins(int64_t receivedMs) {
    // An arrival at 1000 gets UINT64_MAX - 1000, which beats UINT64_MAX - 2000 for a resend at
    // 2000. Negative times count as 0, since the cast would turn them into huge numbers.
    return UINT64_MAX - static_cast<uint64_t>(std::max<int64_t>(receivedMs, 0));
}

// Merges work inside one partition, so an id resent on a later day is collapsed by FINAL when
// read, not by a merge.
std::string Tables(const std::string& db) {
    return "CREATE TABLE IF NOT EXISTS " + db +
           ".events (id String, session String, player String, seq Int64, received_ms Int64, day Date, "
           "service String, "
           "request String, name String, level Nullable(Int64), score Nullable(Int64), value "
           "Nullable(Float64), "
           "body String, version UInt64) ENGINE = ReplacingMergeTree(version) PARTITION BY day ORDER BY id";
}
std::string RejectedTable(const std::string& db) {
    return "CREATE TABLE IF NOT EXISTS " + db +
           ".rejected (key String, received_ms Int64, day Date, reason String, body String, version UInt64) "
           "ENGINE = ReplacingMergeTree(version) PARTITION BY day ORDER BY key";
}
} // namespace

std::unique_ptr<ClickHouseStore> ClickHouseStore::Open(const std::string& url, std::string& error) {
    const std::string rest = url.substr(std::string("clickhouse://").size());
    const size_t colon = rest.find(':');
    const size_t slash = rest.find('/');
    auto malformed = [&] {
        error = "the store URL \"" + url + "\" is not clickhouse://HOST:PORT/DB (DB: letters, digits, _)";
        return nullptr;
    };
    // A colon after the slash belongs to the path, and a colon at 0 means there is no host.
    if (colon == std::string::npos || slash == std::string::npos || colon > slash || colon == 0)
        return malformed();
    const std::string port = rest.substr(colon + 1, slash - colon - 1);
    const std::string db = rest.substr(slash + 1);
    // At most five digits, and digits only, so std::stoi below can neither throw nor overflow.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        !IsIdentifier(db))
        return malformed();
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<ClickHouseStore> store(new ClickHouseStore(rest.substr(0, colon), std::stoi(port), db));
    std::string answer;
    // The database has to exist before its tables. Each statement does nothing when its object is
    // already there, so opening an existing store is harmless.
    for (const std::string& sql : {"CREATE DATABASE IF NOT EXISTS " + db, Tables(db), RejectedTable(db)})
        if (!store->Query(sql, {}, answer, error)) {
            error = store->Describe() + ": " + error;
            return nullptr;
        }
    return store;
}

ClickHouseStore::ClickHouseStore(std::string host, int port, std::string database)
    : m_Host(std::move(host)), m_Port(port), m_Database(std::move(database)) {}

// Defined here because the header only forward-declares httplib::Client, and destroying the idle
// list needs the full type.
ClickHouseStore::~ClickHouseStore() = default;

std::string ClickHouseStore::Describe() const {
    return "clickhouse://" + m_Host + ":" + std::to_string(m_Port) + "/" + m_Database;
}

// Takes the most recently returned client. The lock covers the list alone and is released before a
// new client is set up.
std::unique_ptr<httplib::Client> ClickHouseStore::Borrow() {
    {
        std::lock_guard lock(m_IdleMutex);
        if (!m_Idle.empty()) {
            std::unique_ptr<httplib::Client> client = std::move(m_Idle.back());
            m_Idle.pop_back();
            return client;
        }
    }
    auto client = std::make_unique<httplib::Client>(m_Host, m_Port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(2, 0);
    client->set_read_timeout(30, 0);
    client->set_write_timeout(30, 0);
    return client;
}

// When the list is full the client is not stored and is destroyed with the parameter, which closes
// its connection.
void ClickHouseStore::Return(std::unique_ptr<httplib::Client> client) {
    std::lock_guard lock(m_IdleMutex);
    if (m_Idle.size() < kIdleConnections)
        m_Idle.push_back(std::move(client));
}

bool ClickHouseStore::Query(const std::string& sql, const std::string& data, std::string& answer,
                            std::string& error, int* status) {
    std::unique_ptr<httplib::Client> client = Borrow();
    // Without data the SQL is the request body. With data the body belongs to the rows, so the SQL
    // moves to the URL and must be percent-encoded.
    httplib::Result result = data.empty()
                                 ? client->Post("/", sql, "text/plain")
                                 : client->Post("/?query=" + httplib::detail::encode_query_param(sql), data,
                                                "application/octet-stream");
    // A connection that answered is kept for the next statement; one that failed is dropped.
    if (result)
        Return(std::move(client));
    if (status)
        *status = result ? result->status : 0;
    if (!result) {
        error = "no answer (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    // An error status still counts as an answer, so the connection was kept above. `answer` is
    // written on success alone.
    if (result->status != 200) {
        error = "HTTP " + std::to_string(result->status) + ": " + result->body.substr(0, 300);
        return false;
    }
    answer = std::move(result->body);
    return true;
}

EventStore::WriteResult ClickHouseStore::Write(const std::vector<StoredEvent>& events,
                                               const std::vector<RejectedEvent>& rejected) {
    // An empty table insert is skipped and counts as stored; sending it would make Query take the
    // INSERT for a statement without data.
    auto insert = [&](const std::string& table, const std::string& rows) -> WriteResult {
        if (rows.empty())
            return {};
        std::string answer, error;
        int status = 0;
        if (Query("INSERT INTO " + m_Database + "." + table + " FORMAT RowBinary", rows, answer, error,
                  &status))
            return {};
        // ClickHouse's code 243: not enough space on the disk.
        const bool full = error.find("Code: 243") != std::string::npos;
        return {full ? Outcome::Full : Outcome::Unavailable, error};
    };
    RowBinary rows;
    // Same order as the columns in Tables; RowBinary carries no names, so a swap of two String
    // fields would go unnoticed.
    for (const StoredEvent& e : events) {
        rows.Text(e.Id);
        rows.Text(e.Session);
        rows.Text(e.Player);
        rows.Fixed(e.Seq);
        rows.Fixed(e.ReceivedMs);
        rows.Day(e.ReceivedMs);
        rows.Text(e.Service);
        rows.Text(e.Request);
        rows.Text(e.Name);
        rows.Optional(e.Level);
        rows.Optional(e.Score);
        rows.Optional(e.Value);
        rows.Text(e.Body);
        rows.Fixed(FirstWins(e.ReceivedMs));
    }
    RowBinary aside;
    // Same order as the columns in RejectedTable.
    for (const RejectedEvent& r : rejected) {
        aside.Text(r.Key);
        aside.Fixed(r.ReceivedMs);
        aside.Day(r.ReceivedMs);
        aside.Text(r.Reason);
        aside.Text(r.Body);
        aside.Fixed(FirstWins(r.ReceivedMs));
    }
    // Two inserts are not one transaction; a failure between them leaves rows a resend rewrites
    // into the same ids, which the table keeps once.
    if (WriteResult r = insert("events", rows.Take()); r.Status != Outcome::Stored)
        return r;
    return insert("rejected", aside.Take());
}

// Selects rows with a level, from progression and from design events, the latter given the status
// "time". An event without a player is grouped under its session. Rows are appended, so after a
// failure `rows` may hold those read before it.
bool ClickHouseStore::ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) {
    std::string answer;
    if (!Query("SELECT if(player = '', session, player) AS who, seq, received_ms, "
               "if(request = 'design', 'time', name) AS status, level, ifNull(value, 0) AS seconds FROM " +
                   m_Database +
                   ".events FINAL WHERE isNotNull(level) ORDER BY who, received_ms, session, seq FORMAT "
                   "JSONEachRow",
               {}, answer, error))
        return false;
    std::istringstream lines(answer);
    std::string line;
    while (std::getline(lines, line)) {
        // Parsing with exceptions off yields a discarded value for bad text, which the object test
        // below catches.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) {
            error = "an answer row is not JSON";
            return false;
        }
        ProgressionRow row;
        row.Player = j.value("who", "");
        // 64-bit integers come quoted from ClickHouse's JSON output.
        auto number = [&](const char* key) {
            const auto& v = j[key];
            return v.is_string() ? std::stoll(v.get<std::string>()) : v.is_number() ? v.get<int64_t>() : 0;
        };
        row.Seq = number("seq");
        row.ReceivedMs = number("received_ms");
        row.Status = j.value("status", "");
        row.Level = number("level");
        row.Seconds = j["seconds"].is_number() ? j["seconds"].get<double>() : 0;
        rows.push_back(std::move(row));
    }
    return true;
}

int64_t ClickHouseStore::Count(const std::string& table) {
    std::string answer, error;
    // Without FINAL, resent ids not yet merged would be counted more than once.
    if (!Query("SELECT count() FROM " + m_Database + "." + table + " FINAL", {}, answer, error))
        return -1;
    try {
        // The answer is a number followed by a newline, where std::stoll stops; text that is no
        // number throws and becomes -1.
        return std::stoll(answer);
    } catch (const std::exception&) {
        return -1;
    }
}

int64_t ClickHouseStore::CountEvents() {
    return Count("events");
}

int64_t ClickHouseStore::CountRejected() {
    return Count("rejected");
}

} // namespace pz::collector
