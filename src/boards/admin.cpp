/*
 * Runs one administrator's command against the boards' database and gives back an exit status. A
 * backup works from the database target alone and returns before a store is opened; the other
 * commands go through one `board_store`. Results go to `out` and refusals to `errors`.
 */
#include "boards/admin.h"
#include "boards/ids.h"
#include "boards/sqlite_db.h"
#include "boards/store.h"
#include <chrono>

namespace gyre::boards {

// Returns 0 when done, 1 when the id is not found or the check finds faults, and 2 when the
// command cannot be run as given. Nothing is caught here, so an exception from the store or the
// backup reaches the caller.
int run_admin(const admin_command& a, const database_url& db, std::ostream& out,
              std::ostream& errors) {
    if (a.what == "backup") {
        if (db.dialect != sql_dialect::sqlite) {
            errors << "gyre-boards: a PostgreSQL database is backed up with pg_dump\n";
            return 2;
        }
        backup_sqlite(db.target, a.argument);
        out << "backed up " << db.target << " into " << a.argument << "\n";
        return 0;
    }
    board_store store(connector(db), 1);
    if (a.what == "remove-run" || a.what == "ban" || a.what == "unban") {
        // A malformed id ends with 2 before any change is tried; a well-formed one that matches
        // nothing ends with 1.
        if (!looks_like_id(a.argument)) {
            errors << "gyre-boards: " << a.argument << " is no id\n";
            return 2;
        }
        // Ban and unban share one call: the comparison gives true for "ban" and false for "unban".
        const bool done = a.what == "remove-run" ? store.remove_run(a.argument)
                                                 : store.set_banned(a.argument, a.what == "ban");
        if (!done) {
            errors << "gyre-boards: there is no " << (a.what == "remove-run" ? "run " : "player ")
                   << a.argument << "\n";
            return 1;
        }
        if (a.what == "remove-run")
            out << "removed run " << a.argument << "\n";
        else
            out << (a.what == "ban" ? "banned player " : "let back player ") << a.argument << "\n";
        return 0;
    }
    if (a.what == "figures") {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const figures f = store.figures_now(now);
        out << "players " << f.players << " (banned " << f.banned << ")\n";
        out << "runs " << f.runs << "\n";
        out << "tickets " << f.tickets << " (open " << f.tickets_open << ", accepted "
            << f.tickets_accepted << ")\n";
        for (const auto& b : f.boards)
            out << "board " << b.board << " " << b.period << ": " << b.players << " players, best "
                << b.best << "\n";
        return 0;
    }
    if (a.what == "check") {
        const auto faults = store.check();
        // Faults are this command's result, so they go to `out`, and the status tells a script
        // about them.
        for (const std::string& f : faults) out << f << "\n";
        if (faults.empty()) out << "the boards agree with their runs\n";
        return faults.empty() ? 0 : 1;
    }
    errors << "gyre-boards: no admin command " << a.what << "\n";
    return 2;
}

} // namespace gyre::boards
