#pragma once

#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace pz::test {

// Reads a collector's SQLite file beside the running server (WAL lets a reader in).
class StoreProbe {
public:
    explicit StoreProbe(std::string path) : m_Path(std::move(path)) {}

    // The values of the first column of `sql`, as text.
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(m_Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }
    std::set<std::string> Ids() const {
        const auto ids = Column("SELECT id FROM events");
        return {ids.begin(), ids.end()};
    }
    size_t Events() const { return std::stoul(Column("SELECT COUNT(*) FROM events").at(0)); }
    size_t Rejected() const { return std::stoul(Column("SELECT COUNT(*) FROM rejected").at(0)); }

private:
    std::string m_Path;
};

} // namespace pz::test
