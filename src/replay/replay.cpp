/*
 * Writes a replay as text, reads it back, and ties a read replay to the pack it was played with.
 * replay_text puts the format line first, then the header fields, the events and the end mark.
 * parse_replay goes over the text twice: once for the header, which header_reader fills field by
 * field and checks as a whole at the end, and once for the events, which are then held against the
 * header's step range. parse_replay never sets the pack; match_pack sets it or refuses, and
 * practice_of relies on that, so match_pack has to come before practice_of.
 */
#include "replay/replay.h"
#include "attacks/catalogue.h"
#include "core/pack_id.h"
#include "core/real_text.h"
#include "scripts/line_reader.h"
#include <cmath>
#include <sstream>

namespace gyre {

namespace {

// Shared by the writer and check_first_line, so a change here makes existing files unreadable.
constexpr const char* magic = "gyre-replay";
constexpr const char* end_mark = "end";

void append_real(std::string& out, double v) {
    char buf[32];
    const auto r = real_to_chars(buf, buf + sizeof buf, v);
    // Only the characters up to r.ptr are taken; the rest of buf was never filled.
    out.append(buf, r.ptr);
}

// A word fit for one field of a header line: no blanks, no line ends, never empty.
std::string one_word(const std::string& text) {
    std::string out;
    // The reader splits a header line at blanks and counts its words, so "0.1 beta" would make the
    // version line three words and be refused; it is written as "0.1_beta". Reading does not turn
    // the '_' back.
    for (char ch : text) out += (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') ? '_' : ch;
    return out.empty() ? "?" : out;
}

} // namespace

std::optional<std::string> practice_of(const replay& r) {
    // With no pack set, the name is looked up in the built-in one, so a pack's replay gives its
    // own attack only after match_pack has accepted the pack.
    const pack& p = r.played ? *r.played : *builtin_pack();
    if (!r.only_attack || !p.by_name(*r.only_attack)) return std::nullopt;
    return r.only_attack;
}

result<void> match_pack(replay& r, std::shared_ptr<const pack> given) {
    // A null pack stands for the built-in game, and so does a pack with the built-in id.
    const bool builtin = !given || given->info.id == builtin_pack()->info.id;
    if (!r.pack_id) {
        if (!builtin)
            return failure{"the replay was played in the built-in game, not in the pack " +
                           given->info.id};
        // A built-in replay keeps no pack even when the built-in one was handed in; a null here is
        // what practice_of takes for built-in.
        r.played = nullptr;
        return {};
    }
    const std::string named = *r.pack_id + " (" + r.pack_hash.value_or("?") + ")";
    if (!given)
        return failure{"the replay was played in the pack " + named +
                       ": give that pack's file with --pack"};
    // Both id and hash must agree, since the same id with other contents could play differently. A
    // replay without a hash matches no pack, because an empty optional never equals a string.
    if (given->info.id != *r.pack_id || given->hash != r.pack_hash)
        return failure{"the replay was played in the pack " + named + ", not in " + given->info.id +
                       " (" + given->hash + ")"};
    // This check waits until here because parse_replay has no pack to look the name up in.
    if (r.only_attack && !given->by_name(*r.only_attack))
        return failure{"the replay practises " + *r.only_attack + ", which the pack " +
                       given->info.id + " does not have"};
    // Reached only when every check has passed, so a refused pack leaves r as it was.
    r.played = std::move(given);
    return {};
}

std::string replay_text(const replay& r) {
    std::string out =
        "# " + std::string(magic) + " " + std::to_string(replay_format_version) + "\n";
    out += "# version " + one_word(r.version) + "\n";
    // Optional fields are left out when unset rather than written empty, as the reader wants an
    // exact number of words on each line it knows.
    if (r.rules) out += "# rules " + std::to_string(*r.rules) + "\n";
    out += "# seed " + std::to_string(r.seed) + "\n";
    out += "# world " + std::to_string(r.steps_before) + " " + std::to_string(r.first_id) + "\n";
    out += "# run " + std::to_string(r.run_first) + " " + std::to_string(r.run_last) + "\n";
    out += "# score " + std::to_string(r.score) + "\n";
    if (r.only_attack) out += "# only-attack " + one_word(*r.only_attack) + "\n";
    if (r.pack_id)
        out += "# pack " + one_word(*r.pack_id) + " " + one_word(r.pack_hash.value_or("")) + "\n";
    for (const stored_value& s : r.stored) {
        out += "# stored " + one_word(s.section) + " " + one_word(s.key) + " ";
        if (s.value)
            append_real(out, *s.value);
        else
            out += "none";
        out += "\n";
    }
    for (const replay_event& e : r.events) out += event_line(e) + "\n";
    // Written last, so that a file cut off anywhere earlier lacks it and parse_replay can tell.
    out += "# " + std::string(end_mark) + "\n";
    return out;
}

namespace {

// The words of a line: the comment's words after its '#' for a comment, else empty.
std::vector<std::string> comment_words(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // A bare '#' also gives an empty list, so callers must check for that before they look at the
    // first word.
    if (at == line.size() || line[at] != '#') return {};
    std::istringstream in(line.substr(at + 1));
    std::vector<std::string> words;
    // Splitting at whitespace also drops the '\r' of a Windows line end, so "# end\r" still reads
    // as the one word "end".
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool blank(const std::string& line) {
    // '\r' counts as blank so that empty lines in a file with Windows line ends are skipped, even
    // after the end mark. An empty line is blank too.
    for (char ch : line)
        if (ch != ' ' && ch != '\t' && ch != '\r') return false;
    return true;
}

// Steps and entity numbers as far as a script's steps go, so that no count runs over.
constexpr std::uint64_t largest_count = largest_step;

bool whole_number(const std::string& word, std::uint64_t& out) {
    return read_whole(word, out);
}

bool real_number(const std::string& word, double& out) {
    return read_real(word, out);
}

// Reads the header's lines into r, line by line; the header's required fields are checked
// once it is over.
class header_reader {
  public:
    explicit header_reader(replay& r) : r_(r) {}

    // Takes one header comment; a comment that is not a header field is the player's own.
    result<void> take(int line, const std::vector<std::string>& w) {
        const std::string& name = w[0];
        auto fail = [line](const std::string& why) {
            return failure{"replay line " + std::to_string(line) + ": " + why};
        };
        // n counts the field's name as well: "seed 5" is two words.
        auto count = [&](std::size_t n, const char* form) -> result<void> {
            if (w.size() != n) return fail(std::string("expected '# ") + form + "'");
            return {};
        };
        // Notes the field as present, which finish relies on, and refuses a repeat, so a later
        // line can't quietly replace an earlier value.
        auto once = [&]() -> result<void> {
            if (seen(name)) return fail("a second '" + name + "' line");
            seen_.push_back(name);
            return {};
        };
        if (name == "version") {
            if (auto ok = count(2, "version X.Y.Z"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            r_.version = w[1];
        } else if (name == "rules") {
            if (auto ok = count(2, "rules N"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            std::uint64_t n = 0;
            // The upper bound keeps the cast to int below within range.
            if (!whole_number(w[1], n) || n < 1 || n > 1'000'000'000)
                return fail("the rules version must be a whole number from 1");
            r_.rules = static_cast<int>(n);
        } else if (name == "seed") {
            if (auto ok = count(2, "seed N"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            if (!whole_number(w[1], r_.seed)) return fail("the seed must be a whole number");
        } else if (name == "world") {
            if (auto ok = count(3, "world STEPS FIRST-ID"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            if (!whole_number(w[1], r_.steps_before) || !whole_number(w[2], r_.first_id) ||
                r_.first_id == 0 || r_.steps_before >= largest_count || r_.first_id > largest_count)
                return fail("the world needs its steps before and its first entity number");
        } else if (name == "run") {
            if (auto ok = count(3, "run FIRST LAST"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            // Only the last step is held to the limit here; the first is bounded through it by the
            // next check.
            if (!whole_number(w[1], r_.run_first) || !whole_number(w[2], r_.run_last) ||
                r_.run_last > largest_count)
                return fail("the run needs its first and last step");
            if (r_.run_first < 1 || r_.run_first > r_.run_last)
                return fail("the run's first step must be 1 or more and not after its last");
            run_line_ = line;
        } else if (name == "score") {
            if (auto ok = count(2, "score N"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            std::uint64_t s = 0;
            if (!whole_number(w[1], s) || s > 1'000'000'000)
                return fail("the score must be a whole number of seconds");
            r_.score = static_cast<int>(s);
        } else if (name == "only-attack") {
            if (auto ok = count(2, "only-attack NAME"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            // A pack's attack is checked against the pack when the replay is matched to it.
            r_.only_attack = w[1];
            only_attack_line_ = line;
        } else if (name == "pack") {
            if (auto ok = count(3, "pack ID HASH"); !ok) return ok;
            if (auto ok = once(); !ok) return ok;
            // Exactly 16 digits, in lower case only: match_pack compares hashes as text, so the
            // same hash in capitals would not match.
            bool hex = w[2].size() == 16;
            for (char ch : w[2])
                hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
            if (!hex) return fail("the pack's hash must be 16 hexadecimal digits");
            if (!pack_id_shaped(w[1]))
                return fail("the pack's id must be 1 to 32 lower-case letters, digits, '_' or '-'");
            r_.pack_id = w[1];
            r_.pack_hash = w[2];
        } else if (name == "stored") {
            // This field may appear many times, so it skips once() and instead refuses a repeated
            // pair of section and key. The same key under two sections is fine.
            if (auto ok = count(4, "stored SECTION KEY VALUE|none"); !ok) return ok;
            stored_value s{w[1], w[2], std::nullopt};
            for (const stored_value& before : r_.stored)
                if (before.section == s.section && before.key == s.key)
                    return fail("a second value for " + s.section + " " + s.key);
            // The word none leaves the value empty, which records that the setting was missing;
            // that differs from a stored 0.
            if (w[3] != "none") {
                double v = 0;
                if (!real_number(w[3], v)) return fail("a stored value is a number or none");
                s.value = v;
            }
            r_.stored.push_back(std::move(s));
        }
        // An unknown name ends up here and is accepted without a trace.
        return {};
    }

    // Every field a replay cannot do without is there and agrees with the rest.
    result<void> finish() {
        for (const char* needed : {"version", "seed", "run", "score"})
            if (!seen(needed))
                return failure{std::string("replay: the header has no '") + needed + "' line"};
        // Left until the header is over because the pack line may come after the only-attack line.
        // Without a pack the name must be in the built-in catalogue, have moments and not be the
        // title's heartbeat.
        if (r_.only_attack && !r_.pack_id) {
            const attack* a = attack_by_name(*r_.only_attack);
            if (!a || a->moments.empty() || a == &title_heartbeat())
                return failure{"replay line " + std::to_string(only_attack_line_) +
                               ": unknown attack '" + *r_.only_attack + "'"};
        }
        // A world that began after 100 steps runs step 101 first, so a run at 100 is refused and
        // one at 101 is accepted. Without a world line steps_before stays 0.
        if (r_.run_first <= r_.steps_before)
            return failure{"replay line " + std::to_string(run_line_) +
                           ": the run begins before its world does"};
        return {};
    }

  private:
    bool seen(const std::string& name) const {
        for (const std::string& s : seen_)
            if (s == name) return true;
        return false;
    }

    replay& r_;
    // Names of the fields that went through once(); stored lines are not among them.
    std::vector<std::string> seen_;
    // The lines are kept for the checks in finish, which run after the lines themselves have gone
    // by.
    int run_line_ = 0;
    int only_attack_line_ = 0;
};

// The first line names the format and its version.
result<void> check_first_line(const std::string& first) {
    const auto w = comment_words(first);
    const std::string want =
        std::string("# ") + magic + " " + std::to_string(replay_format_version);
    // The name is checked before the version, so that a file of another kind is called no replay
    // rather than one of the wrong version.
    if (w.empty() || w[0] != magic)
        return failure{"replay line 1: not a replay (it must begin with '" + want + "')"};
    if (w.size() != 2) return failure{"replay line 1: expected '" + want + "'"};
    if (w[1] != std::to_string(replay_format_version))
        return failure{"replay line 1: format version " + w[1] + ", but this game reads " +
                       std::to_string(replay_format_version)};
    return {};
}

} // namespace

result<replay> parse_replay(const std::string& text) {
    replay r;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return failure{"replay: the file is empty"};
    if (auto ok = check_first_line(line); !ok) return failure{ok.error()};
    header_reader header(r);
    bool in_header = true;
    int end_line = 0;
    // Counting starts at 2 because the first line has already been taken.
    for (int number = 2; std::getline(lines, line); ++number) {
        if (blank(line)) continue;
        if (end_line != 0)
            return failure{"replay line " + std::to_string(number) +
                           ": nothing may follow the '# end' line"};
        // True when the first character that is not a blank is '#'. A line with no '#' can't pass,
        // since blank lines were skipped above.
        const bool comment = line.find_first_not_of(" \t") == line.find('#');
        if (!comment) {
            // Comments after the first event are no longer read as fields: a "# seed 9" there
            // changes nothing.
            in_header = false; // the events have begun
            continue;
        }
        const auto w = comment_words(line);
        // Looked for in the header and among the events alike. Only the single word counts, so "#
        // end of warm-up" does not end the file.
        if (w.size() == 1 && w[0] == end_mark)
            end_line = number;
        else if (in_header && !w.empty())
            if (auto ok = header.take(number, w); !ok) return failure{ok.error()};
    }
    if (auto ok = header.finish(); !ok) return failure{ok.error()};
    // Gets the whole text, not the remainder, so the line numbers of the events are those of the
    // file.
    auto events = parse_replay_events(text, "replay");
    if (!events) return failure{events.error()};
    if (end_line == 0)
        return failure{"replay: the file stops before its '# end' line, so it was cut short"};
    // Needs the finished header. With 100 steps before the world and a last step of 300, events at
    // 101 to 300 pass, while 100 and 301 are refused.
    for (const replay_event& e : *events) {
        const std::string at =
            "replay line " + std::to_string(e.line) + ": step " + std::to_string(e.step);
        if (e.step <= r.steps_before)
            return failure{at + " comes before the world began, after step " +
                           std::to_string(r.steps_before)};
        if (e.step > r.run_last)
            return failure{at + " comes after the run's last step " + std::to_string(r.run_last)};
    }
    r.events = std::move(*events);
    return r;
}

} // namespace gyre
