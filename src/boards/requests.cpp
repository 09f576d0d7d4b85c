/*
 * Reads the JSON bodies of the service's requests into typed values, or into a refusal with an
 * HTTP status, a code and a message. Each reader first gets an object from object_of and then
 * takes its fields one by one, returning at the first refusal, so the order of the checks decides
 * which error a client with several mistakes sees. Fields that are not asked for are ignored.
 */
#include "boards/requests.h"
#include "boards/ids.h"
#include "boards/names.h"
#include <nlohmann/json.hpp>

namespace gyre::boards {

namespace {

using json = nlohmann::json;

refusal bad(std::string message) {
    return refusal{400, "bad_request", std::move(message)};
}

// How deep the brackets of a body go, strings aside; bodies of ours go two deep at most, so a
// deeper one is refused before a parser spends anything on it.
bool shallow(std::string_view body, int deepest) {
    // Only the depth is counted, not whether brackets match, which is left to the parser. With
    // deepest 4, "[[[[[" is refused at its fifth bracket.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char ch : body) {
        if (in_string) {
            // A character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside it are not counted.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                in_string = false;
            continue;
        }
        if (ch == '"')
            in_string = true;
        else if (ch == '{' || ch == '[') {
            if (++depth > deepest) return false;
        } else if (ch == '}' || ch == ']')
            --depth;
    }
    return true;
}

// The body as a JSON object, or the refusal of it.
std::variant<json, refusal> object_of(std::string_view body) {
    if (!shallow(body, 4)) return bad("the body nests deeper than any request does");
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested on the next
    // line.
    json j = json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded()) return bad("the body is not JSON");
    if (!j.is_object()) return bad("the body must be a JSON object");
    return j;
}

// The string field of an object, or the refusal that names it.
std::variant<std::string, refusal> text_field(const json& j, const char* name) {
    const auto it = j.find(name);
    if (it == j.end()) return bad(std::string("the body has no \"") + name + "\"");
    if (!it->is_string()) return bad(std::string("\"") + name + "\" must be a string");
    return it->get<std::string>();
}

std::variant<board_kind, refusal> board_field(const json& j) {
    auto text = text_field(j, "board");
    if (auto* r = std::get_if<refusal>(&text)) return *r;
    const auto b = board_named(std::get<std::string>(text));
    if (!b) return refusal{404, "unknown_board", "there is no board of that name"};
    return *b;
}

} // namespace

std::string refusal_json(const refusal& r) {
    // dump throws on text that is not UTF-8, so a message should not quote raw input.
    return json{{"error", r.code}, {"message", r.message}}.dump();
}

read_or_refused<player_request> read_player_request(std::string_view body) {
    auto j = object_of(body);
    if (auto* r = std::get_if<refusal>(&j)) return *r;
    auto name = text_field(std::get<json>(j), "name");
    if (auto* r = std::get_if<refusal>(&name)) return *r;
    auto checked = checked_name(std::get<std::string>(name));
    if (!checked) return refusal{422, "bad_name", checked.error()};
    return player_request{*checked};
}

read_or_refused<ticket_request> read_ticket_request(std::string_view body) {
    auto j = object_of(body);
    if (auto* r = std::get_if<refusal>(&j)) return *r;
    auto b = board_field(std::get<json>(j));
    if (auto* r = std::get_if<refusal>(&b)) return *r;
    return ticket_request{std::get<board_kind>(b)};
}

read_or_refused<run_request> read_run_request(std::string_view body, std::size_t replay_bytes) {
    auto j = object_of(body);
    if (auto* r = std::get_if<refusal>(&j)) return *r;
    // A reference into j, which must stay alive and unchanged while the fields are read.
    const json& o = std::get<json>(j);
    auto b = board_field(o);
    if (auto* r = std::get_if<refusal>(&b)) return *r;
    auto ticket = text_field(o, "ticket");
    if (auto* r = std::get_if<refusal>(&ticket)) return *r;
    // Text that cannot be an id gets the same answer as an unknown ticket, without a search for
    // it.
    if (!looks_like_id(std::get<std::string>(ticket)))
        return refusal{404, "unknown_ticket", "there is no such ticket"};
    auto replay = text_field(o, "replay");
    if (auto* r = std::get_if<refusal>(&replay)) return *r;
    // The size is that of the string after JSON's escapes are undone, in bytes. A replay of
    // exactly replay_bytes is accepted.
    if (std::get<std::string>(replay).size() > replay_bytes)
        return refusal{413, "too_large",
                       "the replay is larger than " + std::to_string(replay_bytes) + " bytes"};
    return run_request{std::get<board_kind>(b), std::move(std::get<std::string>(ticket)),
                       std::move(std::get<std::string>(replay))};
}

} // namespace gyre::boards
