#include "net/submit_command.h"
#include "core/files.h"
#include "net/answers.h"
#include "net/board_replay.h"
#include <thread>

namespace gyre::net {

namespace {

// Tries of a busy service before giving up, and the longest wait between two.
constexpr int busy_tries = 3;
constexpr int longest_busy_wait_s = 10;

std::string seconds_text(int n) {
    return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

// The player on the service, made with the name of the data folder (or one made up) when
// there is none yet; the failure is said on `err` and is the exit status.
std::variant<service_player, int> player_for(const submit_options& o, http_transport& t,
                                             std::ostream& err) {
    std::string warning;
    auto who = load_identity(o.data_dir, warning);
    if (!warning.empty()) err << "gyre: " << warning << "\n";
    if (!who) {
        err << "gyre: " << who.error() << "\n";
        return submit_not_sent;
    }
    if (const service_player* p = who->on(o.service.text)) return *p;
    if (who->name.empty()) who->name = generated_name();
    auto made = make_player(t, who->name);
    if (!made.ok()) {
        err << "gyre: the boards at " << o.service.text << " made no player: " << made.line << "\n";
        return made.fault == call_fault::refused ? submit_rejected : submit_not_sent;
    }
    service_player p{o.service.text, made.value->id, made.value->token};
    who->set(p);
    if (auto saved = save_identity(o.data_dir, *who); !saved)
        err << "gyre: " << saved.error() << "\n";
    return p;
}

// Sends the run, waiting as a busy service asks, a few times at most.
call<run_answer> send_run(http_transport& t, const service_player& p, board_kind board,
                          const std::string& ticket_id, const std::string& text) {
    call<run_answer> c;
    for (int tried = 1;; ++tried) {
        c = submit_run(t, p.token, board, ticket_id, text);
        if (c.fault != call_fault::busy || tried == busy_tries) return c;
        std::this_thread::sleep_for(
            std::chrono::seconds(std::clamp(c.retry_after.value_or(2), 1, longest_busy_wait_s)));
    }
}

// The decision, kept in the outbox's entry of the ticket if the game wrote one.
void keep_decision(const submit_options& o, const std::string& ticket_id, const run_answer& a) {
    outbox box(o.data_dir);
    for (outbox_entry& e : box.read_all().entries) {
        if (e.ticket != ticket_id || e.state != entry_state::pending) continue;
        e.answer = a;
        e.state = a.accepted ? entry_state::accepted : entry_state::rejected;
        if (a.accepted) e.replay.clear();
        e.problem.clear();
        (void)box.put(e);
    }
}

} // namespace

int submit_replay_file(const std::filesystem::path& file, const submit_options& o,
                       std::ostream& out, std::ostream& err) {
    auto text = read_bounded_file(file, largest_board_replay, "the replay " + file.string());
    if (!text) {
        err << "gyre: " << text.error() << "\n";
        return submit_unreadable;
    }
    // A file of the outbox carries the replay after its own lines.
    if (text->starts_with("# gyre-board-run ")) {
        auto entry = parse_entry(*text);
        if (!entry || entry->replay.empty()) {
            err << "gyre: " << file.string() << ": "
                << (entry ? "the outbox keeps no replay of a run the service took" : entry.error())
                << "\n";
            return submit_unreadable;
        }
        *text = std::move(entry->replay);
    }
    auto parsed = parse_replay(*text);
    if (!parsed) {
        err << "gyre: " << file.string() << ": " << parsed.error() << "\n";
        return submit_unreadable;
    }
    auto t = o.transports(o.service, o.timing.http);
    const auto who = player_for(o, *t, err);
    if (const int* status = std::get_if<int>(&who)) return *status;
    const service_player& p = std::get<service_player>(who);

    const auto marks = board_marks_of(*text);
    board_marks use;
    if (marks) {
        use = *marks;
    } else {
        // No ticket of its own: a run from the day's seed stands on the daily board.
        auto daily = take_ticket(*t, p.token, board_kind::daily);
        if (!daily.ok()) {
            err << "gyre: the boards at " << o.service.text << " gave no ticket: " << daily.line
                << "\n";
            return daily.fault == call_fault::refused ? submit_rejected : submit_not_sent;
        }
        if (daily.value->seed != parsed->seed) {
            err << "gyre: " << file.string()
                << " is no board run: it names no ticket, and its seed is not today's daily "
                   "seed\n";
            return submit_rejected;
        }
        use = board_marks{board_kind::daily, daily.value->id};
    }
    auto c = send_run(*t, p, use.board, use.ticket, *text);
    if (!c.ok() && c.fault != call_fault::refused) {
        err << "gyre: the run was not sent to " << o.service.text << ": " << c.line << "\n";
        return submit_not_sent;
    }
    run_answer a;
    if (c.ok()) {
        a = *c.value;
    } else {
        a.board = use.board;
        a.reason = c.error;
        a.message = c.line;
    }
    keep_decision(o, use.ticket, a);
    const std::string board = std::string(board_title(a.board)) + " board" +
                              (a.period.empty() || a.period == "all" ? "" : " of " + a.period);
    if (!a.accepted) {
        err << "gyre: the " << board << " refused the run: " << a.message << " (" << a.reason
            << ")\n";
        return submit_rejected;
    }
    out << "gyre: the " << board << " took the run: " << seconds_text(a.score) << ", rank #"
        << a.rank << (a.best ? "" : " (an earlier run of yours stands higher)") << "\n";
    return submit_accepted;
}

} // namespace gyre::net
