#pragma once
// The PostgreSQL database, for a service on more than one machine: any number of gyre-boards
// processes share it, and each transaction's locks keep them from deciding a ticket twice.
#include "boards/sql.h"
#include <string>

namespace gyre::boards {

/// Opens a connection by its URL (postgresql://...), and with `make_tables` makes the service's
/// tables if they are missing; throws with the reason when it cannot.
std::unique_ptr<sql_connection> open_postgres(const std::string& url, bool make_tables);

} // namespace gyre::boards
