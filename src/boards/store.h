#pragma once
// The boards' storage: players, tickets, runs and each player's best on each board, behind one
// interface whatever the database. Every call is one transaction; what a call has written
// when it returns is on the disk. No state lives in the process: a server on the same
// database sees what every other one wrote.
#include "boards/periods.h"
#include "boards/sql.h"
#include "boards/verify.h"
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gyre::boards {

/// A player as stored: the token only as its hash.
struct player_row {
    std::string id;         ///< the player's id
    std::string name;       ///< the name, in NFC
    std::string token_hash; ///< SHA-256 of the token's secret
    bool banned = false;    ///< banned by the operator: no tickets, not on the boards
    epoch_ms created = 0;   ///< when the player was made
};

/// A ticket as stored.
struct ticket_row {
    std::string id;                          ///< the ticket's id
    std::string player;                      ///< the player it was given to
    board_kind board = board_kind::all_time; ///< the board it is for
    std::string period;                      ///< the board's period it was given in
    std::uint64_t seed = 0;                  ///< the seed its run must start from
    int rules = 0;                           ///< the rules version it was given under
    epoch_ms issued = 0;                     ///< when it was given
    epoch_ms expires = 0;                    ///< after this it takes no run
    std::optional<std::string> replay_hash;  ///< the replay it was decided on, once decided
    std::optional<std::string> answer;       ///< the answer it was decided with
    int answer_status = 0;                   ///< that answer's HTTP status
};

/// One line of a board: a player's best run on it.
struct board_entry {
    std::int64_t rank = 0; ///< 1 for the best; players with the same score share a rank
    std::string player;    ///< the player's id
    std::string name;      ///< the player's name
    int score = 0;         ///< whole seconds survived
    int phase = 0;         ///< the highest phase reached
    epoch_ms at = 0;       ///< when the run was accepted
    std::string run;       ///< the run's id
};

/// Where a page of a board goes on from: the last entry of the page before.
struct page_cursor {
    int score = 0;      ///< its score
    epoch_ms at = 0;    ///< when it was accepted
    std::string player; ///< its player
};

/// A ticket's decision as stored: the answer and whether it was made by this call.
struct decision {
    bool fresh = false;      ///< made now, rather than found made before
    std::string replay_hash; ///< the replay it was made on
    std::string answer;      ///< the answer's JSON
    int status = 0;          ///< the answer's HTTP status
};

/// What the operator is shown.
struct figures {
    std::int64_t players = 0;          ///< players
    std::int64_t banned = 0;           ///< of whom banned
    std::int64_t runs = 0;             ///< accepted runs
    std::int64_t tickets = 0;          ///< tickets given
    std::int64_t tickets_open = 0;     ///< not yet used nor expired
    std::int64_t tickets_accepted = 0; ///< used by an accepted run
    /// Each board's period: its players and its best score.
    struct board_line {
        std::string board, period;
        std::int64_t players = 0;
        int best = 0;
    };
    std::vector<board_line> boards; ///< every board's every period
};

/// The service's storage over a pool of database connections.
class board_store {
  public:
    /// Opens `connections` connections with `open`.
    board_store(std::function<std::unique_ptr<sql_connection>()> open, std::size_t connections);

    /// The service's secret, made at the database's first use and shared by every server on it.
    std::string secret();

    /// Stores a new player.
    void add_player(const player_row& p, const std::string& name_key);
    /// The player of an id, if there is one.
    std::optional<player_row> player(const std::string& id);
    /// Deletes a player, every run of theirs and their tickets; false if there was none.
    bool delete_player(const std::string& id);
    /// Bans or lets back a player; false if there is none. A ban takes their runs off the
    /// boards, and letting them back puts their runs back.
    bool set_banned(const std::string& id, bool banned);

    /// Stores a new ticket.
    void add_ticket(const ticket_row& t);
    /// The ticket of an id, if there is one.
    std::optional<ticket_row> ticket(const std::string& id);

    /// Decides a ticket once, on a replay of this hash: the verification's answer (made by
    /// `answer` from the run's id and rank) is stored with it and, when the run is accepted,
    /// the run with its replay and the player's best, all in one transaction. When the ticket
    /// was decided already, by this server or another, that decision is given back unchanged.
    decision
    decide(const ticket_row& t, const std::string& player_name, const std::string& replay_hash,
           const std::string& replay, const verification& v, epoch_ms now,
           const std::function<std::string(const std::string& run, std::int64_t rank, bool best)>&
               accepted,
           const std::string& rejected);

    /// A page of a board's period, best first, from its top or on from a cursor.
    std::vector<board_entry> page(board_kind b, const std::string& period, int limit,
                                  const std::optional<page_cursor>& after);
    /// The player's entry on a board's period, if they have one.
    std::optional<board_entry> entry_of(board_kind b, const std::string& period,
                                        const std::string& player);
    /// Up to n entries above an entry (nearest last) and n below (nearest first).
    std::pair<std::vector<board_entry>, std::vector<board_entry>>
    around(board_kind b, const std::string& period, const board_entry& e, int n);
    /// The entries of players of a name (its search key), best first.
    std::vector<board_entry> named(board_kind b, const std::string& period, const std::string& key,
                                   int limit);
    /// How many players a board's period holds.
    std::int64_t players_on(board_kind b, const std::string& period);

    /// A run's replay file, if the run is there.
    std::optional<std::string> replay_of(const std::string& run);
    /// Removes a run; the player's best on its board falls back on their next best. False
    /// if there was none.
    bool remove_run(const std::string& run);

    /// The operator's figures.
    figures figures_now(epoch_ms now);
    /// Whatever disagrees in the stored boards: a count that is not its bests', a best that is
    /// not its run's, a run whose ticket does not say it was accepted. Empty when all agree.
    std::vector<std::string> check();

  private:
    // A connection of the pool for the length of one transaction.
    class lease {
      public:
        explicit lease(board_store& s);
        ~lease();
        lease(const lease&) = delete;
        lease& operator=(const lease&) = delete;
        sql_connection& operator*() { return *c_; }
        sql_connection* operator->() { return c_.get(); }

      private:
        board_store& s_;
        std::unique_ptr<sql_connection> c_;
    };

    // Runs f(connection) in one transaction, again when the database asks for another try.
    template <class F> auto transaction(bool write, F&& f);

    std::function<std::unique_ptr<sql_connection>()> open_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<sql_connection>> idle_;
    std::size_t missing_ = 0; // connections to be opened anew
};

} // namespace gyre::boards
