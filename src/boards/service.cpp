/*
 * Turns what an HTTP request carried into a status and a body, JSON but for a replay's text, with
 * the store keeping the rows and the pool checking replays. A player is made first, and the token
 * from that call is what later gets tickets; a ticket fixes the board, period and seed, and one
 * replay is decided against it. Reads of a board share one lookup of board and period and need no
 * token. Refusals travel as values and leave through one function, so a call returns at the first
 * thing wrong.
 */
#include "boards/service.h"
#include "boards/ids.h"
#include "boards/names.h"
#include "core/rules.h"
#include <chrono>
#include <nlohmann/json.hpp>

namespace gyre::boards {

namespace {

using json = nlohmann::json;

json entry_json(const board_entry& e) {
    return json{{"rank", e.rank},         {"player", e.player},
                {"name", e.name},         {"short", short_id(e.player)},
                {"score", e.score},       {"phase", e.phase},
                {"date", utc_text(e.at)}, {"run", e.run}};
}

// Starts from an explicit array so that no entries gives [] in the reply; a default json would be
// written as null.
json entries_json(const std::vector<board_entry>& entries) {
    json out = json::array();
    for (const board_entry& e : entries) out.push_back(entry_json(e));
    return out;
}

reply ok(int status, const json& j) {
    return reply{status, j.dump(), "application/json", {}};
}

// A whole number from a query's text within bounds, the fallback when it is empty.
std::optional<int> query_number(std::string_view text, int fallback, int low, int high) {
    // The fallback is returned without a bounds check, so a caller may pass one outside the range
    // to recognise empty text.
    if (text.empty()) return fallback;
    // Six digits keep n at 999999 or less, so the sum below cannot overflow an int. Leading zeros
    // count towards the six: "007" gives 7, "0000007" is refused.
    if (text.size() > 6) return std::nullopt;
    int n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

// A page's cursor is its last entry: "SCORE.MILLISECONDS.PLAYER".
std::string cursor_text(const board_entry& e) {
    return std::to_string(e.score) + "." + std::to_string(e.at) + "." + e.player;
}

// Reads back what cursor_text wrote, which is client input by now: "1200.1700000000000.ID" gives
// score 1200, that millisecond and the player ID. Any part missing or malformed gives nullopt.
std::optional<page_cursor> cursor_of(std::string_view text) {
    const auto a = text.find('.');
    if (a == std::string_view::npos) return std::nullopt;
    const auto b = text.find('.', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    // Empty text gives the fallback -1, which the check below refuses; without it, a cursor
    // starting with a dot would pass as a real score.
    const auto score = query_number(text.substr(0, a), -1, 0, 999999);
    const std::string_view at = text.substr(a + 1, b - a - 1);
    const std::string_view player = text.substr(b + 1);
    // Eighteen digits stay below the limit of a signed 64-bit integer, about 9.2 times 10 to the
    // 18th, so the loop below needs no overflow check.
    if (!score || *score < 0 || at.empty() || at.size() > 18 || !looks_like_id(player))
        return std::nullopt;
    epoch_ms ms = 0;
    for (char ch : at) {
        if (ch < '0' || ch > '9') return std::nullopt;
        ms = ms * 10 + (ch - '0');
    }
    return page_cursor{*score, ms, std::string(player)};
}

} // namespace

reply refused(const refusal& r) {
    reply out{r.status, refusal_json(r), "application/json", {}};
    // HTTP asks a 401 to name the scheme that would be accepted.
    if (r.status == 401) out.headers.emplace_back("WWW-Authenticate", "Bearer");
    return out;
}

// Members are initialised in the order the class declares them. The options are moved into o_
// before per_player_ reads its rate, and that rate must come from o_, as o has been moved from.
board_service::board_service(board_store& store, verify_pool& pool, service_options o)
    : store_(store), pool_(pool), o_(std::move(o)), secret_(store.secret()),
      per_player_(o_.tickets_per_minute, std::chrono::seconds(60)) {}

epoch_ms board_service::now() const {
    if (o_.clock) return o_.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Splits the header into player and secret, then compares the secret's hash with the stored one. A
// malformed header, an unknown player and a wrong secret give the same 401, so the reply does not
// tell them apart.
std::variant<player_row, refusal> board_service::authenticate(std::string_view authorization) {
    const refusal no{401, "unauthorized", "this needs a player's token: Authorization: Bearer"};
    const auto token = token_of_header(authorization);
    if (!token) return no;
    const auto p = store_.player(token->player);
    // The secret's hash is compared in constant time, whether or not the player exists.
    const std::string hash = sha256_hex(token->secret);
    // An unknown player gets a filler of the hash's length, so there is still something to
    // compare.
    const std::string stored = p ? p->token_hash : std::string(hash.size(), '0');
    // The comparison stands first so that it runs for an unknown player too; the test of p then
    // refuses that player whatever the comparison gave.
    if (!same_secret(hash, stored) || !p) return no;
    // Checked after the secret, so "banned" is told only to a holder of the player's token.
    // delete_me relies on this order.
    if (p->banned) return refusal{403, "banned", "this player is banned from the boards"};
    return *p;
}

std::variant<std::pair<board_kind, std::string>, refusal>
board_service::board_and_period(std::string_view board, std::string_view period) {
    const auto b = board_named(board);
    if (!b) return refusal{404, "unknown_board", "there is no board of that name"};
    // Without a period the read is of the one running now, by the service's clock.
    if (period.empty()) return std::pair{*b, period_at(*b, now())};
    if (!valid_period(*b, period))
        return refusal{400, "bad_period",
                       *b == board_kind::all_time
                           ? "the all-time board's period is \"all\""
                           : "a period is a date, YYYY-MM-DD (a Monday for a weekly board)"};
    return std::pair{*b, std::string(period)};
}

reply board_service::new_player(std::string_view body) {
    auto request = read_player_request(body);
    if (auto* r = std::get_if<refusal>(&request)) return refused(*r);
    const std::string& name = std::get<player_request>(request).name;
    player_row p;
    p.id = new_id(10);
    p.name = name;
    p.created = now();
    const bearer_token token = new_token(p.id);
    // The store gets the hash alone; the reply below is the one time the token itself is given
    // out.
    p.token_hash = sha256_hex(token.secret);
    // The key made from the name is stored beside it, and search looks players up by the same key.
    // The index on it is not unique, so two players may share a name.
    store_.add_player(p, name_key(name));
    return ok(201, json{{"player", p.id},
                        {"name", p.name},
                        {"short", short_id(p.id)},
                        {"token", token_text(token)}});
}

reply board_service::new_ticket(std::string_view authorization, std::string_view body) {
    auto who = authenticate(authorization);
    if (auto* r = std::get_if<refusal>(&who)) return refused(*r);
    const player_row& p = std::get<player_row>(who);
    int wait = 0;
    // Counted after authentication, so the allowance belongs to a proven player, and before the
    // body is read, so a malformed body uses some of it too.
    if (!per_player_.allow(p.id, wait)) {
        reply out = refused({429, "rate_limited", "too many requests for this player"});
        out.headers.emplace_back("Retry-After", std::to_string(wait));
        return out;
    }
    auto request = read_ticket_request(body);
    if (auto* r = std::get_if<refusal>(&request)) return refused(*r);
    ticket_row t;
    t.id = new_id(26);
    t.player = p.id;
    t.board = std::get<ticket_request>(request).board;
    t.issued = now();
    // Taken from the issue time rather than a second reading of the clock, so a ticket made around
    // midnight has a period and an expiry that agree.
    t.period = period_at(t.board, t.issued);
    // Daily tickets of one period share a seed derived from the secret and the period; other
    // boards get 64 random bits for each ticket.
    t.seed = t.board == board_kind::daily ? daily_seed(secret_, t.period) : [] {
        const std::string bytes = random_bytes(8);
        std::uint64_t s = 0;
        // Shifts the bytes in, first one highest: 01 then 02 gives 0x0102. The unsigned type
        // matters, as a negative char would set the higher bits.
        for (unsigned char ch : bytes) s = (s << 8) | ch;
        return s;
    }();
    t.rules = rules_version;
    t.expires = t.issued + o_.ticket_life;
    store_.add_ticket(t);
    return ok(201, json{{"ticket", t.id},
                        {"board", board_name(t.board)},
                        {"period", t.period},
                        {"seed", std::to_string(t.seed)},
                        {"rules", t.rules},
                        {"expires", utc_text(t.expires)},
                        {"expires_ms", t.expires}});
}

// Runs the cheap checks first, then verification in the pool, then the store's decision. A refusal
// before that decision leaves the ticket unanswered, so the client can submit again while it
// lasts.
reply board_service::submit_run(std::string_view authorization, std::string_view body) {
    auto request = read_run_request(body, o_.limits.replay_bytes);
    if (auto* r = std::get_if<refusal>(&request)) return refused(*r);
    const run_request& run = std::get<run_request>(request);
    auto who = authenticate(authorization);
    if (auto* r = std::get_if<refusal>(&who)) return refused(*r);
    const player_row& p = std::get<player_row>(who);
    const auto t = store_.ticket(run.ticket);
    // Another player's ticket gets the same answer as a missing one, so the reply does not reveal
    // that it exists.
    if (!t || t->player != p.id)
        return refused({404, "unknown_ticket", "there is no such ticket of this player's"});
    const std::string hash = sha256_hex(run.replay);
    // Comes before the expiry and rate checks, so a client that lost the reply can send the same
    // replay again, even late, and read its answer.
    if (t->answer) {
        // Decided before: the same replay gets the same answer; another finds the ticket used.
        if (t->replay_hash && *t->replay_hash == hash)
            return reply{t->answer_status, *t->answer, "application/json", {}};
        return refused({409, "ticket_used", "this ticket was used by another replay"});
    }
    if (t->board != run.board)
        return refused({422, "wrong_board",
                        "this ticket is for the " + std::string(board_name(t->board)) + " board"});
    // A run arriving in the very millisecond of expiry is still taken.
    if (now() > t->expires)
        return refused({410, "ticket_expired", "this ticket expired at " + utc_text(t->expires)});
    int wait = 0;
    // Draws on the same allowance as new_ticket, so a ticket and its run count as two requests.
    if (!per_player_.allow(p.id, wait)) {
        reply out = refused({429, "rate_limited", "too many requests for this player"});
        out.headers.emplace_back("Retry-After", std::to_string(wait));
        return out;
    }

    const run_terms terms{t->seed, rules_version};
    // The job captures its own copies of the text, terms and limits, so it refers to nothing on
    // this call's stack.
    auto pending = pool_.submit(
        [text = run.replay, terms, limits = o_.limits] { return verify_run(text, terms, limits); });
    if (!pending) {
        reply out = refused({503, "busy", "every verifier is busy: try again shortly"});
        out.headers.emplace_back("Retry-After", "2");
        return out;
    }
    // Blocks the calling thread until a verifier has finished.
    const verification v = pending->get();
    // Returned without reaching the store, unlike the other rejections, which are passed to decide
    // as the ticket's answer.
    if (v.reason == verdict_reason::too_large) return refused({413, "too_large", v.message});

    const json where{{"board", board_name(t->board)}, {"period", t->period}};
    json rejected = where;
    rejected["accepted"] = false;
    rejected["reason"] = reason_code(v.reason);
    rejected["message"] = v.message;
    // The rejected body is complete beforehand, but the accepted one needs the run's id, rank and
    // best flag, so the store is given a function that builds it from them.
    const decision d = store_.decide(
        *t, p.name, hash, run.replay, v, now(),
        [&](const std::string& id, std::int64_t rank, bool best) {
            json a = where;
            a["accepted"] = true;
            a["run"] = id;
            a["score"] = v.score;
            a["phase"] = v.phase;
            a["steps"] = v.steps;
            a["ended"] = v.hit ? "hit" : "recorded_end";
            a["rank"] = rank;
            a["best"] = best;
            return a.dump();
        },
        rejected.dump());
    // Another request may have decided the ticket while this one was verifying. If it carried the
    // same replay its answer is returned below; otherwise the ticket counts as used.
    if (!d.fresh && d.replay_hash != hash)
        return refused({409, "ticket_used", "this ticket was used by another replay"});
    return reply{d.status, d.answer, "application/json", {}};
}

reply board_service::delete_me(std::string_view authorization) {
    auto who = authenticate(authorization);
    if (auto* r = std::get_if<refusal>(&who)) {
        // A banned player may still take everything of theirs away.
        if (r->code != "banned") return refused(*r);
        // Reading the token again must succeed: the "banned" refusal is given only once this
        // header's token has been parsed and matched.
        const auto token = token_of_header(authorization);
        store_.delete_player(token->player);
        return ok(200, json{{"deleted", token->player}});
    }
    const player_row& p = std::get<player_row>(who);
    store_.delete_player(p.id);
    return ok(200, json{{"deleted", p.id}});
}

reply board_service::boards() {
    json out = json::array();
    // One reading of the clock serves the periods and the "now" of the reply, so they agree even
    // at a change of day.
    const epoch_ms t = now();
    for (board_kind b : every_board) {
        const std::string period = period_at(b, t);
        out.push_back(json{{"board", board_name(b)},
                           {"period", period},
                           {"players", store_.players_on(b, period)}});
    }
    return ok(200, json{{"boards", out}, {"rules", rules_version}, {"now", utc_text(t)}});
}

reply board_service::board_page(std::string_view board, std::string_view period,
                                std::string_view limit, std::string_view after) {
    auto where = board_and_period(board, period);
    if (auto* r = std::get_if<refusal>(&where)) return refused(*r);
    const auto& [b, p] = std::get<std::pair<board_kind, std::string>>(where);
    const auto n = query_number(limit, 100, 1, 100);
    if (!n) return refused({400, "bad_limit", "limit is a whole number from 1 to 100"});
    std::optional<page_cursor> cursor;
    if (!after.empty()) {
        cursor = cursor_of(after);
        if (!cursor) return refused({400, "bad_cursor", "after is the next of an earlier page"});
    }
    const auto entries = store_.page(b, p, *n, cursor);
    json out{{"board", board_name(b)},
             {"period", p},
             {"players", store_.players_on(b, p)},
             {"entries", entries_json(entries)}};
    // A full page gives a cursor, a short one null. With 200 entries and a limit of 100, the
    // second page still has a cursor and the third comes back empty. The limit is at least 1, so a
    // full page has a last entry.
    out["next"] =
        static_cast<int>(entries.size()) == *n ? json(cursor_text(entries.back())) : json(nullptr);
    return ok(200, out);
}

reply board_service::position(std::string_view board, std::string_view player,
                              std::string_view period, std::string_view around) {
    auto where = board_and_period(board, period);
    if (auto* r = std::get_if<refusal>(&where)) return refused(*r);
    const auto& [b, p] = std::get<std::pair<board_kind, std::string>>(where);
    const auto n = query_number(around, 5, 0, 50);
    if (!n) return refused({400, "bad_around", "around is a whole number from 0 to 50"});
    // Text that does not look like an id skips the store and ends in the same 404 as a player
    // without a run.
    const auto e = looks_like_id(player) ? store_.entry_of(b, p, std::string(player))
                                         : std::optional<board_entry>{};
    if (!e) return refused({404, "not_on_board", "this player has no run on this board"});
    const auto [above, below] = store_.around(b, p, *e, *n);
    return ok(200, json{{"board", board_name(b)},
                        {"period", p},
                        {"players", store_.players_on(b, p)},
                        {"entry", entry_json(*e)},
                        {"above", entries_json(above)},
                        {"below", entries_json(below)}});
}

reply board_service::search(std::string_view board, std::string_view name,
                            std::string_view period) {
    auto where = board_and_period(board, period);
    if (auto* r = std::get_if<refusal>(&where)) return refused(*r);
    const auto& [b, p] = std::get<std::pair<board_kind, std::string>>(where);
    // The name passes through checked_name before its key is made, and the reply shows the checked
    // form, which may differ from what was typed.
    auto checked = checked_name(name);
    if (!checked) return refused({422, "bad_name", checked.error()});
    return ok(200, json{{"board", board_name(b)},
                        {"period", p},
                        {"name", *checked},
                        {"entries", entries_json(store_.named(b, p, name_key(*checked), 20))}});
}

reply board_service::replay(std::string_view run) {
    const auto text =
        looks_like_id(run) ? store_.replay_of(std::string(run)) : std::optional<std::string>{};
    if (!text) return refused({404, "unknown_run", "there is no such run"});
    reply out{200, *text, "text/plain; charset=utf-8", {}};
    // The id goes into a header, and it gets here only after passing looks_like_id, since text is
    // empty otherwise.
    out.headers.emplace_back("Content-Disposition", "attachment; filename=\"gyre-run-" +
                                                        std::string(run) + ".gyre-replay\"");
    return out;
}

// Touches neither the store nor the pool, so it shows that the service answers and not that the
// database does.
reply board_service::health() {
    return ok(200, json{{"ok", true}, {"rules", rules_version}});
}

} // namespace gyre::boards
