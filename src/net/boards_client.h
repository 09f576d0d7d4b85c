#pragma once
// The game's side of the boards: two threads of its own, so that no frame ever waits on the
// network. One sends the outbox's runs, with retries that wait longer after each failure,
// across launches, until the service decides on each; the other takes tickets ahead (one for
// Daily and one for All time held ready), reads boards, downloads replays and deletes the
// player. The game hands work over and picks up what came back, each in a moment under a lock.
// Nothing is sent while the boards are off.
#include "net/board_api.h"
#include "net/identity.h"
#include "net/outbox.h"
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace gyre::net {

/// How long the client waits, and how long between tries.
struct client_timing {
    http_timing http;                                        ///< each request's bounds
    std::chrono::milliseconds first_retry{2000};             ///< after a first failure
    std::chrono::milliseconds longest_retry{10 * 60 * 1000}; ///< the most between tries
    std::chrono::milliseconds ticket_margin{60 * 60 * 1000}; ///< a ticket nearer its end
                                                             ///< than this is taken anew
    std::chrono::milliseconds least_refetch{30 * 1000};      ///< between tickets of a board
};

/// What the client is made with.
struct client_options {
    std::filesystem::path data_dir;                   ///< where boards-player and the outbox are
    client_timing timing;                             ///< its waits
    transport_maker transports = make_http_transport; ///< how it reaches a service
    std::ostream* lines = nullptr; ///< where its one line about a problem goes (stderr)
    /// The wall clock in ms since 1970 UTC; the system's when empty.
    std::function<std::int64_t()> wall_ms;
};

/// What the game may show of the boards, as they stand.
struct boards_status {
    bool enabled = false;        ///< the boards are on
    std::string service;         ///< the service's address, empty when none is set
    bool reachable = false;      ///< the service answered the last request sent to it
    std::string problem;         ///< why it did not, in one line; empty when all is well
    std::string name;            ///< the player's name; empty when none is chosen yet
    bool registered = false;     ///< the service knows the player
    std::string player_id;       ///< the player's id there, once it does
    bool daily_ready = false;    ///< a Daily ticket is held ready
    bool all_time_ready = false; ///< an All time ticket is held ready
    int pending = 0;             ///< runs waiting in the outbox for this service
};

/// The service decided on a run of the outbox.
struct answer_came {
    std::string ticket; ///< the run's ticket
    run_answer answer;  ///< the decision
};
/// A page of a board came.
struct page_came {
    std::uint64_t ask = 0; ///< the ask it answers
    board_page page;       ///< the page
};
/// The player's neighbourhood on a board came.
struct around_came {
    std::uint64_t ask = 0; ///< the ask it answers
    neighbourhood near;    ///< the player's line and those about it
};
/// A run's replay came.
struct replay_came {
    std::uint64_t ask = 0; ///< the ask it answers
    std::string run;       ///< the run
    std::string text;      ///< its replay file
};
/// The player is gone from the service.
struct player_deleted {
    std::uint64_t ask = 0; ///< the ask it answers
};
/// An ask brought nothing.
struct ask_failed {
    std::uint64_t ask = 0;                      ///< the ask
    call_fault fault = call_fault::unreachable; ///< why
    std::string error;                          ///< the service's word for a refusal
    std::string line;                           ///< why, in one line for the player
};
/// Something that came back from the service.
using boards_event =
    std::variant<answer_came, page_came, around_came, replay_came, player_deleted, ask_failed>;

/// The boards' client. Every call returns at once.
class boards_client {
  public:
    /// Starts its threads; they read boards-player and the outbox, then wait for the boards
    /// to be turned on.
    explicit boards_client(client_options o);
    /// Cuts off any request under way and joins its threads.
    ~boards_client();
    boards_client(const boards_client&) = delete;
    boards_client& operator=(const boards_client&) = delete;

    /// Turns the boards on or off and sets the service; a request under way to a service left
    /// or to boards turned off is cut off.
    void configure(bool enabled, std::optional<service_address> service);
    /// Sets the player's name, kept in boards-player; why it cannot be, or empty. A service
    /// that has made the player already keeps the name it was given.
    std::string set_name(const std::string& name);

    /// A ticket held ready for a board, taken out (another is fetched for the next run); none
    /// when the boards are off or none could be fetched.
    std::optional<ticket> take_ticket(board_kind b);
    /// A board run that ended: its ticket, the replay file (board_replay.h) and its score. It
    /// goes to the outbox at once and to the service when the service can be reached.
    void submit(const ticket& t, std::string replay_file, int score);

    /// Asks for a page from the top of a board's current period; the ask's number.
    std::uint64_t ask_board(board_kind b, int limit);
    /// Asks for the player's line on a board's current period with `around` either side.
    std::uint64_t ask_around(board_kind b, int around);
    /// Asks for a run's replay.
    std::uint64_t ask_replay(const std::string& run);
    /// Asks the service to delete the player, their runs and tickets; once it has, the outbox
    /// lets go of the player's runs for that service.
    std::uint64_t ask_delete();

    /// How the boards stand.
    boards_status status() const;
    /// What came back since the last call, oldest first.
    std::vector<boards_event> take_events();
    /// The outbox's runs for the Stats page and the title: newest first, without replays.
    std::vector<outbox_entry> runs() const;

  private:
    struct ask {
        std::uint64_t number = 0;
        enum class what : std::uint8_t { board, around, replay, remove } kind = what::board;
        board_kind board = board_kind::all_time;
        int count = 0;
        std::string run;
    };
    struct held_ticket {
        ticket t;
        std::string service;
        std::int64_t received_ms = 0;
    };
    struct submission {
        ticket t;
        std::string service;
        std::string replay;
        int score = 0;
        std::int64_t ended_ms = 0;
    };
    // The transport a thread uses, made anew when the service changes.
    struct line {
        std::shared_ptr<http_transport> transport;
        std::uint64_t generation = 0;
    };

    // Numbers the ask, hands it to the worker and gives its number.
    std::uint64_t queue(ask a);
    // The worker: tickets ahead, asks, the player's file.
    void work();
    void answer(const ask& a, const std::string& service, http_transport& t);
    void refill_tickets(const std::string& service, http_transport& t);
    std::optional<service_player> ensure_player(const std::string& service, http_transport& t);
    // The sender: the outbox.
    void send();
    void send_entry(outbox_entry& e, const service_player& p, http_transport& t,
                    std::uint64_t generation);
    void load_outbox();
    void keep_entry(const outbox_entry& e);
    void publish_runs();

    std::int64_t now_ms() const;
    std::shared_ptr<http_transport> transport_for(line& l, std::unique_lock<std::mutex>& lock);
    void went_well();
    void went_wrong(const std::string& why);
    void event(boards_event e);
    bool ticket_fresh(const held_ticket& h, std::int64_t now) const;

    client_options o_;
    mutable std::mutex m_;
    std::condition_variable work_wake_;
    std::condition_variable send_wake_;
    bool stop_ = false;
    bool enabled_ = false;
    std::optional<service_address> service_;
    std::uint64_t generation_ = 0; // counts changes of service and of on and off
    line work_line_;
    line send_line_;
    // The player.
    identity identity_;
    bool identity_loaded_ = false;
    bool identity_dirty_ = false;
    std::string name_refused_; // the name the service refused, until it changes
    std::mutex player_mutex_;  // held while the player is made, so it is made once
    // Tickets and asks.
    std::array<std::optional<held_ticket>, 3> tickets_;
    std::array<std::int64_t, 3> ticket_due_ms_{};   // the soonest the next fetch may be
    std::map<std::string, std::string> taken_from_; // tickets taken: the service of each
    std::array<int, 3> ticket_failures_{};
    std::deque<ask> asks_;
    std::uint64_t next_ask_ = 0;
    // The outbox.
    outbox outbox_;
    std::vector<outbox_entry> entries_; // the sender's own
    std::deque<submission> submissions_;
    std::deque<std::string> purges_; // services whose player was deleted
    std::vector<outbox_entry> published_;
    std::string outbox_warning_;
    // What the game sees.
    bool reachable_ = false;
    std::string problem_;
    bool problem_said_ = false;
    std::vector<boards_event> events_;
    std::thread worker_;
    std::thread sender_;
};

} // namespace gyre::net
