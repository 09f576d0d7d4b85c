#pragma once
// Players' names: 1 to 16 characters after Unicode's composed normal form (NFC), each a letter,
// a digit, a space, '-' or '_'. Names need not be unique: the board shows each with the short
// id of its player beside it.
#include "core/result.h"
#include <string>
#include <string_view>

namespace gyre::boards {

/// The most characters (code points, after NFC) a name may have.
inline constexpr std::size_t longest_name = 16;

/// The name in NFC, or why it cannot be one ("a name is 1 to 16 characters", ...).
result<std::string> checked_name(std::string_view utf8);

/// The form a name is searched by: case-folded, so "ÅSA" finds "åsa".
std::string name_key(std::string_view nfc_name);

/// The short id shown beside a name: the first four letters of the player's id.
std::string short_id(std::string_view player);

} // namespace gyre::boards
