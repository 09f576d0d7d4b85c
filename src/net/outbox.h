#pragma once
// The outbox: every board run that ended waits here, in a file of its own in the data folder's
// boards-outbox/, until the service has decided on it, and then keeps the decision for the
// title and the Stats page. Each file is replaced whole at every change, so a crash leaves it
// as it was before or after, never half written:
//
//   # gyre-board-run 1
//   service http://127.0.0.1:8080     the service whose ticket it is
//   board daily                       the ticket's board, id and period
//   ticket tq2a...
//   period 2025-03-14
//   score 44                          the score the run claims
//   ended 1741996800123               when it ended, in ms since 1970 UTC
//   attempts 3                        sendings that found no decision
//   next 1741996830000                the soonest the next may be, in ms since 1970 UTC
//   problem cannot connect            why the last found none
//   state pending                     pending, accepted or rejected
//   run p2v7kq3mzx4a                  accepted: the run's id, the rank and whether best
//   rank 17
//   best 1
//   reason score_mismatch             rejected: the reason's word and its words
//   message the run re-plays to 43 seconds, but the replay claims 44 seconds
//   replay 2345                       the replay file's bytes follow, exactly so many
//   # gyre-replay 1
//   ...
#include "core/result.h"
#include "net/board_types.h"
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre::net {

/// The outbox's folder inside the data folder.
inline constexpr const char* outbox_folder = "boards-outbox";
/// The largest replay a submission carries, as the service takes it.
inline constexpr std::size_t largest_board_replay = 1 << 20;
/// Answered runs kept for the title and the Stats page; older ones are let go.
inline constexpr std::size_t answers_kept = 100;

/// Where a run stands with the service.
enum class entry_state : std::uint8_t {
    pending,  ///< waiting to be sent, or sent with no decision yet
    accepted, ///< on the board
    rejected, ///< refused for good, with the reason
};

/// One run of the outbox.
struct outbox_entry {
    std::string service;                     ///< the service whose ticket it is
    board_kind board = board_kind::all_time; ///< the ticket's board
    std::string ticket;                      ///< the ticket's id
    std::string period;                      ///< the ticket's period
    int score = 0;                           ///< the score the run claims
    std::int64_t ended_ms = 0;               ///< when the run ended
    int attempts = 0;                        ///< sendings that brought no decision
    std::int64_t next_ms = 0;                ///< the soonest the next sending may be
    std::string problem;                     ///< why the last sending brought none
    entry_state state = entry_state::pending;
    run_answer answer;  ///< the decision, once there is one
    std::string replay; ///< the replay file's text; let go once accepted
    bool operator==(const outbox_entry&) const = default;
};

/// The entry as its file's text.
std::string entry_text(const outbox_entry& e);

/// An entry file's text; the failure names the line and the reason.
result<outbox_entry> parse_entry(std::string_view text);

/// How long to wait after `attempts` sendings that found no decision: twice as long after
/// each, from `first` up to `longest`, spread by `spread` (0 to 1) over a fifth either side
/// so that many games do not come back at once; no sooner than a Retry-After the service gave.
std::chrono::milliseconds retry_delay(int attempts, std::chrono::milliseconds first,
                                      std::chrono::milliseconds longest,
                                      std::optional<int> retry_after, double spread);

/// What the folder holds.
struct outbox_listing {
    std::vector<outbox_entry> entries;   ///< every entry that reads, oldest run first
    std::vector<std::string> unreadable; ///< why each other file was left as it is
};

/// The outbox folder of a data folder. It is only ever written by one thread of a game.
class outbox {
  public:
    /// The outbox inside `data_folder`; nothing is touched until the first call.
    explicit outbox(std::filesystem::path data_folder);

    /// Writes an entry, in place of the one of its ticket if there is one.
    result<void> put(const outbox_entry& e);
    /// Reads every entry.
    outbox_listing read_all() const;
    /// Removes an entry.
    void remove(std::string_view ticket);
    /// Lets go of all but the newest answered entries (`answers_kept`), and of what writes
    /// killed halfway left behind.
    void tidy();
    /// The folder.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

} // namespace gyre::net
