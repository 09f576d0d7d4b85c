#include "boards/sql.h"
#include <array>

namespace gyre::boards {

namespace {

// A board's order: the best score first, then who reached it first.
#define GYRE_BEST_COLUMNS "player_id, name, score, phase, accepted_at, run_id"

// Each statement in SQLite's words; "{lock}" is where PostgreSQL locks the rows it reads for
// the rest of the transaction (SQLite's write transaction holds the whole database already).
constexpr std::array<const char*, static_cast<std::size_t>(stmt::count_of_statements)> texts = {
    // meta_get, meta_put
    "SELECT value FROM meta WHERE key = ?",
    "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO NOTHING",
    // player_add, player_get, player_ban, player_delete, players_count
    "INSERT INTO players(id, name, name_key, token_hash, created_at, banned) "
    "VALUES(?, ?, ?, ?, ?, 0)",
    "SELECT id, name, token_hash, banned, created_at FROM players WHERE id = ?",
    "UPDATE players SET banned = ? WHERE id = ? RETURNING id",
    "DELETE FROM players WHERE id = ? RETURNING id",
    "SELECT COUNT(*), COALESCE(SUM(banned), 0) FROM players",
    // ticket_add, ticket_get, ticket_get_locked, ticket_answer
    "INSERT INTO tickets(id, player_id, board, period, seed, rules, issued_at, expires_at) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT id, player_id, board, period, seed, rules, issued_at, expires_at, replay_hash, "
    "answer, answer_status FROM tickets WHERE id = ?",
    "SELECT replay_hash, answer, answer_status FROM tickets WHERE id = ?{lock}",
    "UPDATE tickets SET replay_hash = ?, answer = ?, answer_status = ? "
    "WHERE id = ? AND answer IS NULL RETURNING id",
    // tickets_of_player_delete, tickets_count, tickets_open_count, tickets_accepted_count
    "DELETE FROM tickets WHERE player_id = ?",
    "SELECT COUNT(*) FROM tickets",
    "SELECT COUNT(*) FROM tickets WHERE answer IS NULL AND expires_at >= ?",
    "SELECT COUNT(*) FROM tickets WHERE answer_status = 200",
    // run_add, run_get, run_replay, run_delete
    "INSERT INTO runs(id, ticket_id, player_id, board, period, score, phase, steps, hit, "
    "accepted_at, replay) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT id, player_id, board, period, score, phase, accepted_at FROM runs WHERE id = ?",
    "SELECT replay FROM runs WHERE id = ?",
    "DELETE FROM runs WHERE id = ? RETURNING id",
    // runs_of_player, runs_of_player_delete, runs_count, run_best_of
    "SELECT DISTINCT board, period FROM runs WHERE player_id = ?",
    "DELETE FROM runs WHERE player_id = ? RETURNING id",
    "SELECT COUNT(*) FROM runs",
    "SELECT id, score, phase, accepted_at FROM runs WHERE board = ? AND period = ? AND "
    "player_id = ? ORDER BY score DESC, accepted_at, id LIMIT 1",
    // best_get_locked, best_add, best_update, best_delete, bests_of_player
    "SELECT score, run_id FROM bests WHERE board = ? AND period = ? AND player_id = ?{lock}",
    "INSERT INTO bests(board, period, player_id, name, run_id, score, phase, accepted_at) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
    "UPDATE bests SET run_id = ?, score = ?, phase = ?, accepted_at = ? "
    "WHERE board = ? AND period = ? AND player_id = ?",
    "DELETE FROM bests WHERE board = ? AND period = ? AND player_id = ?",
    "SELECT board, period, score, run_id FROM bests WHERE player_id = ? "
    "ORDER BY board, period",
    // count_up, count_down, count_drop_empty
    "INSERT INTO score_counts(board, period, score, n) VALUES(?, ?, ?, 1) "
    "ON CONFLICT(board, period, score) DO UPDATE SET n = score_counts.n + 1",
    "UPDATE score_counts SET n = n - 1 WHERE board = ? AND period = ? AND score = ?",
    "DELETE FROM score_counts WHERE board = ? AND period = ? AND score = ? AND n <= 0",
    // count_above, count_total, counts_between
    "SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = ? AND period = ? AND score > ?",
    "SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = ? AND period = ?",
    "SELECT score, n FROM score_counts WHERE board = ? AND period = ? AND score >= ? AND "
    "score <= ? ORDER BY score DESC",
    // page_first; then, around an entry, in two index ranges each: those of its score after
    // it, those of lower scores; those of its score before it, those of higher scores
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? "
    "ORDER BY score DESC, accepted_at, player_id LIMIT ?",
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? AND score = ? AND "
    "(accepted_at, player_id) > (?, ?) ORDER BY accepted_at, player_id LIMIT ?",
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? AND score < ? "
    "ORDER BY score DESC, accepted_at, player_id LIMIT ?",
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? AND score = ? AND "
    "(accepted_at, player_id) < (?, ?) ORDER BY accepted_at DESC, player_id DESC LIMIT ?",
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? AND score > ? "
    "ORDER BY score, accepted_at DESC, player_id DESC LIMIT ?",
    // best_get, bests_named, bests_per_board
    "SELECT " GYRE_BEST_COLUMNS " FROM bests WHERE board = ? AND period = ? AND player_id = ?",
    "SELECT b.player_id, b.name, b.score, b.phase, b.accepted_at, b.run_id FROM players p "
    "JOIN bests b ON b.board = ? AND b.period = ? AND b.player_id = p.id "
    "WHERE p.name_key = ? ORDER BY b.score DESC, b.accepted_at, b.player_id LIMIT ?",
    "SELECT board, period, COUNT(*), MAX(score) FROM bests GROUP BY board, period "
    "ORDER BY board, period",
    // check_counts: every count agrees with the bests it counts
    "SELECT c.board, c.period, c.score, c.n, COUNT(b.player_id) FROM score_counts c "
    "LEFT JOIN bests b ON b.board = c.board AND b.period = c.period AND b.score = c.score "
    "GROUP BY c.board, c.period, c.score, c.n HAVING c.n <> COUNT(b.player_id) "
    "UNION ALL SELECT b.board, b.period, b.score, 0, COUNT(*) FROM bests b "
    "WHERE NOT EXISTS (SELECT 1 FROM score_counts c WHERE c.board = b.board AND "
    "c.period = b.period AND c.score = b.score) GROUP BY b.board, b.period, b.score",
    // check_bests: every best is a run of its player on its board, with its score
    "SELECT b.board, b.period, b.player_id, b.run_id FROM bests b LEFT JOIN runs r ON "
    "r.id = b.run_id WHERE r.id IS NULL OR r.player_id <> b.player_id OR r.score <> b.score OR "
    "r.board <> b.board OR r.period <> b.period",
    // check_tickets: every run's ticket says it was accepted
    "SELECT r.id, r.ticket_id FROM runs r LEFT JOIN tickets t ON t.id = r.ticket_id "
    "WHERE t.id IS NULL OR t.answer_status IS NULL OR t.answer_status <> 200",
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

} // namespace

std::string statement_text(stmt s, sql_dialect d) {
    std::string text = texts[static_cast<std::size_t>(s)];
    if (d == sql_dialect::sqlite) return replaced(text, "{lock}", "");
    text = replaced(text, "{lock}", " FOR UPDATE");
    std::string out;
    int n = 0;
    for (char ch : text) {
        if (ch == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace gyre::boards
