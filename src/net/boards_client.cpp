/*
 * Holds the game's side of the boards: its tickets, finished runs, questions and the events that
 * answer them. The game's calls lock m_, change or copy the shared state and wake one of two
 * threads started by the constructor, so they do not wait for the network themselves. Tickets and
 * runs remember the service they belong to, which keeps them apart when configure() changes it.
 * The destructor cancels requests under way and joins both threads.
 */
#include "net/boards_client.h"
#include "net/answers.h"

namespace gyre::net {

namespace {

// The enumerator's value is the index into tickets_ and ticket_due_ms_: daily 0, all_time 1,
// weekly 2.
std::size_t slot(board_kind b) {
    return static_cast<std::size_t>(b);
}

// Today's date in UTC, YYYY-MM-DD, as the daily board names its period.
std::string utc_date(std::int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

} // namespace

// outbox_ is built from o_, not from the moved-out parameter, so o_ has to be declared before it.
// The threads start last, when the identity is already in place. If the player's file cannot be
// read, identity_loaded_ stays unset and set_name() refuses.
boards_client::boards_client(client_options o) : o_(std::move(o)), outbox_(o_.data_dir) {
    // The player's file is small and read once, before any frame; the outbox may be large and
    // is read by the sender.
    std::string warning;
    auto loaded = load_identity(o_.data_dir, warning);
    if (!warning.empty() && o_.lines) *o_.lines << "gyre: " + warning + "\n";
    if (loaded) {
        identity_ = std::move(*loaded);
        identity_loaded_ = true;
    } else if (o_.lines) {
        // Never written over: the player's token may be in it still.
        *o_.lines << "gyre: " + loaded.error() + "; the boards stay off until it is mended\n";
    }
    worker_ = std::thread([this] { work(); });
    sender_ = std::thread([this] { send(); });
}

boards_client::~boards_client() {
    {
        // stop_ is set under the lock so that a thread about to wait cannot miss it. Cancelling
        // cuts short a request in progress. The lock is released before the joins, as a thread
        // that needs m_ to finish would otherwise block them for ever.
        std::lock_guard lock(m_);
        stop_ = true;
        for (line* l : {&work_line_, &send_line_})
            if (l->transport) l->transport->cancel();
    }
    work_wake_.notify_all();
    send_wake_.notify_all();
    worker_.join();
    sender_.join();
}

void boards_client::configure(bool enabled, std::optional<service_address> service) {
    {
        std::lock_guard lock(m_);
        // Unchanged settings return here, so repeated calls do not drop connections or tickets.
        if (enabled == enabled_ && service == service_) return;
        enabled_ = enabled;
        service_ = std::move(service);
        ++generation_;
        // What is under way belongs to the boards as they were.
        for (line* l : {&work_line_, &send_line_}) {
            // A thread may still hold its own shared pointer from transport_for(). The transport
            // is therefore cancelled before it is let go, since reset() alone would not end the
            // request.
            if (l->transport) l->transport->cancel();
            l->transport.reset();
        }
        for (auto& t : tickets_)
            if (t && (!service_ || t->service != service_->text)) t.reset();
        ticket_due_ms_.fill(0);
        ticket_failures_.fill(0);
        reachable_ = false;
        problem_.clear();
        problem_said_ = false;
    }
    work_wake_.notify_all();
    send_wake_.notify_all();
}

std::string boards_client::set_name(const std::string& name) {
    if (std::string why = name_problem(name); !why.empty()) return why;
    {
        std::lock_guard lock(m_);
        if (!identity_loaded_) return "the player's file cannot be read";
        // The same name again counts as success but does not mark the identity as changed or wake
        // the worker.
        if (identity_.name == name) return {};
        identity_.name = name;
        identity_dirty_ = true;
    }
    work_wake_.notify_all();
    return {};
}

// The caller must hold m_. The margin is the smaller of the configured one and half the ticket's
// life: with 600000 configured and a life of 240000 ms, the ticket is fresh while at least 120000
// ms remain.
bool boards_client::ticket_fresh(const held_ticket& h, std::int64_t now) const {
    if (!service_ || h.service != service_->text) return false;
    // A ticket of a service whose tickets live less than the margin is kept half its life.
    const std::int64_t life = h.t.expires_ms - h.received_ms;
    const std::int64_t margin = std::min<std::int64_t>(o_.timing.ticket_margin.count(), life / 2);
    if (h.t.expires_ms - now < margin) return false;
    // The daily seed is the day's: a ticket of yesterday plays yesterday's board.
    return h.t.board != board_kind::daily || h.t.period == utc_date(now);
}

std::optional<ticket> boards_client::take_ticket(board_kind b) {
    std::optional<ticket> out;
    {
        std::lock_guard lock(m_);
        auto& held = tickets_[slot(b)];
        if (!enabled_ || !held || !ticket_fresh(*held, now_ms())) return std::nullopt;
        out = held->t;
        // Remembers the ticket's service, so that submit() can still address the run correctly if
        // configure() switches to another while it is being played. Emptying the slot then keeps
        // the ticket from being handed out twice.
        taken_from_[held->t.id] = held->service;
        held.reset();
        ticket_due_ms_[slot(b)] = 0;
    }
    work_wake_.notify_all();
    return out;
}

// Accepts the run even while the boards are switched off. A ticket not found in taken_from_ is put
// down to the current service.
void boards_client::submit(const ticket& t, std::string replay_file, int score) {
    {
        std::lock_guard lock(m_);
        submission s;
        s.t = t;
        // A ticket is its service's: the one it was taken from.
        const auto from = taken_from_.find(t.id);
        if (from != taken_from_.end()) {
            s.service = from->second;
            taken_from_.erase(from);
        } else if (service_) {
            s.service = service_->text;
        }
        s.replay = std::move(replay_file);
        s.score = score;
        s.ended_ms = now_ms();
        submissions_.push_back(std::move(s));
    }
    send_wake_.notify_all();
}

std::uint64_t boards_client::queue(ask a) {
    std::lock_guard lock(m_);
    // Numbers are given under the lock, so they rise in queue order and start after next_ask_'s
    // initial value. The 0 that the ask functions pass is overwritten here.
    a.number = ++next_ask_;
    asks_.push_back(std::move(a));
    work_wake_.notify_all();
    return asks_.back().number;
}

std::uint64_t boards_client::ask_board(board_kind b, int limit) {
    return queue({0, ask::what::board, b, limit, {}});
}

std::uint64_t boards_client::ask_around(board_kind b, int around) {
    return queue({0, ask::what::around, b, around, {}});
}

std::uint64_t boards_client::ask_replay(const std::string& run) {
    return queue({0, ask::what::replay, board_kind::all_time, 0, run});
}

std::uint64_t boards_client::ask_delete() {
    return queue({0, ask::what::remove, board_kind::all_time, 0, {}});
}

boards_status boards_client::status() const {
    std::lock_guard lock(m_);
    boards_status s;
    s.enabled = enabled_;
    s.service = service_ ? service_->text : std::string();
    s.reachable = reachable_;
    s.problem = problem_;
    s.name = identity_.name;
    s.registered = service_ && identity_.on(service_->text);
    if (s.registered) s.player_id = identity_.on(service_->text)->id;
    // One reading of the clock serves both boards, so their readiness is judged at the same
    // moment.
    const std::int64_t now = now_ms();
    const auto ready = [&](board_kind b) {
        const auto& h = tickets_[slot(b)];
        return enabled_ && h && ticket_fresh(*h, now);
    };
    s.daily_ready = ready(board_kind::daily);
    s.all_time_ready = ready(board_kind::all_time);
    // Two pending entries in published_ and one waiting submission give 3; runs meant for another
    // service are left out.
    for (const outbox_entry& e : published_)
        if (e.state == entry_state::pending && service_ && e.service == service_->text) ++s.pending;
    for (const submission& w : submissions_)
        if (service_ && w.service == service_->text) ++s.pending;
    return s;
}

std::vector<boards_event> boards_client::take_events() {
    std::lock_guard lock(m_);
    std::vector<boards_event> out;
    // Swapping empties the queue under the lock, so each event is handed out once.
    out.swap(events_);
    return out;
}

std::vector<outbox_entry> boards_client::runs() const {
    std::lock_guard lock(m_);
    return published_;
}

std::int64_t boards_client::now_ms() const {
    // A clock given in the options replaces the system's. Either must count milliseconds since
    // 1970 UTC, as the result is compared with a ticket's expiry.
    if (o_.wall_ms) return o_.wall_ms();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<http_transport> boards_client::transport_for(line& l,
                                                             std::unique_lock<std::mutex>&) {
    // The unnamed lock parameter shows that the caller holds m_, and service_ must be set. The
    // shared pointer returned lets a request continue unlocked even if configure() drops the
    // line's own copy meanwhile.
    if (!l.transport || l.generation != generation_) {
        l.transport = o_.transports(*service_, o_.timing.http);
        l.generation = generation_;
    }
    return l.transport;
}

void boards_client::went_well() {
    reachable_ = true;
    problem_.clear();
    problem_said_ = false;
}

// Expects m_ to be held, as do went_well() and event(). problem_ is renewed at every failure, but
// printed again only after went_well() or configure() has cleared problem_said_.
void boards_client::went_wrong(const std::string& why) {
    reachable_ = false;
    problem_ = "the boards at " + (service_ ? service_->text : std::string("?")) + ": " +
               one_line(why) + "; playing on";
    // One line for a spell of trouble, however many tries it takes.
    if (!problem_said_ && o_.lines) *o_.lines << "gyre: " + problem_ + "\n";
    problem_said_ = true;
}

void boards_client::event(boards_event e) {
    // Nobody reads them while the game looks elsewhere: the oldest go first.
    if (events_.size() >= 256) events_.erase(events_.begin());
    events_.push_back(std::move(e));
}

} // namespace gyre::net
