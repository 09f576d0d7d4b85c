// The boards client's two threads: the worker (tickets ahead, asks, the player) and the sender
// (the outbox).
#include "net/answers.h"
#include "net/boards_client.h"
#include <random>

namespace gyre::net {

namespace {

std::size_t slot(board_kind b) {
    return static_cast<std::size_t>(b);
}

// The boards whose tickets are held ready: those the title offers.
constexpr board_kind ready_boards[] = {board_kind::daily, board_kind::all_time};

// A number from 0 to 1 that spreads the retries of many games apart.
double spread() {
    thread_local std::minstd_rand draw{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(draw);
}

} // namespace

void boards_client::work() {
    std::unique_lock lock(m_);
    while (!stop_) {
        if (identity_dirty_) {
            identity_dirty_ = false;
            const identity now = identity_;
            lock.unlock();
            {
                std::lock_guard file(player_mutex_);
                if (auto saved = save_identity(o_.data_dir, now); !saved && o_.lines)
                    *o_.lines << "gyre: " + saved.error() + "\n";
            }
            lock.lock();
            continue;
        }
        if (!enabled_ || !service_) {
            // Asked while the boards are off: nothing goes out, and the asker hears why.
            while (!asks_.empty()) {
                event(ask_failed{asks_.front().number, call_fault::refused, "boards_off",
                                 "the online boards are off"});
                asks_.pop_front();
            }
            work_wake_.wait(lock);
            continue;
        }
        const std::string service = service_->text;
        if (!asks_.empty()) {
            const ask a = asks_.front();
            asks_.pop_front();
            const auto t = transport_for(work_line_, lock);
            lock.unlock();
            answer(a, service, *t);
            lock.lock();
            continue;
        }
        // The next ticket due, if any is.
        const std::int64_t now = now_ms();
        std::optional<std::int64_t> soonest;
        for (board_kind b : ready_boards) {
            const auto& held = tickets_[slot(b)];
            if (held && ticket_fresh(*held, now)) continue;
            if (!identity_loaded_) continue;
            const std::int64_t due = ticket_due_ms_[slot(b)];
            if (!soonest || due < *soonest) soonest = due;
        }
        if (soonest && *soonest <= now) {
            const auto t = transport_for(work_line_, lock);
            lock.unlock();
            refill_tickets(service, *t);
            lock.lock();
            continue;
        }
        if (soonest)
            work_wake_.wait_for(lock, std::chrono::milliseconds(*soonest - now));
        else
            work_wake_.wait(lock);
    }
}

std::optional<service_player> boards_client::ensure_player(const std::string& service,
                                                           http_transport& t) {
    std::lock_guard made(player_mutex_);
    std::string name;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_);
        if (const service_player* p = identity_.on(service)) return *p;
        if (!identity_loaded_) return std::nullopt;
        // A player who typed no name goes by one made for them, which they may change.
        if (identity_.name.empty()) identity_.name = generated_name();
        name = identity_.name;
        if (name == name_refused_) return std::nullopt;
        generation = generation_;
    }
    auto c = make_player(t, name);
    std::unique_lock lock(m_);
    if (!c.ok() && generation != generation_) return std::nullopt;
    if (!c.ok()) {
        if (c.fault == call_fault::refused && c.error == "bad_name") {
            name_refused_ = name;
            went_wrong("the name \"" + name + "\" is refused (" + c.line + ")");
        } else {
            went_wrong(c.line);
        }
        return std::nullopt;
    }
    went_well();
    service_player p{service, c.value->id, c.value->token};
    identity_.set(p);
    const identity now = identity_;
    lock.unlock();
    // Kept before it is used: a token that is lost cannot be had again.
    if (auto saved = save_identity(o_.data_dir, now); !saved && o_.lines)
        *o_.lines << "gyre: " + saved.error() + "\n";
    return p;
}

