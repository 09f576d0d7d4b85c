#pragma once
// Reals as text and back, the same on every standard library: the shortest text that reads
// back as the same double, and the nearest double to a text, with std::to_chars and
// std::from_chars where the library has them for reals and the C library's correctly
// rounded conversions where it does not.
#include <charconv>

namespace gyre {

/// Writes the shortest text of `v` that reads back as `v`, as std::to_chars(first, last, v).
std::to_chars_result real_to_chars(char* first, char* last, double v);

/// Reads the double nearest to the text at `first`, as std::from_chars(first, last, out).
std::from_chars_result real_from_chars(const char* first, const char* last, double& out);

/// The C library's way to the same texts, for libraries without the conversions of reals
/// (and for the tests that hold it to theirs).
std::to_chars_result portable_real_to_chars(char* first, char* last, double v);

/// The C library's way to the same reading, for libraries without it.
std::from_chars_result portable_real_from_chars(const char* first, const char* last, double& out);

} // namespace gyre
