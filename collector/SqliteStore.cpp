/*
 * Keeps events and rejected events in one SQLite file behind a single connection. Open calls
 * Prepare, which sets the journal mode, creates the tables and compiles the two inserts; Write
 * reuses these statements inside one transaction, and its errors go through Fail, which rolls
 * back. The connection is opened without SQLite's own locking, so m_Mutex is held for the whole of
 * each write, read and count.
 */
#include "collector/SqliteStore.h"

#include <sqlite3.h>

namespace pz::collector {
namespace {
// The primary keys, together with INSERT OR IGNORE, keep a batch sent twice from being stored
// twice. IF NOT EXISTS lets this run at each open, but a column changed here does not reach a file
// that already has the table. The partial index holds just the rows with a level, which are those
// ReadProgression selects.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id TEXT PRIMARY KEY,
    session TEXT NOT NULL,
    player TEXT NOT NULL,
    seq INTEGER NOT NULL,
    received_ms INTEGER NOT NULL,
    service TEXT NOT NULL,
    request TEXT NOT NULL,
    name TEXT NOT NULL,
    level INTEGER,
    score INTEGER,
    value REAL,
    body TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS events_levels ON events (level) WHERE level IS NOT NULL;
CREATE TABLE IF NOT EXISTS rejected (
    key TEXT PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    reason TEXT NOT NULL,
    body TEXT NOT NULL
);
)sql";

// The length is passed along, so a zero byte inside the text does not end it. SQLITE_TRANSIENT
// makes SQLite copy the text before the call returns.
void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
// An absent value is stored as NULL and not as 0, so an event without a level stays out of
// ReadProgression.
template <typename T, typename F>
void BindOptional(sqlite3_stmt* s, int i, const std::optional<T>& v, F bind) {
    if (v)
        bind(s, i, *v);
    else
        sqlite3_bind_null(s, i);
}
// Runs the prepared insert once per row, with `bind` setting the row's parameters; false at the
// first row that fails (the caller rolls the transaction back).
template <typename Row, typename Bind>
bool InsertAll(sqlite3_stmt* s, const std::vector<Row>& rows, Bind bind) {
    for (const Row& row : rows) {
        // A stepped statement must be reset before it can be bound again; doing it first also
        // clears what a failed batch left behind. A reset keeps the old bindings, so bind has to
        // set every parameter.
        sqlite3_reset(s);
        bind(s, row);
        if (sqlite3_step(s) != SQLITE_DONE)
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    const int rc = sqlite3_open_v2(path.c_str(), &store->m_Db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it,
        // and the store's destructor closes it.
        error =
            "cannot open " + path + ": " + (store->m_Db ? sqlite3_errmsg(store->m_Db) : sqlite3_errstr(rc));
        return nullptr;
    }
    if (!store->Prepare(error))
        return nullptr;
    return store;
}

bool SqliteStore::Prepare(std::string& error) {
    // FULL: a commit is synced to the write-ahead log before it returns, which is what lets the
    // server acknowledge. A short busy wait: a writer that holds the file for long is an outage.
    sqlite3_busy_timeout(m_Db, 2000);
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
    char* message = nullptr;
    // The second call is skipped if the first fails, so message belongs to the call that failed.
    // SQLite allocated it, hence sqlite3_free.
    if (sqlite3_exec(m_Db, setup, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(m_Db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = m_Path + ": " + (message ? message : sqlite3_errmsg(m_Db));
        sqlite3_free(message);
        return false;
    }
    // The numbers must match the indexes bound in Write; player is ?12, though it is the third
    // column of the table.
    const char* insertEvent =
        "INSERT OR IGNORE INTO events (id, session, seq, received_ms, service, request, "
        "name, level, score, value, body, player) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
    const char* insertRejected =
        "INSERT OR IGNORE INTO rejected (key, received_ms, reason, body) VALUES (?1, ?2, ?3, ?4)";
    // Must follow the schema: an insert into a table that does not exist fails to compile.
    if (sqlite3_prepare_v2(m_Db, insertEvent, -1, &m_InsertEvent, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_Db, insertRejected, -1, &m_InsertRejected, nullptr) != SQLITE_OK) {
        error = m_Path + ": " + sqlite3_errmsg(m_Db);
        return false;
    }
    return true;
}

SqliteStore::~SqliteStore() {
    // The statements go before the connection they belong to; with one still open,
    // sqlite3_close_v2 would put off the real close.
    sqlite3_finalize(m_InsertEvent);
    sqlite3_finalize(m_InsertRejected);
    sqlite3_close_v2(m_Db);
}

EventStore::WriteResult SqliteStore::Fail(const char* what) {
    // The low byte is the primary result code: an extended code of 778 gives 10. Code and message
    // are read before the ROLLBACK, which would replace both.
    const int code = sqlite3_errcode(m_Db) & 0xff;
    WriteResult result;
    result.Status = code == SQLITE_FULL ? Outcome::Full : Outcome::Unavailable;
    result.Error = std::string(what) + ": " + sqlite3_errmsg(m_Db);
    // After a failed BEGIN there is no transaction to undo, so the result of this call is ignored.
    sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

EventStore::WriteResult SqliteStore::Write(const std::vector<StoredEvent>& events,
                                           const std::vector<RejectedEvent>& rejected) {
    std::lock_guard lock(m_Mutex);
    // IMMEDIATE takes the write lock at once, so another writer is met here, after the busy wait
    // of about 2000 ms, and not between the inserts.
    if (sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("begin");
    auto bindEvent = [](sqlite3_stmt* s, const StoredEvent& e) {
        BindText(s, 1, e.Id);
        BindText(s, 2, e.Session);
        sqlite3_bind_int64(s, 3, e.Seq);
        sqlite3_bind_int64(s, 4, e.ReceivedMs);
        BindText(s, 5, e.Service);
        BindText(s, 6, e.Request);
        BindText(s, 7, e.Name);
        BindOptional(s, 8, e.Level, sqlite3_bind_int64);
        BindOptional(s, 9, e.Score, sqlite3_bind_int64);
        BindOptional(s, 10, e.Value, sqlite3_bind_double);
        BindText(s, 11, e.Body);
        BindText(s, 12, e.Player);
    };
    auto bindRejected = [](sqlite3_stmt* s, const RejectedEvent& r) {
        BindText(s, 1, r.Key);
        sqlite3_bind_int64(s, 2, r.ReceivedMs);
        BindText(s, 3, r.Reason);
        BindText(s, 4, r.Body);
    };
    // An ignored duplicate also steps to SQLITE_DONE, so a batch sent again succeeds. A failed
    // event skips the rejected rows, as the whole transaction is undone anyway.
    const bool inserted =
        InsertAll(m_InsertEvent, events, bindEvent) && InsertAll(m_InsertRejected, rejected, bindRejected);
    if (!inserted)
        return Fail("insert");
    if (sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("commit");
    return {};
}

bool SqliteStore::ReadProgression(std::vector<ProgressionRow>& rows, std::string& error) {
    std::lock_guard lock(m_Mutex);
    // An event with an empty player is grouped under its session. Sorting by that name first keeps
    // each player's rows adjacent, which LevelFunnel::Compute relies on. Rows whose request is
    // 'design' get the status "time", with their value as the seconds.
    sqlite3_stmt* s = nullptr;
    // A player's runs follow one another; within a run the counter gives the order.
    const char* sql =
        "SELECT CASE player WHEN '' THEN session ELSE player END AS who, seq, received_ms, "
        "CASE request WHEN 'design' THEN 'time' ELSE name END, level, COALESCE(value, 0) FROM events "
        "WHERE level IS NOT NULL ORDER BY who, received_ms, session, seq";
    if (sqlite3_prepare_v2(m_Db, sql, -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_Db);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ProgressionRow row;
        // The columns behind this text are declared NOT NULL, so no stored NULL reaches the
        // string.
        row.Player = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        row.Seq = sqlite3_column_int64(s, 1);
        row.ReceivedMs = sqlite3_column_int64(s, 2);
        row.Status = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        row.Level = sqlite3_column_int64(s, 4);
        row.Seconds = sqlite3_column_double(s, 5);
        rows.push_back(std::move(row));
    }
    // On a failure midway the rows read so far stay in the vector, so the caller must go by the
    // return value.
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(m_Db);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

int64_t SqliteStore::Count(const char* sql) {
    std::lock_guard lock(m_Mutex);
    sqlite3_stmt* s = nullptr;
    // Stays -1 when the query cannot be prepared or stepped, which tells an unreadable store from
    // an empty one, counted as 0.
    int64_t n = -1;
    if (sqlite3_prepare_v2(m_Db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

int64_t SqliteStore::CountEvents() {
    return Count("SELECT COUNT(*) FROM events");
}

int64_t SqliteStore::CountRejected() {
    return Count("SELECT COUNT(*) FROM rejected");
}

} // namespace pz::collector
