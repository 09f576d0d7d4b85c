/*
 * Stores each run as one file named after its ticket: a header of "KEY VALUE" lines, then the
 * replay's bytes as they are. outbox::put writes an entry through entry_text, and outbox::read_all
 * brings the files back through parse_entry, which checks the fields before an entry is handed on.
 * The class holds just the folder's path and no entries, so each call works on what is on disk at
 * that moment. outbox::tidy builds on read_all and remove, while retry_delay is plain arithmetic
 * that touches no entry.
 */
#include "net/outbox.h"
#include "core/atomic_file.h"
#include "core/files.h"
#include "net/answers.h"
#include "net/private_file.h"
#include "settings/board_settings.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace gyre::net {

namespace {

constexpr std::string_view magic = "# gyre-board-run 1";
constexpr const char* entry_suffix = ".run";

// parse_entry compares against these same words, so a word changed here must change there too, and
// files already written would no longer read.
std::string_view state_word(entry_state s) {
    switch (s) {
    case entry_state::accepted:
        return "accepted";
    case entry_state::rejected:
        return "rejected";
    case entry_state::pending:
        break;
    }
    return "pending";
}

// Takes plain decimal digits alone: "-1", "+5" and "" are refused, while "007" reads as 7.
// Nineteen digits can still be too large for the type, which from_chars reports as an error. `out`
// may have been written even when the answer is false, so use it only on true.
template <class T> bool number_of(std::string_view text, T& out, T low, T high) {
    if (text.empty() || text.size() > 19) return false;
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size() && out >= low && out <= high;
}

// The upper bound for both times and for the rank; it has 16 digits, well within what number_of
// reads.
constexpr std::int64_t latest_ms = std::int64_t{1} << 53;

} // namespace

std::string entry_text(const outbox_entry& e) {
    std::string out(magic);
    out += "\n";
    const auto put = [&](std::string_view key, const std::string& value) {
        out.append(key).append(" ").append(value).append("\n");
    };
    put("service", e.service);
    put("board", std::string(board_name(e.board)));
    put("ticket", e.ticket);
    put("period", e.period);
    put("score", std::to_string(e.score));
    put("ended", std::to_string(e.ended_ms));
    put("attempts", std::to_string(e.attempts));
    put("next", std::to_string(e.next_ms));
    // A field ends at the first newline, so free text goes through one_line before it is written;
    // a newline left inside would start a new field.
    if (!e.problem.empty()) put("problem", one_line(e.problem));
    put("state", std::string(state_word(e.state)));
    if (e.state == entry_state::accepted) {
        put("run", e.answer.run);
        put("rank", std::to_string(e.answer.rank));
        put("best", e.answer.best ? "1" : "0");
    }
    if (e.state == entry_state::rejected) {
        put("reason", one_line(e.answer.reason, 64));
        put("message", one_line(e.answer.message));
    }
    // The replay comes last because its size line ends the header. From there on the bytes are
    // counted, not split into lines, so the replay may hold newlines of its own.
    put("replay", std::to_string(e.replay.size()));
    out += e.replay;
    return out;
}

