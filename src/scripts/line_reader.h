#pragma once
// The one reader of the game's line formats: input scripts, replays and whatever format of
// lines comes later. A line is words separated by blanks; `#` starts a comment; blank lines
// pass. Numbers have one grammar wherever they are read:
//
//   whole numbers  decimal digits only: no sign, no blanks, no point ("0", "42", "007")
//   reals          an optional minus, digits with an optional point, an optional exponent
//                  ("-3.25", ".5", "2.", "1e-7"); no plus sign, no hexadecimal, no blanks,
//                  and never infinite or not a number; read to the nearest double, so that
//                  the shortest text the game writes of a number reads back as that number
#include "core/result.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// The largest step (and count) a line may name, so that no count runs over.
inline constexpr std::uint64_t largest_step = 999'999'999'999'999'999;

/// A whole number, the whole word; false when it is not one or does not fit.
bool read_whole(std::string_view word, std::uint64_t& out);

/// A step: a whole number from 1 to largest_step.
bool read_step(std::string_view word, std::uint64_t& out);

/// A real, the whole word, finite.
bool read_real(std::string_view word, double& out);

/// The words of a line, its comment cut off.
std::vector<std::string> line_words(std::string_view line);

/// One line of a text whose lines start with the step they take effect in.
struct step_line {
    int number = 0;                 ///< the line's number in the text, from 1
    std::uint64_t step = 1;         ///< its step
    std::vector<std::string> words; ///< the words after the step, the event's name first
};

/// The failure of a text's line, as "WHAT line N: why".
failure line_failure(const std::string& what, int number, const std::string& why);

/// The lines of a text that start with steps, which never decrease, each with at least one
/// word after its step; comments and blank lines pass. The failure names the first bad line
/// as "WHAT line N: reason".
result<std::vector<step_line>> read_step_lines(std::string_view text, const std::string& what);

} // namespace gyre
