#pragma once
// The operator's commands: remove a run, ban or let back a player, back up the database,
// show its figures, check that its boards agree with their runs.
#include "boards/command_line.h"
#include "boards/database.h"
#include <ostream>

namespace gyre::boards {

/// Carries out an admin command on the database, saying what it did on `out`; the exit status.
int run_admin(const admin_command& a, const database_url& db, std::ostream& out,
              std::ostream& errors);

} // namespace gyre::boards