// Works in two passes: the first collects the header's fields by key up to "replay", the second
// checks their values, so the order of the other fields does not matter. A key that is not known
// is kept in the map and otherwise ignored, but one given twice is refused.
result<outbox_entry> parse_entry(std::string_view text) {
    outbox_entry e;
    std::map<std::string, std::string, std::less<>> fields;
    std::size_t at = 0;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        return failure{"line " + std::to_string(number) + ": " + why};
    };
    std::optional<std::size_t> replay_size;
    while (!replay_size) {
        ++number;
        const auto end = text.find('\n', at);
        if (end == std::string_view::npos) return fail("the file stops before its replay");
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (number == 1) {
            if (line != magic) return fail("expected '" + std::string(magic) + "'");
            continue;
        }
        // Only the first space divides the line, so a value may hold spaces or be empty, as in
        // "message " with nothing after it.
        const auto space = line.find(' ');
        if (space == std::string_view::npos || space == 0) return fail("expected 'KEY VALUE'");
        const std::string key(line.substr(0, space));
        const std::string value(line.substr(space + 1));
        if (!fields.emplace(key, value).second) return fail("a second '" + key + "'");
        if (key == "replay") {
            std::size_t n = 0;
            if (!number_of<std::size_t>(value, n, 0, largest_board_replay))
                return fail("the replay's size must be a number of bytes up to " +
                            std::to_string(largest_board_replay));
            replay_size = n;
        }
    }
    // `at` is now the first byte after the size line. With "replay 2345" exactly 2345 bytes must
    // be left; a file cut short and one with extra bytes both fail.
    if (text.size() - at != *replay_size)
        return fail("the replay holds " + std::to_string(text.size() - at) + " bytes, not " +
                    std::to_string(*replay_size));
    e.replay = std::string(text.substr(at));
    const auto need = [&](const char* key) -> const std::string* {
        const auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    };
    number = 0; // what follows is about the entry as a whole
    const auto missing = [](const char* key) {
        return failure{std::string("the entry has no '") + key + "'"};
    };
    const auto bad = [](const char* key) {
        return failure{std::string("the entry's '") + key + "' cannot be read"};
    };
    // Once this loop has passed, need() cannot give null for these nine keys, which is why they
    // are dereferenced below without another check.
    for (const char* key :
         {"service", "board", "ticket", "period", "score", "ended", "attempts", "next", "state"})
        if (!need(key)) return missing(key);
    const auto address = parse_service_address(*need("service"));
    // An address spelled in any way but the parser's own is refused, so entries for one service
    // carry one spelling.
    if (!address || address->text != *need("service")) return bad("service");
    e.service = address->text;
    const auto board = board_named(*need("board"));
    if (!board) return bad("board");
    e.board = *board;
    if (!looks_like_id(*need("ticket"))) return bad("ticket");
    e.ticket = *need("ticket");
    if (need("period")->empty() || need("period")->size() > 16) return bad("period");
    e.period = *need("period");
    if (!number_of(*need("score"), e.score, 0, 1'000'000'000)) return bad("score");
    if (!number_of(*need("ended"), e.ended_ms, std::int64_t{0}, latest_ms)) return bad("ended");
    if (!number_of(*need("attempts"), e.attempts, 0, 1'000'000'000)) return bad("attempts");
    if (!number_of(*need("next"), e.next_ms, std::int64_t{0}, latest_ms)) return bad("next");
    if (const std::string* p = need("problem")) e.problem = one_line(*p);
    const std::string& state = *need("state");
    // The file holds board, period and score once; they are copied into the answer here, so that
    // it is complete without the entry around it.
    e.answer.board = e.board;
    e.answer.period = e.period;
    if (state == "pending") {
        e.state = entry_state::pending;
    } else if (state == "accepted") {
        e.state = entry_state::accepted;
        e.answer.accepted = true;
        e.answer.score = e.score;
        const std::string* run = need("run");
        const std::string* rank = need("rank");
        const std::string* best = need("best");
        if (!run || !looks_like_id(*run)) return bad("run");
        // Ranks count from 1, so an accepted entry with rank 0 is refused.
        if (!rank || !number_of(*rank, e.answer.rank, std::int64_t{1}, latest_ms))
            return bad("rank");
        if (!best || (*best != "0" && *best != "1")) return bad("best");
        e.answer.run = *run;
        e.answer.best = *best == "1";
    } else if (state == "rejected") {
        e.state = entry_state::rejected;
        const std::string* reason = need("reason");
        const std::string* message = need("message");
        if (!reason || reason->empty()) return bad("reason");
        if (!message) return bad("message");
        e.answer.reason = one_line(*reason, 64);
        e.answer.message = one_line(*message);
    } else {
        return bad("state");
    }
    // A pending run still has to be sent, so it needs its replay; an answered one may have let it
    // go.
    if (e.state == entry_state::pending && e.replay.empty()) return bad("replay");
    return e;
}

std::chrono::milliseconds retry_delay(int attempts, std::chrono::milliseconds first,
                                      std::chrono::milliseconds longest,
                                      std::optional<int> retry_after, double spread) {
    // Zero attempts or one both give `first`. The cap at 40 doublings and the use of double keep a
    // large count from overflowing before the limit below applies.
    const int doublings = std::clamp(attempts - 1, 0, 40);
    double ms = static_cast<double>(first.count()) * std::pow(2.0, doublings);
    ms = std::min(ms, static_cast<double>(longest.count()));
    // The spread comes after the limit, so that waits which have reached `longest` still differ,
    // by up to a fifth above or below it. With `first` at 5 s and three attempts the base is 20 s,
    // giving 16 s at spread 0 and 24 s at spread 1.
    ms *= 0.8 + 0.4 * std::clamp(spread, 0.0, 1.0);
    // A service that says when to come back is taken at its word, up to an hour.
    if (retry_after) ms = std::max(ms, 1000.0 * std::clamp(*retry_after, 0, 3600));
    return std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}

outbox::outbox(std::filesystem::path data_folder) : folder_(data_folder / outbox_folder) {}

// The ticket alone names the file, so a second put for the same ticket replaces the first. A
// folder that already exists is no error.
result<void> outbox::put(const outbox_entry& e) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return failure{"cannot make " + folder_.string() + ": " + ec.message()};
    // Only the owner reads the runs of their own boards.
    return write_private_file(folder_ / (e.ticket + entry_suffix), entry_text(e));
}

outbox_listing outbox::read_all() const {
    outbox_listing out;
    std::error_code ec;
    // A folder that cannot be opened, or is not there yet, sets `ec` and gives an empty listing.
    // An error partway ends the loop and keeps the entries read so far.
    std::filesystem::directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path p = it->path();
        const std::string name = p.filename().string();
        if (!name.ends_with(entry_suffix)) continue;
        // Files whose names are not an id and the suffix are passed over without a word; they do
        // not count as unreadable.
        if (!looks_like_id(name.substr(0, name.size() - std::string_view(entry_suffix).size())))
            continue;
        bool widened = false;
        // The 8192 bytes on top of the largest replay leave room for the header.
        auto text = read_private_file(p, largest_board_replay + 8192, widened);
        // A failed read is reported, but a file that turns out not to be there is simply skipped.
        if (!text || !*text) {
            if (!text) out.unreadable.push_back(text.error());
            continue;
        }
        auto e = parse_entry(**text);
        if (!e) {
            out.unreadable.push_back(p.string() + " " + e.error());
            continue;
        }
        out.entries.push_back(std::move(*e));
    }
    std::stable_sort(
        out.entries.begin(), out.entries.end(), [](const outbox_entry& a, const outbox_entry& b) {
            // Runs that ended in the same millisecond are ordered by ticket, so the result does
            // not depend on the order in which the folder lists its files.
            return a.ended_ms != b.ended_ms ? a.ended_ms < b.ended_ms : a.ticket < b.ticket;
        });
    return out;
}

void outbox::remove(std::string_view ticket) {
    // The ticket becomes part of a path, so text that does not look like an id is turned away
    // before anything is deleted.
    if (!looks_like_id(ticket)) return;
    std::error_code ec;
    std::filesystem::remove(folder_ / (std::string(ticket) + entry_suffix), ec);
}

void outbox::tidy() {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec), end;
    // What a write killed halfway left: "TICKET.run.tmp.PID", whether or not the entry was
    // ever written whole.
    std::vector<std::filesystem::path> written;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "T.run.tmp.123" the match is at 1, and the first 1 + 4 characters give "T.run", the
        // entry that the leftover belongs to.
        const auto tmp = name.find(std::string(entry_suffix) + ".tmp.");
        if (tmp != std::string::npos)
            written.push_back(folder_ /
                              name.substr(0, tmp + std::string_view(entry_suffix).size()));
    }
    // Leftovers go after the walk has finished, so the folder does not change under the iterator.
    for (const auto& p : written) remove_leftovers(p);
    auto listing = read_all();
    // The pointers lead into `listing`, which stays unchanged until the end of the function.
    // Pending runs are left out, so they neither count towards the limit nor get removed.
    std::vector<const outbox_entry*> answered;
    for (const outbox_entry& e : listing.entries)
        if (e.state != entry_state::pending) answered.push_back(&e);
    if (answered.size() <= answers_kept) return;
    // Oldest first: the first ones beyond the count kept go.
    for (std::size_t i = 0; i + answers_kept < answered.size(); ++i) remove(answered[i]->ticket);
}

} // namespace gyre::net
