#pragma once
// The SQLite database: one file, in write-ahead-log mode, every commit flushed to the disk
// before it returns, so an answered run survives `kill -9` and a power cut alike.
#include "boards/sql.h"
#include <string>

namespace gyre::boards {

/// Opens a connection to the database file, and with `make_tables` makes it and the service's
/// tables if need be; throws with the reason when it cannot.
std::unique_ptr<sql_connection> open_sqlite(const std::string& path, bool make_tables);

/// Copies the database, while it is in use, into a new file at `to` (SQLite's online
/// backup); throws with the reason when it cannot.
void backup_sqlite(const std::string& path, const std::string& to);

} // namespace gyre::boards
