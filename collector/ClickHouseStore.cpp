#include "collector/ClickHouseStore.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pz::collector {
namespace {
bool IsIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}

std::string Day(int64_t ms) {
    const time_t seconds = static_cast<time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The engine keeps the row of highest version under an id; the earliest arrival gets the highest,
// so the first event stored under an id stays (as in the embedded store).
uint64_t FirstWins(int64_t receivedMs) {
    return UINT64_MAX - static_cast<uint64_t>(std::max<int64_t>(receivedMs, 0));
}

// One JSONEachRow line. A reason may quote an event's text cut short in the middle of a letter:
// such bytes become U+FFFD rather than stopping the write.
std::string Line(const nlohmann::json& row) {
    return row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

template <typename T> nlohmann::json OrNull(const std::optional<T>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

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
    if (colon == std::string::npos || slash == std::string::npos || colon > slash || colon == 0)
        return malformed();
    const std::string port = rest.substr(colon + 1, slash - colon - 1);
    const std::string db = rest.substr(slash + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        !IsIdentifier(db))
        return malformed();
    std::unique_ptr<ClickHouseStore> store(new ClickHouseStore(rest.substr(0, colon), std::stoi(port), db));
    std::string answer;
    for (const std::string& sql : {"CREATE DATABASE IF NOT EXISTS " + db, Tables(db), RejectedTable(db)})
        if (!store->Query(sql, {}, answer, error)) {
            error = store->Describe() + ": " + error;
            return nullptr;
        }
    return store;
}

std::string ClickHouseStore::Describe() const {
    return "clickhouse://" + m_Host + ":" + std::to_string(m_Port) + "/" + m_Database;
}

bool ClickHouseStore::Query(const std::string& sql, const std::string& data, std::string& answer,
                            std::string& error, int* status) {
    httplib::Client client(m_Host, m_Port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(30, 0);
    client.set_write_timeout(30, 0);
    httplib::Result result = data.empty() ? client.Post("/", sql, "text/plain")
                                          : client.Post("/?query=" + httplib::detail::encode_query_param(sql),
                                                        data, "application/octet-stream");
    if (status)
        *status = result ? result->status : 0;
    if (!result) {
        error = "no answer (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    if (result->status != 200) {
        error = "HTTP " + std::to_string(result->status) + ": " + result->body.substr(0, 300);
        return false;
    }
    answer = std::move(result->body);
    return true;
}

EventStore::WriteResult ClickHouseStore::Write(const std::vector<StoredEvent>& events,
                                               const std::vector<RejectedEvent>& rejected) {
    auto insert = [&](const std::string& table, const std::string& rows) -> WriteResult {
        if (rows.empty())
            return {};
        std::string answer, error;
        int status = 0;
        if (Query("INSERT INTO " + m_Database + "." + table + " FORMAT JSONEachRow", rows, answer, error,
                  &status))
            return {};
        // ClickHouse's code 243: not enough space on the disk.
        const bool full = error.find("Code: 243") != std::string::npos;
        return {full ? Outcome::Full : Outcome::Unavailable, error};
    };
    std::string rows;
    for (const StoredEvent& e : events) {
        nlohmann::json row = {{"id", e.Id},
                              {"session", e.Session},
                              {"player", e.Player},
                              {"seq", e.Seq},
                              {"received_ms", e.ReceivedMs},
                              {"day", Day(e.ReceivedMs)},
                              {"service", e.Service},
                              {"request", e.Request},
                              {"name", e.Name},
                              {"level", OrNull(e.Level)},
                              {"score", OrNull(e.Score)},
                              {"value", OrNull(e.Value)},
                              {"body", e.Body},
                              {"version", FirstWins(e.ReceivedMs)}};
        rows += Line(row);
    }
    std::string aside;
    for (const RejectedEvent& r : rejected) {
        nlohmann::json row = {{"key", r.Key},
                              {"received_ms", r.ReceivedMs},
                              {"day", Day(r.ReceivedMs)},
                              {"reason", r.Reason},
                              {"body", r.Body},
                              {"version", FirstWins(r.ReceivedMs)}};
        aside += Line(row);
    }
    // Two inserts are not one transaction; a failure between them leaves rows a resend rewrites
    // into the same ids, which the table keeps once.
    if (WriteResult r = insert("events", rows); r.Status != Outcome::Stored)
        return r;
    return insert("rejected", aside);
}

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
    if (!Query("SELECT count() FROM " + m_Database + "." + table + " FINAL", {}, answer, error))
        return -1;
    try {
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
