/*
 * Joins the window's boards_port to net::boards_client and carries out the --submit command. Both
 * entry points get their settings from launch_boards, so an address from the command line
 * overrides the settings file in the same way for each. In client_link a request yields an ask
 * number that is kept in a member; poll() later takes the client's events and matches their
 * numbers against those members, which is what fills the World view, the watched replay and the
 * news. A run passes from take_ticket() to submit() to standing(), tied together by the ticket's
 * id. The web build opens no boards and sends nothing.
 */
#include "app/boards_link.h"
#include "settings/board_settings.h"
#include "settings/settings_file.h"
#include <iostream>
#ifndef __EMSCRIPTEN__
#include "net/board_replay.h"
#include "net/boards_client.h"
#include "net/submit_command.h"
#include <array>
#include <map>
#include <utility>
#include <variant>
#endif

namespace gyre {

namespace {

#ifndef __EMSCRIPTEN__

// The boards as this launch has them: the settings file's, or on with the address given.
board_settings launch_boards(const std::filesystem::path& data_dir, const std::string& url_given,
                             std::ostream* lines) {
    settings_file file(data_dir);
    board_settings b = read_board_settings(file, lines);
    if (!url_given.empty()) {
        b.enabled = true;
        // The value is taken without a test, which relies on check_command_line having already
        // refused an address that parse_service_address cannot read.
        b.url = parse_service_address(url_given).value();
    }
    return b;
}

// A ticket's board is daily or else counts as all-time; the weekly board comes in only through the
// overload for the World view.
net::board_kind kind_of(board_for b) {
    return b == board_for::daily ? net::board_kind::daily : net::board_kind::all_time;
}

net::board_kind kind_of(board_span b) {
    return b == board_span::daily    ? net::board_kind::daily
           : b == board_span::weekly ? net::board_kind::weekly
                                     : net::board_kind::all_time;
}

// An empty `me` marks no line as the player's, even a line whose own player field is empty.
world_line line_of(const net::board_line& l, const std::string& me) {
    return world_line{l.rank, l.name, l.short_id, l.score, l.run, !me.empty() && l.player == me};
}

// The boards' client under the window: tickets taken for the title, runs sent, and the answers
// kept for the runs' summaries, with the player's place on the other board asked for beside.
class client_link final : public boards_link {
  public:
    // The address is kept beside the client because turn() hands it over again at each switch and
    // service_text() names it in the news.
    client_link(net::client_options o, std::optional<service_address> url)
        : client(std::move(o)), url_(std::move(url)) {}

    // An event holds one alternative, so one of these branches fits at most. The ask number
    // decides whom an answer is for: placed(), neighboured() and world_failed() each ignore a
    // number missing from their own table, so a neighbourhood or a failure can be offered to all
    // of them without knowing who asked. The replay, deletion and watch branches compare with the
    // latest ask, so an answer to a replaced one is dropped.
    void poll() override {
        for (net::boards_event& e : client.take_events()) {
            if (auto* a = std::get_if<net::answer_came>(&e)) answered(*a);
            if (auto* p = std::get_if<net::page_came>(&e)) paged(*p);
            if (auto* r = std::get_if<net::replay_came>(&e); r && r->ask == watching_)
                watched_ = watch_came{r->run, std::move(r->text), {}};
            if (auto* n = std::get_if<net::around_came>(&e)) {
                placed(n->ask, n->near.entry.rank);
                neighboured(*n);
            }
            if (auto* d = std::get_if<net::player_deleted>(&e); d && d->ask == deleting_)
                news_ = "Your runs and your name are gone from " + service_text() + ".";
            if (auto* f = std::get_if<net::ask_failed>(&e)) {
                // Rank 0 stands for no place: placed() then forgets the ask and leaves the run's
                // other rank as it was.
                placed(f->ask, 0);
                world_failed(*f);
                // The failure is matched by its ask alone, so the run's id comes from ask_watch();
                // the text stays empty and the line says why.
                if (f->ask == watching_) watched_ = watch_came{watched_run_, {}, f->line};
                if (f->ask == deleting_)
                    news_ = "Your runs could not be deleted: " + f->line + "; try again later.";
            }
        }
    }

    void turn(bool on) override { client.configure(on, url_); }
    std::string name() const override { return client.status().name; }
    std::string rename(const std::string& name) override { return client.set_name(name); }
    void make_up_name() override { client.set_name(net::generated_name()); }
    void delete_runs() override { deleting_ = client.ask_delete(); }

    // One view takes two reads, the top of the board (false) and the player's surroundings (true),
    // and they may finish in either order. The old problem is cleared at once, while the old lines
    // stay until an answer replaces them.
    void ask_world(board_span b) override {
        const auto i = static_cast<std::size_t>(b);
        world_[i].problem.clear();
        world_asks_[client.ask_board(kind_of(b), 20)] = {b, false};
        world_asks_[client.ask_around(kind_of(b), 5)] = {b, true};
    }

