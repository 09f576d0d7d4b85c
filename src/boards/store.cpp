/*
 * Keeps players, tickets, runs and boards through prepared statements, over a small pool of
 * connections. Each public method hands a function to transaction, which leases a connection,
 * begins, runs the function, commits, and tries again on sql_retry. A board is held twice: as one
 * best per player, and as a count of players for each score, from which ranks are worked out. Any
 * change to a best must therefore change the counts in the same transaction, as drop_best,
 * rebuild_best and decide do. The threads share only the pool, guarded by mutex_.
 */
#include "boards/store.h"
#include "boards/ids.h"
#include <algorithm>
#include <chrono>
#include <thread>

namespace gyre::boards {

namespace {

std::int64_t number(const sql_cell& c) {
    // NULL reads as 0. Text that is not a number makes stoll throw, which inside a transaction
    // rolls it back.
    return c ? std::stoll(*c) : 0;
}

std::string text(const sql_cell& c) {
    return c ? *c : std::string();
}

std::string board_text(board_kind b) {
    return std::string(board_name(b));
}

// Fixes the column order for every statement that lists entries: player, name, score, phase, time,
// run. The rank stays 0 until rank() fills it in.
board_entry entry_of_row(const sql_row& r) {
    board_entry e;
    e.player = text(r[0]);
    e.name = text(r[1]);
    e.score = static_cast<int>(number(r[2]));
    e.phase = static_cast<int>(number(r[3]));
    e.at = number(r[4]);
    e.run = text(r[5]);
    return e;
}

// Gives each entry its rank: one more than the players with a higher score, so that equal
// scores share a rank. The counts of every score from the page's lowest to its highest come
// in one look-up.
void rank(sql_connection& c, board_kind b, const std::string& period,
          std::vector<board_entry>& entries) {
    if (entries.empty()) return;
    // The range is searched for, not taken from the ends, so entries may come in any order.
    int high = entries.front().score;
    int low = entries.front().score;
    for (const board_entry& e : entries) {
        high = std::max(high, e.score);
        low = std::min(low, e.score);
    }
    const std::string board = board_text(b);
    const std::int64_t above =
        number(c.run(stmt::count_above, {board, period, std::int64_t{high}}).at(0)[0]);
    const auto counts =
        c.run(stmt::counts_between, {board, period, std::int64_t{low}, std::int64_t{high}});
    // counts is highest score first: the rank of a score is 1 + all counts above it.
    for (board_entry& e : entries) {
        // With 4 players above a page of 90, 80, 80, 70, above is 4 and the counts are 90:1, 80:2,
        // 70:1. The 90 gets 5, both 80s get 4 + 1 + 1 = 6, and the 70 gets 4 + 1 + 1 + 2 = 8. The
        // loop stops at the entry's own score, so ties do not push each other down.
        std::int64_t r = above + 1;
        for (const sql_row& row : counts) {
            if (number(row[0]) <= e.score) break;
            r += number(row[1]);
        }
        e.rank = r;
    }
}

void count_up(sql_connection& c, const std::string& board, const std::string& period, int s) {
    c.run(stmt::count_up, {board, period, std::int64_t{s}});
}

void count_down(sql_connection& c, const std::string& board, const std::string& period, int s) {
    // The count is lowered before empty ones are dropped, so that the second statement sees the
    // new value.
    c.run(stmt::count_down, {board, period, std::int64_t{s}});
    c.run(stmt::count_drop_empty, {board, period, std::int64_t{s}});
}

// Takes a player's best on a board's period off it, counts and all.
void drop_best(sql_connection& c, const std::string& board, const std::string& period,
               const std::string& player) {
    // The score is read before the row goes, because it tells which count to lower. Having no best
    // is fine and changes nothing.
    const auto best = c.run(stmt::best_get_locked, {board, period, player});
    if (best.empty()) return;
    c.run(stmt::best_delete, {board, period, player});
    count_down(c, board, period, static_cast<int>(number(best[0][0])));
}

// Sets a player's best on a board's period from the runs they have there, if any.
void rebuild_best(sql_connection& c, const std::string& board, const std::string& period,
                  const std::string& player, const std::string& name) {
    // Dropping first means a call for a board that already has a best, or a second call for the
    // same board, still leaves one best and one count.
    drop_best(c, board, period, player);
    const auto run = c.run(stmt::run_best_of, {board, period, player});
    if (run.empty()) return;
    // The columns are the run's id, score, phase and time, in the order best_add takes them after
    // the name.
    const sql_row& r = run[0];
    c.run(stmt::best_add,
          {board, period, player, name, text(r[0]), number(r[1]), number(r[2]), number(r[3])});
    count_up(c, board, period, static_cast<int>(number(r[1])));
}

// Up to n entries after (below) or before (above) a place on a board, nearest first: those of
// its score first, then the next scores'.
std::vector<board_entry> beside(sql_connection& c, const std::string& board,
                                const std::string& period, const page_cursor& at, int n,
                                bool below) {
    std::vector<board_entry> out;
    for (const sql_row& r :
         c.run(below ? stmt::page_tie_after : stmt::page_tie_before,
               {board, period, std::int64_t{at.score}, at.at, at.player, std::int64_t{n}}))
        out.push_back(entry_of_row(r));
    // With n = 10 and 3 entries of the same score, 7 are left for the next scores. If the ties
    // fill the page, the second statement is not run.
    const int left = n - static_cast<int>(out.size());
    if (left > 0)
        for (const sql_row& r : c.run(below ? stmt::page_lower : stmt::page_higher,
                                      {board, period, std::int64_t{at.score}, std::int64_t{left}}))
            out.push_back(entry_of_row(r));
    return out;
}

} // namespace

board_store::lease::lease(board_store& s) : s_(s) {
    std::unique_lock lock(s.mutex_);
    // Waits while every connection is leased out. An idle one is preferred; a new one is opened
    // only when none is idle and the pool is below its size.
    s.returned_.wait(lock, [&] { return !s.idle_.empty() || s.missing_ > 0; });
    if (!s.idle_.empty()) {
        c_ = std::move(s.idle_.back());
        s.idle_.pop_back();
        return;
    }
    // Claims the place while still locked, so two threads cannot both open the last one. The lock
    // is then let go, since opening may be slow and other threads must be able to return theirs.
    --s.missing_;
    lock.unlock();
    try {
        c_ = s.open_();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the place is given back here and a
        // waiting thread is woken to try it. Without this the pool would shrink by one at each
        // failed opening.
        lock.lock();
        ++s.missing_;
        s.returned_.notify_one();
        throw;
    }
}

board_store::lease::~lease() {
    // A broken connection is closed only after this body ends and the lock is released, as members
    // are destroyed last.
    std::lock_guard lock(s_.mutex_);
    if (c_ && !c_->broken())
        s_.idle_.push_back(std::move(c_));
    else
        ++s_.missing_; // opened anew when next needed
    s_.returned_.notify_one();
}

board_store::board_store(std::function<std::unique_ptr<sql_connection>()> open,
                         std::size_t connections)
    : open_(std::move(open)) {
    // The first connection is opened now, so a database that cannot be reached stops the
    // start with its reason.
    idle_.push_back(open_());
    // Idle, missing and leased places add up to the pool's size, which is at least 1. Asked for 4,
    // it starts with 1 idle and 3 missing; asked for 0, it still has 1.
    missing_ = connections > 1 ? connections - 1 : 0;
}

// f may run up to eight times, so it should leave its effects in the database and build its result
// afresh on each run. begin and commit are inside the try, so a busy database there is retried
// too, but a failure to open a connection is not.
template <class F> auto board_store::transaction(bool write, F&& f) {
    for (int attempt = 1;; ++attempt) {
        lease c(*this);
        try {
            c->begin(write);
            if constexpr (std::is_void_v<decltype(f(*c))>) {
                f(*c);
                c->commit();
                return;
            } else {
                // The result is held back until the commit succeeds, so a caller does not see an
                // answer that was not stored.
                auto out = f(*c);
                c->commit();
                return out;
            }
        } catch (const sql_retry&) {
            c->rollback();
            if (attempt >= 8) throw;
        } catch (...) {
            c->rollback();
            throw;
        }
        // Waits 5 ms after the first try, 10 after the second and 35 after the seventh, 140 ms in
        // all; the eighth failure is thrown to the caller. The lease is kept during the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

std::string board_store::secret() {
    return transaction(true, [](sql_connection& c) {
        // Offers a new value and then returns whatever the database holds, not the value just
        // made, so that servers starting together agree on the stored one.
        c.run(stmt::meta_put, {std::string("secret"), base32(random_bytes(32))});
        return text(c.run(stmt::meta_get, {std::string("secret")}).at(0)[0]);
    });
}

void board_store::add_player(const player_row& p, const std::string& name_key) {
    transaction(true, [&](sql_connection& c) {
        c.run(stmt::player_add, {p.id, p.name, name_key, p.token_hash, p.created});
    });
}

std::optional<player_row> board_store::player(const std::string& id) {
    return transaction(false, [&](sql_connection& c) -> std::optional<player_row> {
        const auto rows = c.run(stmt::player_get, {id});
        if (rows.empty()) return std::nullopt;
        const sql_row& r = rows[0];
        // The columns are id, name, token hash, banned and created. set_banned and remove_run read
        // the name and the ban from the same statement by position, so a change of order concerns
        // them too.
        return player_row{text(r[0]), text(r[1]), text(r[2]), number(r[3]) != 0, number(r[4])};
    });
}

bool board_store::delete_player(const std::string& id) {
    return transaction(true, [&](sql_connection& c) {
        // The bests go one by one through drop_best, because each must also lower its count. run
        // has already copied all its rows, so deleting during the loop does not disturb it.
        for (const sql_row& b : c.run(stmt::bests_of_player, {id}))
            drop_best(c, text(b[0]), text(b[1]), id);
        c.run(stmt::runs_of_player_delete, {id});
        c.run(stmt::tickets_of_player_delete, {id});
        // The statement gives back a row when it deleted a player; none means there was no such
        // player.
        return !c.run(stmt::player_delete, {id}).empty();
    });
}

bool board_store::set_banned(const std::string& id, bool banned) {
    return transaction(true, [&](sql_connection& c) {
        const auto rows = c.run(stmt::player_get, {id});
        if (rows.empty()) return false;
        const std::string name = text(rows[0][1]);
        c.run(stmt::player_ban, {std::int64_t{banned ? 1 : 0}, id});
        if (banned) {
            // Only the bests and their counts are taken off. The runs stay stored, and they are
            // what lifting the ban rebuilds the bests from.
            for (const sql_row& b : c.run(stmt::bests_of_player, {id}))
                drop_best(c, text(b[0]), text(b[1]), id);
        } else {
            for (const sql_row& b : c.run(stmt::runs_of_player, {id}))
                rebuild_best(c, text(b[0]), text(b[1]), id, name);
        }
        return true;
    });
}

void board_store::add_ticket(const ticket_row& t) {
    transaction(true, [&](sql_connection& c) {
        // The seed is stored as a signed number with the same 64 bits: the largest seed, 2^64 - 1,
        // is stored as -1, and ticket() casts it back to the same value.
        c.run(stmt::ticket_add,
              {t.id, t.player, board_text(t.board), t.period, static_cast<std::int64_t>(t.seed),
               std::int64_t{t.rules}, t.issued, t.expires});
    });
}

std::optional<ticket_row> board_store::ticket(const std::string& id) {
    return transaction(false, [&](sql_connection& c) -> std::optional<ticket_row> {
        const auto rows = c.run(stmt::ticket_get, {id});
        if (rows.empty()) return std::nullopt;
        const sql_row& r = rows[0];
        ticket_row t;
        t.id = text(r[0]);
        t.player = text(r[1]);
        t.board = board_named(text(r[2])).value_or(board_kind::all_time);
        t.period = text(r[3]);
        t.seed = static_cast<std::uint64_t>(number(r[4]));
        t.rules = static_cast<int>(number(r[5]));
        t.issued = number(r[6]);
        t.expires = number(r[7]);
        // Copied as cells, not through text(), so that NULL stays empty and an undecided ticket
        // can be told from one with an empty answer.
        t.replay_hash = r[8];
        t.answer = r[9];
        t.answer_status = static_cast<int>(number(r[10]));
        return t;
    });
}

decision board_store::decide(
    const ticket_row& t, const std::string& player_name, const std::string& replay_hash,
    const std::string& replay, const verification& v, epoch_ms now,
    const std::function<std::string(const std::string&, std::int64_t, bool)>& accepted,
    const std::string& rejected) {
    const std::string board = board_text(t.board);
    // Made outside the transaction, so a retry uses the same id. That does not clash, since the
    // earlier try was rolled back.
    const std::string run = new_id(12);
    return transaction(true, [&](sql_connection& c) {
        // The ticket's row, locked: a second server deciding it waits here, then finds it
        // decided.
        const auto rows = c.run(stmt::ticket_get_locked, {t.id});
        // Can happen when the player was deleted meanwhile, which takes their tickets too. It is
        // not an sql_retry, so it goes straight to the caller.
        if (rows.empty()) throw std::runtime_error("the ticket is gone");
        // A stored answer means the ticket is decided. It is given back with the hash it was
        // decided on, which lets the caller compare it with the replay sent now.
        if (rows[0][1])
            return decision{false, text(rows[0][0]), text(rows[0][1]),
                            static_cast<int>(number(rows[0][2]))};
        // Starts as the rejection; an accepted run replaces the answer and the status below.
        decision d{true, replay_hash, rejected, 422};
        if (v.accepted()) {
            c.run(stmt::run_add, {run, t.id, t.player, board, t.period, std::int64_t{v.score},
                                  std::int64_t{v.phase}, static_cast<std::int64_t>(v.steps),
                                  std::int64_t{v.hit ? 1 : 0}, now, sql_blob{replay}});
            const auto best = c.run(stmt::best_get_locked, {board, t.period, t.player});
            bool is_best = false;
            // The rank reported is the player's place on the board, not this run's: with a best of
            // 120, a run of 90 is answered with the rank of 120.
            int best_score = v.score;
            if (best.empty()) {
                c.run(stmt::best_add, {board, t.period, t.player, player_name, run,
                                       std::int64_t{v.score}, std::int64_t{v.phase}, now});
                count_up(c, board, t.period, v.score);
                is_best = true;
            } else if (v.score > number(best[0][0])) {
                // Only a strictly higher score gets here. An equal one is stored as a run, but the
                // earlier run stays the best and keeps its time, which decides the order among
                // ties.
                const int old = static_cast<int>(number(best[0][0]));
                c.run(stmt::best_update, {run, std::int64_t{v.score}, std::int64_t{v.phase}, now,
                                          board, t.period, t.player});
                // The lower count first, always: two transactions never wait on each other's
                // counts in a circle.
                count_down(c, board, t.period, old);
                count_up(c, board, t.period, v.score);
                is_best = true;
            } else {
                best_score = static_cast<int>(number(best[0][0]));
            }
            // Read after the counts were changed, in the same transaction, so it includes this
            // run's effect. With 6 players above, the rank is 7.
            const std::int64_t above = number(
                c.run(stmt::count_above, {board, t.period, std::int64_t{best_score}}).at(0)[0]);
            // Called while the transaction is open and again on each retry, so it should only
            // build the answer and do so quickly.
            d.answer = accepted(run, above + 1, is_best);
            d.status = 200;
        }
        // No row back means the ticket took no answer. The retry undoes the run, the best and the
        // counts written above, and the next try finds the decision already made and returns it.
        if (c.run(stmt::ticket_answer, {replay_hash, d.answer, std::int64_t{d.status}, t.id})
                .empty())
            throw sql_retry("the ticket was decided meanwhile");
        return d;
    });
}

std::vector<board_entry> board_store::page(board_kind b, const std::string& period, int limit,
                                           const std::optional<page_cursor>& after) {
    return transaction(false, [&](sql_connection& c) {
        const std::string board = board_text(b);
        std::vector<board_entry> out;
        // Without a cursor the page starts at the top. With one, it starts after the cursor's
        // entry, so rows added higher up do not shift the next page.
        if (after)
            out = beside(c, board, period, *after, limit, true);
        else
            for (const sql_row& r : c.run(stmt::page_first, {board, period, std::int64_t{limit}}))
                out.push_back(entry_of_row(r));
        rank(c, b, period, out);
        return out;
    });
}

std::optional<board_entry> board_store::entry_of(board_kind b, const std::string& period,
                                                 const std::string& player) {
    return transaction(false, [&](sql_connection& c) -> std::optional<board_entry> {
        const auto rows = c.run(stmt::best_get, {board_text(b), period, player});
        if (rows.empty()) return std::nullopt;
        // rank() works on a list, so the single entry is passed as a list of one.
        std::vector<board_entry> one{entry_of_row(rows[0])};
        rank(c, b, period, one);
        return one[0];
    });
}

std::pair<std::vector<board_entry>, std::vector<board_entry>>
board_store::around(board_kind b, const std::string& period, const board_entry& e, int n) {
    return transaction(false, [&](sql_connection& c) {
        const std::string board = board_text(b);
        const page_cursor at{e.score, e.at, e.player};
        std::vector<board_entry> above = beside(c, board, period, at, n, false);
        // beside gives the nearest first. Above a score of 100 that is 110, 120, 130, and turned
        // round it reads 130, 120, 110, as on the board.
        std::reverse(above.begin(), above.end());
        std::vector<board_entry> below = beside(c, board, period, at, n, true);
        rank(c, b, period, above);
        rank(c, b, period, below);
        return std::pair{std::move(above), std::move(below)};
    });
}

std::vector<board_entry> board_store::named(board_kind b, const std::string& period,
                                            const std::string& key, int limit) {
    return transaction(false, [&](sql_connection& c) {
        std::vector<board_entry> out;
        for (const sql_row& r :
             c.run(stmt::bests_named, {board_text(b), period, key, std::int64_t{limit}}))
            out.push_back(entry_of_row(r));
        // The ranks come from the whole board's counts, not from the places in this list, so
        // players who share a name still get their true ranks.
        rank(c, b, period, out);
        return out;
    });
}

std::int64_t board_store::players_on(board_kind b, const std::string& period) {
    return transaction(false, [&](sql_connection& c) {
        // Sums up from the counts rather than the bests, so it is right only while the two agree.
        return number(c.run(stmt::count_total, {board_text(b), period}).at(0)[0]);
    });
}

std::optional<std::string> board_store::replay_of(const std::string& run) {
    return transaction(false, [&](sql_connection& c) -> std::optional<std::string> {
        const auto rows = c.run(stmt::run_replay, {run});
        if (rows.empty()) return std::nullopt;
        // The replay was bound as a blob, so this string holds its raw bytes and may contain
        // zeros.
        return text(rows[0][0]);
    });
}

bool board_store::remove_run(const std::string& run) {
    return transaction(true, [&](sql_connection& c) {
        const auto rows = c.run(stmt::run_get, {run});
        if (rows.empty()) return false;
        const std::string player = text(rows[0][1]);
        const std::string board = text(rows[0][2]);
        const std::string period = text(rows[0][3]);
        const auto who = c.run(stmt::player_get, {player});
        const bool banned = !who.empty() && number(who[0][3]) != 0;
        // The run must be gone before the best is rebuilt, or run_best_of could choose it again.
        c.run(stmt::run_delete, {run});
        const auto best = c.run(stmt::best_get_locked, {board, period, player});
        // Column 1 is the run behind the best. Removing any other run of the player leaves the
        // board as it is.
        if (!best.empty() && text(best[0][1]) == run) {
            // Done here as well as in rebuild_best, because a banned player's best must go without
            // a new one taking its place. For others, the second drop finds nothing.
            drop_best(c, board, period, player);
            if (!banned && !who.empty()) rebuild_best(c, board, period, player, text(who[0][1]));
        }
        return true;
    });
}

figures board_store::figures_now(epoch_ms now) {
    return transaction(false, [&](sql_connection& c) {
        figures f;
        // One statement gives both numbers: all players first, then the banned ones.
        const auto players = c.run(stmt::players_count, {});
        f.players = number(players.at(0)[0]);
        f.banned = number(players.at(0)[1]);
        f.runs = number(c.run(stmt::runs_count, {}).at(0)[0]);
        f.tickets = number(c.run(stmt::tickets_count, {}).at(0)[0]);
        f.tickets_open = number(c.run(stmt::tickets_open_count, {now}).at(0)[0]);
        f.tickets_accepted = number(c.run(stmt::tickets_accepted_count, {}).at(0)[0]);
        for (const sql_row& r : c.run(stmt::bests_per_board, {}))
            f.boards.push_back(
                {text(r[0]), text(r[1]), number(r[2]), static_cast<int>(number(r[3]))});
        return f;
    });
}

std::vector<std::string> board_store::check() {
    return transaction(false, [&](sql_connection& c) {
        std::vector<std::string> out;
        // Each of the three statements gives back only what disagrees, so every row becomes one
        // line of the report. Nothing is repaired, and the transaction is opened for reading.
        for (const sql_row& r : c.run(stmt::check_counts, {}))
            out.push_back("the count of score " + text(r[2]) + " on " + text(r[0]) + " " +
                          text(r[1]) + " is " + text(r[3]) + ", but " + text(r[4]) +
                          " players have it");
        for (const sql_row& r : c.run(stmt::check_bests, {}))
            out.push_back("the best of player " + text(r[2]) + " on " + text(r[0]) + " " +
                          text(r[1]) + " is not their run " + text(r[3]));
        for (const sql_row& r : c.run(stmt::check_tickets, {}))
            out.push_back("run " + text(r[0]) + " has no accepted ticket " + text(r[1]));
        return out;
    });
}

} // namespace gyre::boards
