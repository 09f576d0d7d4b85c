#pragma once
// What the pack reader hands toml++ in place of some characters, and how it takes them back.
//
// toml++ 3.3 asks of a first-plane character whether it is a space in a way that, for most of
// them (U+00A1 to U+0499, for one), reaches a point it marks unreachable: undefined behaviour,
// wherever the parser looks for a space, as after a value or after a line-ending backslash in
// a string. So it never sees one: every non-ASCII character of the first plane reaches it as a
// stand-in in the last private-use plane (U+100000 up), which it reads as any other character,
// and every string and key of the document it gives back is turned back. That plane is the
// reader's own: a file that holds one of its characters, or writes one as an escape, is
// refused. A file without such characters reaches toml++ as it stands.
#include "attacks/pack_reader.h"
#include <string>
#include <string_view>
#include <toml++/toml.h>
#include <vector>

namespace gyre {

/// The text toml++ reads, with every stand-in put in, and what refused the file, if anything.
struct sheltered_text {
    std::string text;               ///< the file with stand-ins; empty when nothing needed one
    bool changed = false;           ///< whether any character was stood in for
    std::vector<pack_error> errors; ///< characters of the reader's own plane, each at its place
};

/// Puts a stand-in in place of every non-ASCII first-plane character of well-formed UTF-8
/// (the byte order mark excepted); malformed bytes pass through for toml++ to name.
sheltered_text shelter(std::string_view file);

/// The text with every stand-in turned back into the character it stands for.
std::string turned_back(std::string_view text);

/// Turns back every string and key of a document read from sheltered text, keeping each
/// one's place in the file. Two keys that turn back to one are a fault, named.
void turn_back(toml::table& doc, std::vector<pack_error>& errors);

} // namespace gyre