    world_board world(board_span b) const override { return world_[static_cast<std::size_t>(b)]; }

    void ask_watch(const std::string& run) override {
        watched_run_ = run;
        watching_ = client.ask_replay(run);
    }

    // The replay is handed out once; the exchange leaves nothing behind for the next call.
    std::optional<watch_came> take_watch() override { return std::exchange(watched_, {}); }

    std::string last_refusal() const override {
        for (const net::outbox_entry& e : client.runs()) // newest first
            if (e.state == net::entry_state::rejected)
                return "The " + std::string(net::board_title(e.board)) +
                       " board refused your run of " + std::to_string(e.score) +
                       " s: " + (e.answer.message.empty() ? e.answer.reason : e.answer.message);
        return {};
    }

    boards_glance glance() const override {
        const net::boards_status s = client.status();
        boards_glance g;
        g.enabled = s.enabled;
        g.service = s.service;
        g.reachable = s.reachable;
        g.problem = s.problem;
        g.daily_ready = s.daily_ready;
        g.all_time_ready = s.all_time_ready;
        g.pending = s.pending;
        g.registered = s.registered;
        return g;
    }

    std::optional<board_ticket> take_ticket(board_for b) override {
        auto t = client.take_ticket(kind_of(b));
        if (!t) return std::nullopt;
        // The caller gets just the id, board and seed, but submit() needs the whole ticket to
        // check the run and write its replay, so it is kept here under its id.
        taken_[t->id] = *t;
        return board_ticket{t->id, b, t->seed};
    }

    void submit(const board_ticket& t, const replay& r) override {
        const auto it = taken_.find(t.id);
        if (it == taken_.end()) return;
        // The record is made before the run is checked, so that standing() can tell of a run
        // refused here as well as of one the service refuses.
        run& kept = runs_[t.id];
        kept.board = t.board;
        if (const std::string why = net::board_run_problem(r, it->second); !why.empty()) {
            kept.refused = "not a board run: " + why;
            std::cerr << "gyre: the run was not sent to the boards: " << why << "\n";
            return;
        }
        client.submit(it->second, net::board_replay_text(r, it->second), r.score);
    }

    // The order of the tests matters: a refused run also has rank 0, so the refusal must be looked
    // at before rank 0 is read as still waiting for an answer.
    std::string standing(const std::string& ticket) const override {
        const auto it = runs_.find(ticket);
        if (it == runs_.end()) return {};
        const run& r = it->second;
        if (!r.refused.empty()) return "Not on the board: " + r.refused;
        if (r.rank == 0) {
            const bool reachable = client.status().reachable;
            return std::string(board_title(r.board)) +
                   (reachable ? ": sending" : ": sent once the boards can be reached");
        }
        const auto place = [](board_for b, std::int64_t rank) {
            return std::string(board_title(b)) + " #" + std::to_string(rank);
        };
        const board_for other =
            r.board == board_for::daily ? board_for::all_time : board_for::daily;
        // The daily place comes first whichever board the run was for. A daily run at 3 with an
        // all-time place of 12 reads "#3 · #12" after the board titles, and so does an all-time
        // run at 12 with a daily place of 3.
        std::string line = place(r.board, r.rank);
        if (r.other_rank > 0)
            line = r.board == board_for::daily ? line + " \u00b7 " + place(other, r.other_rank)
                                               : place(other, r.other_rank) + " \u00b7 " + line;
        return line;
    }

    std::string take_news() override { return std::exchange(news_, {}); }

    // Public so that open_boards can configure it once the link is built.
    net::boards_client client;

  private:
    // A run sent from this game, as far as the service has answered.
    struct run {
        board_for board = board_for::daily;
        std::int64_t rank = 0;       // on its own board, once accepted
        std::int64_t other_rank = 0; // the player's on the other board, once it came
        std::string refused;         // why it is on no board
    };

    // An acceptance brings the rank on the run's own board only, so the place on the other board
    // is asked for next; asked_ remembers which ticket that ask belongs to until placed() gets its
    // number.
    void answered(const net::answer_came& a) {
        const auto it = runs_.find(a.ticket);
        if (it == runs_.end()) return; // a run of an earlier launch
        run& r = it->second;
        if (!a.answer.accepted) {
            r.refused = a.answer.message.empty() ? a.answer.reason : a.answer.message;
            news_ =
                "The " + std::string(board_title(r.board)) + " board refused the run: " + r.refused;
            return;
        }
        r.rank = a.answer.rank;
        const board_for other =
            r.board == board_for::daily ? board_for::all_time : board_for::daily;
        asked_[client.ask_around(kind_of(other), 0)] = a.ticket;
    }

    void placed(std::uint64_t ask, std::int64_t rank) {
        const auto it = asked_.find(ask);
        if (it == asked_.end()) return;
        // The index adds no new run: asked_ holds only tickets that answered() found in runs_, and
        // runs are not erased.
        if (rank > 0) runs_[it->second].other_rank = rank;
        asked_.erase(it);
    }

