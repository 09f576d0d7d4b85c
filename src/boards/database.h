#pragma once
// The database a --db URL names: "sqlite:PATH" or "postgresql://...".
#include "boards/sql.h"
#include <functional>
#include <memory>
#include <string>

namespace gyre::boards {

/// A database named by a URL, ready to open connections.
struct database_url {
    sql_dialect dialect = sql_dialect::sqlite; ///< which database
    std::string target;                        ///< the SQLite file, or the PostgreSQL URL
};

/// The database of a --db value, or nothing when it names none.
std::optional<database_url> database_of(const std::string& url);

/// A function that opens a new connection to the database.
std::function<std::unique_ptr<sql_connection>()> connector(const database_url& db);

} // namespace gyre::boards