void boards_client::refill_tickets(const std::string& service, http_transport& t) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_);
        generation = generation_;
    }
    const auto player = ensure_player(service, t);
    std::unique_lock lock(m_);
    if (!player) {
        // No player yet: every board waits as a failed fetch would.
        for (board_kind b : ready_boards) {
            const int n = ++ticket_failures_[slot(b)];
            ticket_due_ms_[slot(b)] =
                now_ms() + retry_delay(n, o_.timing.first_retry, o_.timing.longest_retry,
                                       std::nullopt, spread())
                               .count();
        }
        return;
    }
    for (board_kind b : ready_boards) {
        if (stop_ || generation != generation_) return;
        const auto& held = tickets_[slot(b)];
        if ((held && ticket_fresh(*held, now_ms())) || ticket_due_ms_[slot(b)] > now_ms()) continue;
        lock.unlock();
        auto c = net::take_ticket(t, player->token, b);
        lock.lock();
        if (generation != generation_) return;
        const std::int64_t now = now_ms();
        if (c.ok()) {
            went_well();
            tickets_[slot(b)] = held_ticket{*c.value, service, now};
            ticket_failures_[slot(b)] = 0;
            ticket_due_ms_[slot(b)] = now + o_.timing.least_refetch.count();
            continue;
        }
        if (c.fault == call_fault::refused && c.error == "unauthorized") {
            // The service no longer knows the player (its database began anew): made again at
            // the next try.
            identity_.forget(service);
            identity_dirty_ = true;
        }
        const int n = ++ticket_failures_[slot(b)];
        ticket_due_ms_[slot(b)] =
            now +
            retry_delay(n, o_.timing.first_retry, o_.timing.longest_retry, c.retry_after, spread())
                .count();
        went_wrong(c.line);
        return; // the next board waits for the next round
    }
}

void boards_client::answer(const ask& a, const std::string& service, http_transport& t) {
    std::optional<service_player> player;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_);
        if (const service_player* p = identity_.on(service)) player = *p;
        generation = generation_;
    }
    const auto failed = [&](const auto& c) {
        std::lock_guard lock(m_);
        if (c.passing())
            went_wrong(c.line);
        else
            went_well();
        event(ask_failed{a.number, c.fault, c.error, c.line});
    };
    const auto done = [&](boards_event e) {
        std::lock_guard lock(m_);
        went_well();
        event(std::move(e));
    };
    switch (a.kind) {
    case ask::what::board: {
        auto c = read_board(t, a.board, a.count);
        if (c.ok()) return done(page_came{a.number, std::move(*c.value)});
        return failed(c);
    }
    case ask::what::around: {
        if (!player) {
            std::lock_guard lock(m_);
            event(ask_failed{a.number, call_fault::refused, "not_on_board",
                             "you have no run on this board yet"});
            return;
        }
        auto c = read_around(t, a.board, player->id, a.count);
        if (c.ok()) return done(around_came{a.number, std::move(*c.value)});
        return failed(c);
    }
    case ask::what::replay: {
        auto c = download_replay(t, a.run);
        if (c.ok()) return done(replay_came{a.number, a.run, std::move(*c.value)});
        return failed(c);
    }
    case ask::what::remove: {
        if (player) {
            auto c = delete_player(t, player->token);
            // A token the service no longer knows is a player it has deleted already.
            if (!c.ok() && !(c.fault == call_fault::refused && c.error == "unauthorized"))
                return failed(c);
        }
        {
            std::lock_guard lock(m_);
            if (generation == generation_) {
                identity_.forget(service);
                identity_dirty_ = true;
                for (auto& h : tickets_)
                    if (h && h->service == service) h.reset();
                purges_.push_back(service);
            }
            went_well();
            event(player_deleted{a.number});
        }
        send_wake_.notify_all();
        return;
    }
    }
}

void boards_client::load_outbox() {
    outbox_.tidy();
    auto listing = outbox_.read_all();
    entries_ = std::move(listing.entries);
    // A game started again tries every run that waits at once, as its player expects: a
    // service still down costs one try, and the waits go on from the tries counted. (A clock
    // set back since holds no run either.)
    const std::int64_t now = now_ms();
    for (outbox_entry& e : entries_) e.next_ms = std::min(e.next_ms, now);
    publish_runs();
    if (!listing.unreadable.empty() && o_.lines) {
        std::lock_guard lock(m_);
        for (const std::string& why : listing.unreadable)
            *o_.lines << "gyre: " + why + "; left as it is\n";
    }
}