    // A board's page came for the World view.
    void paged(const net::page_came& p) {
        // The ask is erased once its page is in, so each entry in world_asks_ is one read still
        // under way.
        const auto it = world_asks_.find(p.ask);
        if (it == world_asks_.end()) return;
        world_board& w = world_[static_cast<std::size_t>(it->second.first)];
        w.came = true;
        w.period = p.page.period;
        w.players = p.page.players;
        w.top.clear();
        const std::string me = client.status().player_id;
        for (const net::board_line& l : p.page.entries) w.top.push_back(line_of(l, me));
        world_asks_.erase(it);
    }

    // The player's neighbourhood came for the World view.
    void neighboured(const net::around_came& n) {
        const auto it = world_asks_.find(n.ask);
        if (it == world_asks_.end()) return;
        world_board& w = world_[static_cast<std::size_t>(it->second.first)];
        const std::string me = client.status().player_id;
        w.around.clear();
        for (const net::board_line& l : n.near.above) w.around.push_back(line_of(l, me));
        w.around.push_back(line_of(n.near.entry, me));
        // The middle entry is the player's own by the nature of the ask, so it is marked even when
        // the client's player id is empty and line_of() could not tell.
        w.around.back().mine = true;
        for (const net::board_line& l : n.near.below) w.around.push_back(line_of(l, me));
        world_asks_.erase(it);
    }

    // A read for the World view brought nothing: a player with no run there has no
    // neighbourhood, and anything else is said on the page.
    void world_failed(const net::ask_failed& f) {
        const auto it = world_asks_.find(f.ask);
        if (it == world_asks_.end()) return;
        world_board& w = world_[static_cast<std::size_t>(it->second.first)];
        // A failed neighbourhood read drops the old surroundings whatever the error, while a
        // failed page read keeps the old top lines. "not_on_board" for the neighbourhood shows no
        // problem; the same error for the page is shown.
        if (it->second.second) w.around.clear();
        const bool nowhere = f.error == "not_on_board" || f.error == "no_player";
        if (!(it->second.second && nowhere)) w.problem = f.line;
        world_asks_.erase(it);
    }

    std::string service_text() const { return url_ ? url_->text : std::string("the server"); }

    std::optional<service_address> url_;
    std::uint64_t deleting_ = 0; // the ask that deletes the player, while one is under way
    // Indexed by the value of board_span, so its values must stay below board_spans.
    std::array<world_board, board_spans> world_;
    std::map<std::uint64_t, std::pair<board_span, bool>> world_asks_; // the board; around?
    std::uint64_t watching_ = 0; // the ask for a replay to watch
    std::string watched_run_;
    std::optional<watch_came> watched_;
    // Tickets taken in this launch, by id; submit() ignores a run whose ticket is not here.
    std::map<std::string, net::ticket> taken_;
    std::map<std::string, run> runs_;
    std::map<std::uint64_t, std::string> asked_; // the other board's place, by its ask
    std::string news_;
};
#endif

} // namespace

#ifndef __EMSCRIPTEN__

std::unique_ptr<boards_link> open_boards(const std::optional<std::filesystem::path>& data_dir,
                                         const std::string& url_given, std::ostream& lines) {
    // The player's token and the outbox need a folder to be kept in.
    if (!data_dir) return nullptr;
    const board_settings b = launch_boards(*data_dir, url_given, &lines);
    net::client_options o;
    o.data_dir = *data_dir;
    // The client is given the stream's address, so the stream has to outlive the link.
    o.lines = &lines;
    auto link = std::make_unique<client_link>(std::move(o), b.url);
    link->client.configure(b.enabled, b.url);
    return link;
}

int submit_board_run(const std::string& file, const std::optional<std::filesystem::path>& data_dir,
                     const std::string& url_given) {
    if (!data_dir) {
        std::cerr << "gyre: --submit needs a data folder for the player's files\n";
        return net::submit_not_sent;
    }
    const board_settings b = launch_boards(*data_dir, url_given, &std::cerr);
    // Boards that are on may still lack an address, so both are tested; with --boards-url,
    // launch_boards has set both.
    if (!b.enabled || !b.url) {
        std::cerr << "gyre: the online boards are off: turn them on in the menu's Online boards, "
                     "or give --boards-url URL\n";
        return net::submit_not_sent;
    }
    net::submit_options o;
    o.data_dir = *data_dir;
    o.service = *b.url;
    return net::submit_replay_file(file, o, std::cout, std::cerr);
}

#else

std::unique_ptr<boards_link> open_boards(const std::optional<std::filesystem::path>&,
                                         const std::string&, std::ostream&) {
    return nullptr;
}

int submit_board_run(const std::string&, const std::optional<std::filesystem::path>&,
                     const std::string&) {
    std::cerr << "gyre: the web build has no online boards\n";
    // The same status that --submit's help gives for a run that was not sent; net's own constant
    // is not included in the web build.
    return 3;
}

#endif

} // namespace gyre
