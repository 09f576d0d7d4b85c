/*
 * Lists the SQL that lays out the service's tables and their indexes, to be run in order against
 * SQLite or PostgreSQL. Nothing is executed here, and one column's type is all that differs
 * between the two databases.
 */
#include "boards/schema.h"

namespace gyre::boards {

// Each statement says IF NOT EXISTS, so running the list over a complete database changes nothing.
// It also means that an edit to a column here does not reach a table that already exists.
std::vector<std::string> schema_statements(sql_dialect d) {
    // The type of the replay column in runs, the one binary column: SQLite calls it BLOB,
    // PostgreSQL BYTEA.
    const std::string bytes = d == sql_dialect::sqlite ? "BLOB" : "BYTEA";
    // An index stands after its table, since creating it fails while the table is missing.
    return {
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL, "
        "name_key TEXT NOT NULL, token_hash TEXT NOT NULL, created_at BIGINT NOT NULL, "
        "banned INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS players_by_name ON players(name_key)",
        "CREATE TABLE IF NOT EXISTS tickets(id TEXT PRIMARY KEY, player_id TEXT NOT NULL, "
        "board TEXT NOT NULL, period TEXT NOT NULL, seed BIGINT NOT NULL, rules INTEGER NOT "
        "NULL, issued_at BIGINT NOT NULL, expires_at BIGINT NOT NULL, replay_hash TEXT, "
        "answer TEXT, answer_status INTEGER)",
        "CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets(player_id)",
        "CREATE TABLE IF NOT EXISTS runs(id TEXT PRIMARY KEY, ticket_id TEXT NOT NULL UNIQUE, "
        "player_id TEXT NOT NULL, board TEXT NOT NULL, period TEXT NOT NULL, score INTEGER NOT "
        "NULL, phase INTEGER NOT NULL, steps BIGINT NOT NULL, hit INTEGER NOT NULL, "
        "accepted_at BIGINT NOT NULL, replay " +
            bytes + " NOT NULL)",
        "CREATE INDEX IF NOT EXISTS runs_by_player ON runs(player_id)",
        "CREATE INDEX IF NOT EXISTS runs_by_best ON runs(board, period, player_id, score)",
        "CREATE TABLE IF NOT EXISTS bests(board TEXT NOT NULL, period TEXT NOT NULL, "
        "player_id TEXT NOT NULL, name TEXT NOT NULL, run_id TEXT NOT NULL, score INTEGER NOT "
        "NULL, phase INTEGER NOT NULL, accepted_at BIGINT NOT NULL, "
        "PRIMARY KEY(board, period, player_id))",
        "CREATE INDEX IF NOT EXISTS bests_in_order ON bests(board, period, score DESC, "
        "accepted_at, player_id)",
        "CREATE INDEX IF NOT EXISTS bests_by_player ON bests(player_id)",
        "CREATE TABLE IF NOT EXISTS score_counts(board TEXT NOT NULL, period TEXT NOT NULL, "
        "score INTEGER NOT NULL, n BIGINT NOT NULL, PRIMARY KEY(board, period, score))",
    };
}

} // namespace gyre::boards
