/*
 * Writes a ticket's board and id into a replay's header, finds them there again, and checks a
 * replay against its ticket. The first two functions must agree on the form of the lines; the
 * third compares values only and sends nothing.
 */
#include "net/board_replay.h"
#include "net/answers.h"
#include <sstream>

namespace gyre::net {

std::string board_replay_text(const replay& r, const ticket& t) {
    std::string text = replay_text(r);
    // The marks go in just after the first line, because board_marks_of() skips that line unread.
    const auto first = text.find('\n') + 1;
    text.insert(first, "# board " + std::string(board_name(t.board)) + "\n# ticket " + t.id + "\n");
    return text;
}

std::optional<board_marks> board_marks_of(std::string_view replay_file) {
    std::optional<board_kind> board;
    std::optional<std::string> ticket_id;
    // Only the first 64 KiB are copied and searched, so a large replay is not duplicated for the
    // sake of its header.
    std::istringstream lines{std::string(replay_file.substr(0, 64 << 10))};
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first) {
            first = false;
            continue;
        }
        if (line.empty() || line.front() != '#') break; // the header is over
        std::istringstream words(line.substr(1));
        std::string name, value, more;
        words >> name >> value;
        // A mark is exactly two words after the '#', so a comment such as "# board daily at last"
        // is passed over. The first usable value of each mark wins; an unknown board name leaves
        // the place open for a later line.
        if (words >> more) continue;
        if (name == "board" && !board)
            board = board_named(value);
        else if (name == "ticket" && !ticket_id && looks_like_id(value))
            ticket_id = value;
    }
    if (!board || !ticket_id) return std::nullopt;
    return board_marks{*board, *ticket_id};
}

std::string board_run_problem(const replay& r, const ticket& t) {
    // The checks run in order and the first that fails gives the answer. A replay that records no
    // rules version is refused like one with the wrong version.
    if (!r.rules || *r.rules != t.rules)
        return "the run was played under other rules than the board's (version " +
               std::to_string(t.rules) + ")";
    if (r.seed != t.seed) return "the run's world did not begin from the ticket's seed";
    if (r.steps_before != 0 || r.first_id != 1)
        return "the run's world did not begin afresh for the ticket";
    if (r.only_attack) return "the run was played in practice mode";
    if (r.pack_id)
        return "the run was played in the pack " + *r.pack_id +
               ", and the boards keep the built-in game's runs";
    return {};
}

} // namespace gyre::net
