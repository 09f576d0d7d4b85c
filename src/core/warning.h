#pragma once
// The one way the game tells of a problem it plays on through (or stops at): a line on the
// error stream that starts with the program's name, written whole in one go, so the lines of
// threads never mix.
#include <iosfwd>
#include <string_view>

namespace gyre {

/// The start of every line the game writes about a problem.
inline constexpr std::string_view warning_prefix = "gyre: ";

/// Writes "gyre: WHAT" and the end of the line to `out`.
void warn(std::ostream& out, std::string_view what);

/// The same on the error stream.
void warn(std::string_view what);

} // namespace gyre
