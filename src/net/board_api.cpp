/*
 * Builds one HTTP request for each operation of the boards' service and sorts what comes back into
 * a value or a kind of fault. Each function fills in an http_request and passes it to exchange()
 * with the statuses that count as an answer and a reader for the body. The readers also compare
 * the answer with the question, so a well-formed reply about another board is not taken for the
 * one asked for. Nothing is retried or kept between calls; the fault tells the caller whether a
 * later try makes sense.
 */
#include "net/board_api.h"
#include "net/answers.h"
#include "net/outbox.h"
#include <nlohmann/json.hpp>

namespace gyre::net {

namespace {

using json = nlohmann::json;

// The answer of a request: read by `read` when its status is one of `expected`, else judged
// by what kind of refusal or failure it is.
template <class T, class Read>
call<T> exchange(http_transport& t, const http_request& r, std::initializer_list<int> expected,
                 Read read) {
    call<T> out;
    auto reply = t.send(r);
    if (!reply) {
        out.fault = call_fault::unreachable;
        out.line = reply.error();
        return out;
    }
    // An expected status settles the call inside this loop, whether or not its body can be read.
    // The reader gets the whole reply, not just the body, because submit_run() has to weigh the
    // status against the decision.
    for (int want : expected) {
        if (reply->status != want) continue;
        auto value = read(*reply);
        if (value) {
            out.value = std::move(*value);
            return out;
        }
        // A 422 may be a refusal rather than a decision: a ticket of another board.
        if (const auto said = read_refusal(reply->body); said && want >= 400) {
            // Reached only for an expected status of 400 or more. A 422 with an error
            // "ticket_expired" and no "accepted" field fails in read_run_answer(), is recognised
            // by read_refusal() and ends as refused, which passing() reports as final. The same
            // body under a 200 would be unreadable.
            out.fault = call_fault::refused;
            out.error = said->error;
            out.line = said->message;
            return out;
        }
        out.fault = call_fault::unreadable;
        out.line = value.error() + " (status " + std::to_string(reply->status) + ")";
        return out;
    }
    out.retry_after = reply->retry_after;
    const auto said = read_refusal(reply->body);
    // Tested before the general 5xx case, which would otherwise take a 503 for a failing server
    // and lose the service's own message.
    if (reply->status == 429 || reply->status == 503) {
        out.fault = call_fault::busy;
        out.line = said ? said->message : "the service is busy";
        if (said) out.error = said->error;
        return out;
    }
    if (reply->status >= 500) {
        out.fault = call_fault::unreachable;
        out.line = "the service failed (status " + std::to_string(reply->status) + ")";
        return out;
    }
    // The status alone does not make a refusal: the body must also hold the service's error. A 404
    // with an HTML page falls through to unreadable, so the caller may still try again.
    if (reply->status >= 400 && reply->status < 500 && said) {
        out.fault = call_fault::refused;
        out.error = said->error;
        out.line = said->message;
        return out;
    }
    // A page of another server, a proxy's error: no word of the boards'.
    out.fault = call_fault::unreadable;
    out.line = "the answer is not the boards' (status " + std::to_string(reply->status) + ")";
    return out;
}

} // namespace

call<player_made> make_player(http_transport& t, std::string_view name) {
    http_request r;
    r.method = "POST";
    r.path = "/v1/players";
    // The name must be valid UTF-8, as dump() throws on broken text with its default error
    // handler.
    r.body = json{{"name", std::string(name)}}.dump();
    return exchange<player_made>(t, r, {201},
                                 [](const http_reply& a) { return read_player(a.body); });
}

call<ticket> take_ticket(http_transport& t, const std::string& token, board_kind board) {
    http_request r;
    r.method = "POST";
    r.path = "/v1/tickets";
    r.token = token;
    r.body = json{{"board", std::string(board_name(board))}}.dump();
    return exchange<ticket>(t, r, {201}, [board](const http_reply& a) -> result<ticket> {
        auto got = read_ticket(a.body);
        // The failure returned here becomes an unreadable fault in exchange(), with "(status 201)"
        // added to its line.
        if (got && got->board != board) return failure{"the ticket is for another board"};
        return got;
    });
}

call<run_answer> submit_run(http_transport& t, const std::string& token, board_kind board,
                            const std::string& ticket_id, const std::string& replay) {
    http_request r;
    r.method = "POST";
    r.path = "/v1/runs";
    r.token = token;
    // The replace handler turns broken UTF-8 in the replay into the replacement character, where
    // the default one would throw.
    r.body =
        json{{"board", std::string(board_name(board))}, {"ticket", ticket_id}, {"replay", replay}}
            .dump(-1, ' ', false, json::error_handler_t::replace);
    // A submission waits for its re-play: it is given the longer time.
    r.submission = true;
    return exchange<run_answer>(t, r, {200, 422}, [](const http_reply& a) -> result<run_answer> {
        auto got = read_run_answer(a.body);
        // Only 200 with accepted, or 422 with rejected, is believed. Any other pairing is reported
        // as unreadable, so a contradictory answer does not settle the run.
        if (got && got->accepted != (a.status == 200))
            return failure{"the answer's status and decision disagree"};
        return got;
    });
}

call<board_page> read_board(http_transport& t, board_kind board, int limit,
                            const std::string& period) {
    http_request r;
    // For the daily board, a limit of 10 and no period this gives "/v1/boards/daily?limit=10"; an
    // empty period is left out of the query altogether.
    r.path = "/v1/boards/" + std::string(board_name(board)) + "?limit=" + std::to_string(limit) +
             (period.empty() ? "" : "&period=" + url_escaped(period));
    return exchange<board_page>(t, r, {200}, [board](const http_reply& a) -> result<board_page> {
        auto got = read_board_page(a.body);
        if (got && got->board != board) return failure{"the page is of another board"};
        return got;
    });
}

call<neighbourhood> read_around(http_transport& t, board_kind board, const std::string& player,
                                int around, const std::string& period) {
    http_request r;
    r.path = "/v1/boards/" + std::string(board_name(board)) + "/players/" + url_escaped(player) +
             "?around=" + std::to_string(around) +
             (period.empty() ? "" : "&period=" + url_escaped(period));
    return exchange<neighbourhood>(t, r, {200},
                                   [board](const http_reply& a) -> result<neighbourhood> {
                                       auto got = read_neighbourhood(a.body);
                                       if (got && got->board != board)
                                           return failure{"the entry is of another board"};
                                       return got;
                                   });
}

call<std::string> download_replay(http_transport& t, const std::string& run) {
    http_request r;
    r.path = "/v1/runs/" + url_escaped(run) + "/replay";
    // The body is a replay file rather than a JSON answer, so the request carries its own size
    // limit. The file's content is not examined here beyond not being empty.
    r.largest = largest_board_replay;
    return exchange<std::string>(t, r, {200}, [](const http_reply& a) -> result<std::string> {
        if (a.body.empty()) return failure{"the replay is empty"};
        return a.body;
    });
}

call<std::string> delete_player(http_transport& t, const std::string& token) {
    http_request r;
    r.method = "DELETE";
    r.path = "/v1/players/me";
    r.token = token;
    return exchange<std::string>(t, r, {200}, [](const http_reply& a) -> result<std::string> {
        const json j = json::parse(a.body, nullptr, false);
        // The order matters: j is const, and operator[] on a const object is undefined for a
        // missing key, so contains() has to come first.
        if (j.is_discarded() || !j.is_object() || !j.contains("deleted") ||
            !j["deleted"].is_string() || !looks_like_id(j["deleted"].get<std::string>()))
            return failure{"the answer is not the boards' JSON"};
        return j["deleted"].get<std::string>();
    });
}

} // namespace gyre::net
