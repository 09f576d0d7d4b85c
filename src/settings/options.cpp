/*
 * Turns the stored text of each option into a checked whole number, and stores single choices
 * back. Reading walks the option rows, takes each one's text from the storage and has the parser
 * judge it by the row's kind. A value that is missing or refused leaves the row's default
 * standing.
 */
#include "settings/options.h"
#include "core/warning.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include <cmath>
#include <string>

namespace gyre {

std::optional<int> parse_option(option o, std::string_view text) {
    // Plain decimals, judged by their digits rather than the nearest double: 0.99999999999999999
    // is no switch, 100.000000000000001 no level.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const auto d = parse_plain_decimal(text);
    if (!d) return std::nullopt;
    if (info(o).level) {
        const bool zero = d->is_whole("0");
        // The length test comes first so that std::stoi never meets a number too long for an int,
        // and the empty test because 0.5 keeps no whole digits. 100.5 gets past the "> 100" test
        // and is caught by its fraction, while 99.5 passes and rounds to 100.
        if ((d->negative && !zero) || d->whole.size() > 3 ||
            (!d->whole.empty() && std::stoi(d->whole) > 100) ||
            (d->whole == "100" && !d->fraction.empty()))
            return std::nullopt;
        return zero ? 0 : static_cast<int>(std::lround(d->value));
    }
    if (d->is_whole("0")) return 0;
    if (d->is_whole("1")) return 1;
    return std::nullopt;
}

game_options read_options(storage_port& storage, std::ostream* warnings) {
    game_options out;
    for (std::size_t i = 0; i < option_count; ++i) {
        const auto o = static_cast<option>(i);
        const option_info& about = info(o);
        out[o] = about.fallback;
        // Read as text, not as a number, so the digits can be judged and the warning can quote
        // them.
        const auto text = storage.read_text(options_section, about.key);
        if (!text) continue;
        if (const auto value = parse_option(o, *text)) {
            out[o] = *value;
            continue;
        }
        if (warnings)
            warn(*warnings, settings_place(storage, options_section, about.key) + " = " +
                                shown_value(*text) + " is not " +
                                (about.level ? "a number from 0 to 100" : "0 or 1") + "; using " +
                                std::to_string(about.fallback));
    }
    return out;
}

bool write_option(storage_port& storage, option o, int value) {
    return storage.write(options_section, info(o).key, value);
}

} // namespace gyre
