#pragma once
// The service's tables, in each database's words.
#include "boards/sql.h"
#include <string>
#include <vector>

namespace gyre::boards {

/// The version of the tables' layout this build makes and reads.
inline constexpr int schema_version = 1;

/// The statements that make the tables and their indexes where they are missing.
std::vector<std::string> schema_statements(sql_dialect d);

} // namespace gyre::boards
