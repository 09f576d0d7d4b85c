/*
 * Turns the bodies of the service's answers into the client's own types, or into a failure when a
 * body lacks the expected shape. Each reader hands the body to parsed(), then takes the fields
 * through small typed helpers that come back empty for a missing, mistyped or out-of-range one.
 * Fields are tested before they are dereferenced, so one bad required field refuses the whole
 * answer and no half-filled value gets out. one_line() tidies names, dates and messages on the way
 * into the result.
 */
#include "net/answers.h"
#include <charconv>
#include <nlohmann/json.hpp>

namespace gyre::net {

namespace {

using json = nlohmann::json;

// More lines than a page of a board holds, or a neighbourhood.
constexpr std::size_t most_lines = 200;
// The longest name the service keeps is 16 characters, 64 bytes at most.
constexpr std::size_t longest_name = 64;

const failure unreadable{"the answer is not the boards' JSON"};

// The size is tested before parsing, so an oversized body costs no parse. With exceptions turned
// off by the last argument, broken JSON comes back as a discarded value instead of a throw. A
// valid array or bare number is refused too, as the readers look fields up by name.
std::optional<json> parsed(std::string_view body) {
    if (body.size() > largest_answer) return std::nullopt;
    json j = json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// A field of an object, of the type `test` accepts; null when missing or of another type.
const json* field(const json& j, const char* name, bool (json::*test)() const noexcept) {
    // find() gives end() for a value that is not an object, so that case also comes out as null.
    // The pointer leads into j and is good only while j lives unchanged.
    const auto it = j.find(name);
    if (it == j.end() || !((*it).*test)()) return nullptr;
    return &*it;
}

std::optional<std::string> text_of(const json& j, const char* name, std::size_t most) {
    const json* f = field(j, name, &json::is_string);
    if (!f) return std::nullopt;
    // Measured in bytes through a reference, before anything is copied. Text over the limit is
    // refused here, not cut.
    const auto& s = f->get_ref<const std::string&>();
    if (s.size() > most) return std::nullopt;
    return s;
}

// Both bounds are included. high must not be negative, as it is converted to unsigned below. A
// number written as 5.0 is a float to the parser and is refused.
std::optional<std::int64_t> whole_of(const json& j, const char* name, std::int64_t low,
                                     std::int64_t high) {
    const json* f = field(j, name, &json::is_number_integer);
    if (!f) return std::nullopt;
    std::int64_t v = 0;
    // The parser keeps non-negative integers as unsigned. They are compared before the cast
    // because 18446744073709551615 would become -1 as a signed value; here it is above high and
    // refused at once.
    if (f->is_number_unsigned()) {
        const auto u = f->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) return std::nullopt;
        v = static_cast<std::int64_t>(u);
    } else {
        v = f->get<std::int64_t>();
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

std::optional<std::string> id_of(const json& j, const char* name) {
    auto s = text_of(j, name, 64);
    if (!s || !looks_like_id(*s)) return std::nullopt;
    return s;
}

std::optional<board_kind> board_of(const json& j) {
    const auto s = text_of(j, "board", 32);
    if (!s) return std::nullopt;
    return board_named(*s);
}

// A period: "all", or a date YYYY-MM-DD.
std::optional<std::string> period_of(const json& j) {
    auto s = text_of(j, "period", 16);
    if (!s) return std::nullopt;
    if (*s == "all") return s;
    // The length comes first because the tests after it read fixed positions up to index 9:
    // hyphens at 4 and 7, digits at the eight others.
    if (s->size() != 10 || (*s)[4] != '-' || (*s)[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if ((*s)[i] < '0' || (*s)[i] > '9') return std::nullopt;
    return s;
}

// One bad field refuses the line and, through lines_of(), the whole list. The upper limits on
// score and phase fit a 32-bit int, so the narrowing casts below lose nothing.
std::optional<board_line> line_of(const json& j) {
    if (!j.is_object()) return std::nullopt;
    board_line l;
    const auto rank = whole_of(j, "rank", 1, std::int64_t{1} << 53);
    const auto player = id_of(j, "player");
    const auto name = text_of(j, "name", longest_name);
    const auto score = whole_of(j, "score", 0, 1'000'000'000);
    const auto phase = whole_of(j, "phase", 0, 1000);
    const auto date = text_of(j, "date", 40);
    const auto run = id_of(j, "run");
    if (!rank || !player || !name || !score || !phase || !date || !run) return std::nullopt;
    l.rank = *rank;
    l.player = *player;
    l.name = one_line(*name, longest_name);
    // The id's first letters, whatever the service wrote beside it.
    l.short_id = l.player.substr(0, 4);
    l.score = static_cast<int>(*score);
    l.phase = static_cast<int>(*phase);
    l.date = one_line(*date, 40);
    l.run = *run;
    return l;
}

std::optional<std::vector<board_line>> lines_of(const json& j, const char* name) {
    const json* f = field(j, name, &json::is_array);
    // An empty array is a good answer and gives an empty vector, unlike a missing one, which gives
    // no value.
    if (!f || f->size() > most_lines) return std::nullopt;
    std::vector<board_line> out;
    for (const json& e : *f) {
        auto l = line_of(e);
        if (!l) return std::nullopt;
        out.push_back(std::move(*l));
    }
    return out;
}

} // namespace

std::string_view board_name(board_kind b) {
    switch (b) {
    case board_kind::daily:
        return "daily";
    case board_kind::weekly:
        return "weekly";
    case board_kind::all_time:
        break;
    }
    return "all-time";
}

// Compares with board_name() itself, so both directions share one spelling. The match is exact,
// and a new board is found only once it is in every_board.
std::optional<board_kind> board_named(std::string_view name) {
    for (board_kind b : every_board)
        if (board_name(b) == name) return b;
    return std::nullopt;
}

std::string_view board_title(board_kind b) {
    switch (b) {
    case board_kind::daily:
        return "Daily";
    case board_kind::weekly:
        return "Weekly";
    case board_kind::all_time:
        break;
    }
    return "All time";
}

// Works piece by piece, where a piece is one character or its replacement, and stops at the first
// that would pass the limit. With most = 5, "ab", a newline, "c" and a two-byte letter give "ab
// c": four bytes are used and the letter would make six.
std::string one_line(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        std::string piece;
        if (c < 0x20 || c == 0x7f) {
            piece = " ";
        } else if (c < 0x80) {
            piece = std::string(1, static_cast<char>(c));
        } else {
            // A character of UTF-8: its lead byte says how many follow.
            n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
            // The length is tested before the following bytes are read, so a character cut off at
            // the end of text causes no read past it.
            bool whole = n != 0 && i + n <= text.size();
            for (std::size_t k = 1; whole && k < n; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
            if (whole) {
                piece = std::string(text.substr(i, n));
            } else {
                // Only the one bad byte is passed over, so what follows survives: a three-byte
                // lead followed directly by "A" gives "?A".
                piece = "?";
                n = 1;
            }
        }
        if (out.size() + piece.size() > most) break;
        out += piece;
        i += n;
    }
    return out;
}

bool looks_like_id(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '2' && c <= '7'))) return false;
    return true;
}

bool looks_like_token(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view secret = text.substr(dot + 1);
    // looks_like_id() takes at most 64 characters, so a longer secret is checked in two parts: for
    // 100 characters, the first 64 and then the other 36. At 64 or fewer the second part is empty
    // and must be skipped, since an empty id is refused.
    return looks_like_id(text.substr(0, dot)) && !secret.empty() && secret.size() <= 128 &&
           looks_like_id(secret.substr(0, 64)) &&
           (secret.size() <= 64 || looks_like_id(secret.substr(64)));
}

std::optional<refusal> read_refusal(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return std::nullopt;
    const auto error = text_of(*j, "error", 64);
    const auto message = text_of(*j, "message", 2000);
    if (!error || error->empty()) return std::nullopt;
    // When the message is missing or over 2000 bytes, the error's word stands in for it.
    return refusal{one_line(*error, 64), one_line(message.value_or(*error))};
}

result<player_made> read_player(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return unreadable;
    const auto id = id_of(*j, "player");
    const auto name = text_of(*j, "name", longest_name);
    const auto token = text_of(*j, "token", 200);
    // The id and the token arrive as separate fields and must belong together: for the id "ab2"
    // the token has to begin with "ab2.".
    if (!id || !name || !token || !looks_like_token(*token) || !token->starts_with(*id + "."))
        return unreadable;
    return player_made{*id, one_line(*name, longest_name), *token};
}

result<ticket> read_ticket(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return unreadable;
    ticket t;
    const auto id = id_of(*j, "ticket");
    const auto board = board_of(*j);
    const auto period = period_of(*j);
    // The seed travels as text and may need all 64 bits; the largest, 18446744073709551615, has 20
    // digits.
    const auto seed = text_of(*j, "seed", 20);
    const auto rules = whole_of(*j, "rules", 1, 1'000'000'000);
    const auto expires = whole_of(*j, "expires_ms", 0, std::int64_t{1} << 53);
    if (!id || !board || !period || !seed || !rules || !expires) return unreadable;
    const char* end = seed->data() + seed->size();
    const auto r = std::from_chars(seed->data(), end, t.seed);
    // from_chars() stops at the first character that is no digit, so "12x" yields 12 without an
    // error, and only the test of where it stopped refuses it. A minus sign or a number too large
    // for 64 bits shows up in ec.
    if (seed->empty() || r.ec != std::errc{} || r.ptr != end) return unreadable;
    t.id = *id;
    t.board = *board;
    t.period = *period;
    t.rules = static_cast<int>(*rules);
    t.expires_ms = *expires;
    return t;
}

result<run_answer> read_run_answer(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return unreadable;
    const json* accepted = field(*j, "accepted", &json::is_boolean);
    const auto board = board_of(*j);
    const auto period = period_of(*j);
    if (!accepted || !board || !period) return unreadable;
    run_answer a;
    a.accepted = accepted->get<bool>();
    a.board = *board;
    a.period = *period;
    // Only an accepted run must carry these four fields. For a rejected one they keep their
    // defaults, and a reason is required instead.
    if (a.accepted) {
        const auto run = id_of(*j, "run");
        const auto score = whole_of(*j, "score", 0, 1'000'000'000);
        const auto rank = whole_of(*j, "rank", 1, std::int64_t{1} << 53);
        const json* best = field(*j, "best", &json::is_boolean);
        if (!run || !score || !rank || !best) return unreadable;
        a.run = *run;
        a.score = static_cast<int>(*score);
        a.rank = *rank;
        a.best = best->get<bool>();
        return a;
    }
    const auto reason = text_of(*j, "reason", 64);
    const auto message = text_of(*j, "message", 2000);
    if (!reason || reason->empty()) return unreadable;
    a.reason = one_line(*reason, 64);
    a.message = one_line(message.value_or(*reason));
    return a;
}

result<board_page> read_board_page(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return unreadable;
    board_page p;
    const auto board = board_of(*j);
    const auto period = period_of(*j);
    const auto players = whole_of(*j, "players", 0, std::int64_t{1} << 53);
    auto entries = lines_of(*j, "entries");
    if (!board || !period || !players || !entries) return unreadable;
    const auto next = j->find("next");
    // A missing and a null next both mean that no page follows; any other value must be text of at
    // most 200 bytes, or the whole page is refused.
    if (next != j->end() && !next->is_null()) {
        if (!next->is_string() || next->get_ref<const std::string&>().size() > 200)
            return unreadable;
        p.next = next->get<std::string>();
    }
    p.board = *board;
    p.period = *period;
    p.players = *players;
    p.entries = std::move(*entries);
    return p;
}

result<neighbourhood> read_neighbourhood(std::string_view body) {
    const auto j = parsed(body);
    if (!j) return unreadable;
    neighbourhood n;
    const auto board = board_of(*j);
    const auto period = period_of(*j);
    const auto players = whole_of(*j, "players", 0, std::int64_t{1} << 53);
    const auto entry = j->find("entry");
    std::optional<board_line> own;
    // The player's own line is required: without it own stays empty and the check below refuses
    // the answer. The lists around it may be empty, but must be there.
    if (entry != j->end()) own = line_of(*entry);
    auto above = lines_of(*j, "above");
    auto below = lines_of(*j, "below");
    if (!board || !period || !players || !own || !above || !below) return unreadable;
    n.board = *board;
    n.period = *period;
    n.players = *players;
    n.entry = std::move(*own);
    n.above = std::move(*above);
    n.below = std::move(*below);
    return n;
}

} // namespace gyre::net
