/*
 * Checks the names players ask for and gives the forms they are stored, searched and shown in.
 * checked_name comes first: it normalizes to NFC and then judges each code point, so what it
 * accepts is what name_key expects to fold. The text work is done by libunistring, whose results
 * are allocated with malloc and are therefore held in unistring, which frees them on every return.
 */
#include "boards/names.h"
#include <cstdlib>
#include <memory>
#include <unicase.h>
#include <unictype.h>
#include <uninorm.h>
#include <unistr.h>

namespace gyre::boards {

namespace {

struct free_deleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using unistring = std::unique_ptr<std::uint8_t, free_deleter>;

const std::uint8_t* bytes_of(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

} // namespace

result<std::string> checked_name(std::string_view utf8) {
    const failure size{"a name is 1 to " + std::to_string(longest_name) + " characters"};
    // A name far too long is refused before any work on it.
    if (utf8.empty() || utf8.size() > 4 * longest_name * 4) return size;
    // u8_check gives null when the bytes are well formed, otherwise the place of the first bad
    // one.
    if (u8_check(bytes_of(utf8), utf8.size()) != nullptr)
        return failure{"a name must be text in UTF-8"};
    std::size_t length = 0;
    unistring nfc(u8_normalize(UNINORM_NFC, bytes_of(utf8), utf8.size(), nullptr, &length));
    if (!nfc) return failure{"a name must be text in UTF-8"};
    const std::string out(reinterpret_cast<const char*>(nfc.get()), length);

    std::size_t characters = 0;
    bool after_letter = false; // a combining mark belongs to the letter or digit before it
    const std::uint8_t* at = nfc.get();
    const std::uint8_t* end = nfc.get() + length;
    while (at < end) {
        ucs4_t ch = 0;
        // The normalized text is valid UTF-8, so n is at least 1 and the loop moves on.
        const int n = u8_mbtouc(&ch, at, static_cast<std::size_t>(end - at));
        at += n;
        ++characters;
        const bool letter =
            uc_is_general_category(ch, UC_CATEGORY_L) || uc_is_general_category(ch, UC_CATEGORY_Nd);
        if (letter || ch == ' ' || ch == '-' || ch == '_') {
            after_letter = letter;
            continue;
        }
        // after_letter stays true here, so several marks may follow one letter, each counted as a
        // character. After a space, '-' or '_' a mark is refused.
        if (after_letter && uc_is_general_category(ch, UC_CATEGORY_M)) continue;
        return failure{"a name holds letters, digits, spaces, '-' and '_' only"};
    }
    if (characters == 0 || characters > longest_name) return size;
    if (out.front() == ' ' || out.back() == ' ')
        return failure{"a name may not begin or end with a space"};
    return out;
}

std::string name_key(std::string_view nfc_name) {
    std::size_t length = 0;
    unistring folded(
        u8_casefold(bytes_of(nfc_name), nfc_name.size(), nullptr, UNINORM_NFC, nullptr, &length));
    // If folding fails, the name serves as its own key and is matched with its case as written.
    if (!folded) return std::string(nfc_name);
    return std::string(reinterpret_cast<const char*>(folded.get()), length);
}

std::string short_id(std::string_view player) {
    return std::string(player.substr(0, 4));
}

} // namespace gyre::boards
