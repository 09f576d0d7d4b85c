/*
 * Reads, checks and writes the menu's options, all driven by one table that gives each its key,
 * kind and fallback. read_options passes each stored text through parse_option and keeps the
 * fallback when that gives nothing.
 */
#include "settings/options.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include <cmath>
#include <string>

namespace gyre {

namespace {

// Rows stand in the order of the option enum, because info indexes by its value; a new option
// needs its row at the same position.
constexpr std::array<option_info, option_count> table{{
    {volume_key, true, 100},
    {music_volume_key, true, 100},
    {effects_volume_key, true, 100},
    {reduced_flashing_key, false, 0},
    {fixed_view_key, false, 0},
    {fullscreen_key, false, 0},
}};

} // namespace

const option_info& info(option o) {
    return table.at(static_cast<std::size_t>(o));
}

std::optional<int> parse_option(option o, std::string_view text) {
    const auto number = parse_number(std::string(text));
    if (!number) return std::nullopt;
    if (info(o).level) {
        // The range is tested before rounding: 99.6 becomes 100, but 100.4 and -0.4 are refused.
        if (*number < 0 || *number > 100) return std::nullopt;
        return static_cast<int>(std::lround(*number));
    }
    if (*number == 0 || *number == 1) return static_cast<int>(*number);
    return std::nullopt;
}

game_options read_options(storage_port& storage, std::ostream* warnings) {
    game_options out;
    for (std::size_t i = 0; i < option_count; ++i) {
        const auto o = static_cast<option>(i);
        const option_info& about = info(o);
        out[o] = about.fallback;
        const auto text = storage.read_text(options_section, about.key);
        if (!text) continue;
        if (const auto value = parse_option(o, *text)) {
            out[o] = *value;
            continue;
        }
        if (warnings)
            *warnings << "gyre: " << settings_file_name << ": [" << options_section << "] "
                      << about.key << " = \"" << *text << "\" is not "
                      << (about.level ? "a number from 0 to 100" : "0 or 1") << "; using "
                      << about.fallback << "\n";
    }
    return out;
}

// Does not check the value: one out of range is stored as it is, and read_options later replaces
// it with the fallback.
bool write_option(storage_port& storage, option o, int value) {
    return storage.write(options_section, info(o).key, value);
}

} // namespace gyre
