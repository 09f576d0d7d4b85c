/*
 * Tells from the prefix of a --db value which database it names, and makes the function that opens
 * connections to it.
 */
#include "boards/database.h"
#include "boards/postgres_db.h"
#include "boards/sqlite_db.h"
#include <atomic>

namespace gyre::boards {

std::optional<database_url> database_of(const std::string& url) {
    // The seven characters of the prefix are cut off: "sqlite:a.db" gives "a.db", while a bare
    // "sqlite:" is refused.
    if (url.rfind("sqlite:", 0) == 0 && url.size() > 7)
        return database_url{sql_dialect::sqlite, url.substr(7)};
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return database_url{sql_dialect::postgresql, url};
    return std::nullopt;
}

std::function<std::unique_ptr<sql_connection>()> connector(const database_url& db) {
    // The first connection makes the tables; the pool's others find them made.
    auto first = std::make_shared<std::atomic<bool>>(true);
    // exchange() gives true to one caller alone, even when threads connect together, and copies of
    // the returned function share the flag.
    if (db.dialect == sql_dialect::sqlite)
        return [path = db.target, first] { return open_sqlite(path, first->exchange(false)); };
    return [url = db.target, first] { return open_postgres(url, first->exchange(false)); };
}

} // namespace gyre::boards
