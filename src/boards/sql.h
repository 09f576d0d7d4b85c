#pragma once
// The little the store asks of a database: transactions and the service's own prepared
// statements, with parameters always bound, never spliced into the text. SQLite and
// PostgreSQL each fill it in; the store's logic above it is written once for both.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gyre::boards {

/// Bytes bound as a binary value (a replay), not as text.
struct sql_blob {
    std::string bytes; ///< the bytes
};

/// A parameter of a statement.
using sql_param = std::variant<std::int64_t, std::string, sql_blob>;

/// A cell of a result, as text (binary cells as their bytes); nothing for NULL.
using sql_cell = std::optional<std::string>;

/// A row of a result.
using sql_row = std::vector<sql_cell>;

/// Every statement the store runs; their text, in each database's words, is in sql.cpp.
enum class stmt : int {
    meta_get,
    meta_put,
    player_add,
    player_get,
    player_ban,
    player_delete,
    players_count,
    ticket_add,
    ticket_get,
    ticket_get_locked,
    ticket_answer,
    tickets_of_player_delete,
    tickets_count,
    tickets_open_count,
    tickets_accepted_count,
    run_add,
    run_get,
    run_replay,
    run_delete,
    runs_of_player,
    runs_of_player_delete,
    runs_count,
    run_best_of,
    best_get_locked,
    best_add,
    best_update,
    best_delete,
    bests_of_player,
    count_up,
    count_down,
    count_drop_empty,
    count_above,
    count_total,
    counts_between,
    page_first,
    page_tie_after,
    page_lower,
    page_tie_before,
    page_higher,
    best_get,
    bests_named,
    bests_per_board,
    check_counts,
    check_bests,
    check_tickets,
    count_of_statements
};

/// The two databases.
enum class sql_dialect { sqlite, postgresql };

/// The text of a statement in a database's words, with its parameters as `?` for SQLite and
/// `$1`, `$2`, ... for PostgreSQL.
std::string statement_text(stmt s, sql_dialect d);

/// A database failure that a new try of the same transaction may not meet (a deadlock, a
/// busy database).
struct sql_retry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One connection to the database, used by one thread at a time.
class sql_connection {
  public:
    virtual ~sql_connection() = default;
    /// Begins a transaction; `write` takes the write lock at once where the database has one.
    virtual void begin(bool write) = 0;
    /// Commits the transaction: once this returns, what it wrote survives a crash.
    virtual void commit() = 0;
    /// Abandons the transaction, if one is open.
    virtual void rollback() noexcept = 0;
    /// Runs a statement with its parameters; the rows it gives back.
    virtual std::vector<sql_row> run(stmt s, const std::vector<sql_param>& params) = 0;
    /// Whether the connection can no longer be used and must be opened anew.
    virtual bool broken() const = 0;
};

} // namespace gyre::boards
