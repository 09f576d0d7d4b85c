/*
 * Translates between key codes and their spelt names: letters and digits are worked out from the
 * character itself, the rest looked up in one table that both directions scan, so a non-empty name
 * given out reads back as the same code.
 */
#include "core/keys.h"
#include <cctype>

namespace gyre {

namespace {

struct named_key {
    key_code code;
    std::string_view name;
};

constexpr named_key named[] = {
    {keys::backspace, "Backspace"},
    {keys::enter, "Return"},
    {keys::escape, "Escape"},
    {keys::space, "Space"},
    {keys::del, "Delete"},
    {keys::f1, "F1"},
    {keys::f11, "F11"},
    {keys::f12, "F12"},
    {keys::right, "Right"},
    {keys::left, "Left"},
    {keys::down, "Down"},
    {keys::up, "Up"},
    {keys::keypad_enter, "Keypad Enter"},
};

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: a negative char passed to tolower is undefined behaviour.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<key_code> game_key_names::code(std::string_view name) const {
    if (name.size() == 1) {
        const auto c =
            static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<key_code>(c);
    }
    // Other single characters also land here and match nothing, as every table name is longer: " "
    // gives no key, "Space" gives 32.
    for (const named_key& k : named)
        if (same_letters(k.name, name)) return k.code;
    return std::nullopt;
}

std::string game_key_names::name(key_code k) const {
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9'))
        return std::string(1, static_cast<char>(std::toupper(k)));
    for (const named_key& n : named)
        if (n.code == k) return std::string(n.name);
    // Reached by keys::none too, as 0 has no row.
    return "";
}

} // namespace gyre