void boards_client::send() {
    load_outbox();
    std::unique_lock lock(m_);
    while (!stop_) {
        if (!submissions_.empty()) {
            submission s = std::move(submissions_.front());
            submissions_.pop_front();
            lock.unlock();
            outbox_entry e;
            e.service = s.service;
            e.board = s.t.board;
            e.ticket = s.t.id;
            e.period = s.t.period;
            e.score = s.score;
            e.ended_ms = s.ended_ms;
            e.replay = std::move(s.replay);
            std::erase_if(entries_, [&](const outbox_entry& x) { return x.ticket == e.ticket; });
            entries_.push_back(std::move(e));
            keep_entry(entries_.back());
            publish_runs();
            lock.lock();
            continue;
        }
        if (!purges_.empty()) {
            const std::string service = purges_.front();
            purges_.pop_front();
            lock.unlock();
            for (const outbox_entry& e : entries_)
                if (e.service == service) outbox_.remove(e.ticket);
            std::erase_if(entries_, [&](const outbox_entry& e) { return e.service == service; });
            publish_runs();
            lock.lock();
            continue;
        }
        if (!enabled_ || !service_) {
            send_wake_.wait(lock);
            continue;
        }
        const std::string service = service_->text;
        outbox_entry* due = nullptr;
        for (outbox_entry& e : entries_)
            if (e.state == entry_state::pending && e.service == service &&
                (!due || e.next_ms < due->next_ms))
                due = &e;
        if (!due) {
            send_wake_.wait(lock);
            continue;
        }
        const std::int64_t now = now_ms();
        if (due->next_ms > now) {
            send_wake_.wait_for(lock, std::chrono::milliseconds(due->next_ms - now));
            continue;
        }
        const service_player* p = identity_.on(service);
        if (!p) {
            // The ticket was a player's this data folder no longer holds.
            due->state = entry_state::rejected;
            due->answer.board = due->board;
            due->answer.period = due->period;
            due->answer.reason = "no_player";
            due->answer.message =
                "the player who took its ticket is no longer in this game's files";
            event(answer_came{due->ticket, due->answer});
            lock.unlock();
            keep_entry(*due);
            publish_runs();
            lock.lock();
            continue;
        }
        const service_player player = *p;
        const auto t = transport_for(send_line_, lock);
        const std::uint64_t generation = generation_;
        lock.unlock();
        send_entry(*due, player, *t, generation);
        lock.lock();
    }
}

void boards_client::send_entry(outbox_entry& e, const service_player& p, http_transport& t,
                               std::uint64_t generation) {
    auto c = submit_run(t, p.token, e.board, e.ticket, e.replay);
    std::optional<answer_came> decided;
    {
        std::lock_guard lock(m_);
        // Cut off by the boards turned off or another service: it waits as it was.
        if (stop_ || generation != generation_) return;
        if (c.ok() || c.fault == call_fault::refused) {
            went_well();
            if (c.ok()) {
                e.answer = *c.value;
            } else {
                e.answer = run_answer{};
                e.answer.board = e.board;
                e.answer.period = e.period;
                e.answer.reason = c.error;
                e.answer.message = c.line;
            }
            e.state = e.answer.accepted ? entry_state::accepted : entry_state::rejected;
            e.problem.clear();
            // On the board, the service keeps the replay; a refused run keeps it here, beside
            // its reason.
            if (e.answer.accepted) e.replay.clear();
            if (!e.answer.accepted && o_.lines)
                *o_.lines << "gyre: the " + std::string(board_title(e.board)) +
                                 " board refused the run of " + std::to_string(e.score) +
                                 " seconds: " + e.answer.message + "\n";
            decided = answer_came{e.ticket, e.answer};
        } else {
            ++e.attempts;
            e.problem = c.line;
            e.next_ms = now_ms() + retry_delay(e.attempts, o_.timing.first_retry,
                                               o_.timing.longest_retry, c.retry_after, spread())
                                       .count();
            went_wrong(c.line);
        }
    }
    // The decision is on disk before the game hears of it: a game that ends at once finds it
    // there next time rather than sending the run again.
    keep_entry(e);
    publish_runs();
    if (decided) {
        std::lock_guard lock(m_);
        event(std::move(*decided));
    }
}

void boards_client::keep_entry(const outbox_entry& e) {
    auto kept = outbox_.put(e);
    std::lock_guard lock(m_);
    if (kept) {
        outbox_warning_.clear();
        return;
    }
    // Said once until writing works again; the run is held in memory meanwhile.
    if (outbox_warning_.empty() && o_.lines)
        *o_.lines << "gyre: " + kept.error() + "; the run waits in memory until the game closes\n";
    outbox_warning_ = kept.error();
}

void boards_client::publish_runs() {
    std::vector<outbox_entry> copy;
    copy.reserve(entries_.size());
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        outbox_entry e = *it;
        e.replay.clear();
        copy.push_back(std::move(e));
    }
    std::lock_guard lock(m_);
    published_ = std::move(copy);
}

} // namespace gyre::net
