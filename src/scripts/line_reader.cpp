/*
 * Splits a text of timed events into numbered lines of words and reads the numbers in them, giving
 * the script and replay parsers one grammar for steps, comments and blanks. read_step_lines walks
 * the text: it cuts each line into words, passes over empty ones, checks the step and its order,
 * and hands on the remaining words with the line's number for messages. The number readers take a
 * whole word or nothing, and write their result only on success.
 */
#include "scripts/line_reader.h"
#include "core/real_text.h"
#include <charconv>
#include <cmath>

namespace gyre {

bool read_whole(std::string_view word, std::uint64_t& out) {
    if (word.empty()) return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    std::uint64_t v = 0;
    // The word is known to be all digits, so what can still fail here is a number too large for 64
    // bits.
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec != std::errc{} || r.ptr != word.data() + word.size()) return false;
    out = v;
    return true;
}

bool read_step(std::string_view word, std::uint64_t& out) {
    std::uint64_t v = 0;
    if (!read_whole(word, v) || v < 1 || v > largest_step) return false;
    out = v;
    return true;
}

bool read_real(std::string_view word, double& out) {
    if (word.empty()) return false;
    // The reading of reals also takes inf and nan, which isfinite turns away below, and
    // nothing else outside the grammar.
    double v = 0;
    const char* last = word.data() + word.size();
    const auto r = real_from_chars(word.data(), last, v);
    if (r.ec != std::errc{} || r.ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::vector<std::string> line_words(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::vector<std::string> words;
    std::size_t at = 0;
    const auto blank = [](char ch) {
        return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
    };
    while (at < line.size()) {
        while (at < line.size() && blank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !blank(line[at])) ++at;
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

failure line_failure(const std::string& what, int number, const std::string& why) {
    return failure{what + " line " + std::to_string(number) + ": " + why};
}

result<std::vector<step_line>> read_step_lines(std::string_view text, const std::string& what) {
    std::vector<step_line> lines;
    std::uint64_t last = 1;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline makes find return npos; min turns that into the text's
        // end, and `at` then lands one past it, which ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before empty lines are passed over, so messages give the line's true place in
        // the text.
        ++number;
        std::vector<std::string> w = line_words(line);
        if (w.empty()) continue;
        step_line l;
        l.number = number;
        if (!read_step(w[0], l.step))
            return line_failure(what, number, "'" + w[0] + "' is not a step number (1 or more)");
        if (l.step < last)
            return line_failure(what, number,
                                "step " + w[0] + " comes before step " + std::to_string(last));
        last = l.step;
        // Both parsers read the first word of an event without checking, so a line holding only a
        // step must not get through.
        if (w.size() < 2) return line_failure(what, number, "an event is missing after the step");
        l.words.assign(std::make_move_iterator(w.begin() + 1), std::make_move_iterator(w.end()));
        lines.push_back(std::move(l));
    }
    return lines;
}

} // namespace gyre
