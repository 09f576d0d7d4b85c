/*
 * Edits the keys bound to each action and carries them to and from the settings file. Used places
 * stand at the front of a list, so an empty first place means an action without keys, and bind and
 * clear refuse a change that would take an action's last key. read_controls parses the stored
 * lists, settles clashes between them, then has combined fill the other actions from the defaults.
 */
#include "settings/controls.h"
#include "core/warning.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include <algorithm>

namespace gyre {

namespace {

// Indexed by the action's value, so the order has to follow the enum's.
constexpr std::array<std::string_view, action_count> action_keys_in_file{"left", "right", "pause",
                                                                         "start"};

// Text without the blanks around it.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Moves the used places of a list to its front.
void close_up(action_keys& k) {
    // Stable, so the remaining keys keep their order: {none, a} becomes {a, none}.
    std::stable_partition(k.begin(), k.end(), [](key_code c) { return c != keys::none; });
}

bool empty(const action_keys& k) {
    return k[0] == keys::none;
}

} // namespace

std::string_view action_key(action a) {
    return action_keys_in_file.at(static_cast<std::size_t>(a));
}

std::optional<action> controls::action_of(key_code k) const {
    // Unused places hold none, so without this check none would match the first free place.
    if (k == keys::none) return std::nullopt;
    for (std::size_t a = 0; a < action_count; ++a)
        for (key_code bound : keys[a])
            if (bound == k) return static_cast<action>(a);
    return std::nullopt;
}

// Trades keys when the new one is already bound. From left = {left, a} and right = {right, d},
// binding right to left's first place gives left = {right, a} and right = {left, d}. False means
// nothing changed; asking for the key already there gives true.
bool controls::bind(action a, std::size_t slot, key_code k) {
    if (is_fixed_key(k) || k == keys::none || slot >= keys_per_action) return false;
    action_keys& mine = of(a);
    const key_code old = mine[slot];
    if (old == k) return true;
    controls next = *this;
    // Where the key stands now, if anywhere, takes this place's old key.
    for (auto& list : next.keys)
        for (key_code& bound : list)
            if (bound == k) bound = old;
    next.of(a)[slot] = k;
    for (std::size_t i = 0; i < action_count; ++i) {
        close_up(next.keys[i]);
        // A free place trades away none: binding p to one in start would strip pause = {p, none}
        // of its only key, so that is refused.
        if (empty(next.keys[i]) && !empty(keys[i])) return false;
    }
    *this = next;
    return true;
}

// Clearing the first place of {left, a} gives {a, none}; clearing that one too is refused, as the
// action would have no key.
bool controls::clear(action a, std::size_t slot) {
    action_keys& mine = of(a);
    if (slot >= keys_per_action || mine[slot] == keys::none) return false;
    action_keys next = mine;
    next[slot] = keys::none;
    close_up(next);
    if (empty(next)) return false;
    mine = next;
    return true;
}

// No key stands under two actions, and read_controls counts on that: once no stored list is left,
// every action gets its defaults whole.
controls default_controls() {
    controls c;
    c.of(action::left) = {keys::left, keys::a};
    c.of(action::right) = {keys::right, keys::d};
    c.of(action::pause) = {keys::escape, keys::p};
    c.of(action::start) = {keys::enter, keys::space};
    return c;
}

// bind and parse_action_keys both refuse these keys, so a key added here must not be among the
// defaults.
bool is_fixed_key(key_code k) {
    return k == keys::r || k == keys::c || k == keys::backspace || k == keys::f1 ||
           k == keys::f11 || k == keys::f12;
}

result<action_keys> parse_action_keys(std::string_view text, const key_names& names) {
    action_keys out{};
    std::size_t count = 0;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view name = trimmed(text.substr(0, comma));
        // An empty text or a trailing comma ends here too, so a list that parses holds at least
        // one key.
        if (name.empty()) return failure{"names no key between its commas"};
        if (count == keys_per_action)
            return failure{"names more than " + std::to_string(keys_per_action) + " keys"};
        const auto k = names.code(name);
        if (!k) return failure{"names a key there is none of: \"" + std::string(name) + "\""};
        if (is_fixed_key(*k))
            return failure{"names " + names.name(*k) + ", which keeps its own meaning"};
        if (std::find(out.begin(), out.end(), *k) != out.end())
            return failure{"names " + names.name(*k) + " twice"};
        out[count++] = *k;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::string key_label(key_code k, const key_names& names) {
    if (k == keys::enter) return "Enter";
    return names.name(k);
}

std::string action_keys_text(const action_keys& k, const key_names& names) {
    std::string out;
    for (key_code c : k) {
        if (c == keys::none) continue;
        if (!out.empty()) out += ", ";
        // Takes the plain name even for Enter, unlike key_label, because parse_action_keys looks
        // the words up again with names.code.
        out += names.name(c);
    }
    return out;
}

namespace {

// The keys of each action: the stored lists where `stored` says so, and the defaults, less
// the keys the stored lists took, for the rest.
controls combined(const std::array<std::optional<action_keys>, action_count>& given,
                  const std::array<bool, action_count>& stored) {
    const controls fallback = default_controls();
    controls out;
    for (std::size_t a = 0; a < action_count; ++a)
        if (stored[a]) out.keys[a] = *given[a];
    for (std::size_t a = 0; a < action_count; ++a) {
        if (stored[a]) continue;
        action_keys keys{};
        std::size_t n = 0;
        // With right stored as {a}, left's defaults {left, a} shrink to {left}. n leaves no gap,
        // so the first place is empty only when every default was taken.
        for (key_code k : fallback.keys[a]) {
            bool used = false;
            for (std::size_t b = 0; b < action_count; ++b)
                if (b != a &&
                    std::find(out.keys[b].begin(), out.keys[b].end(), k) != out.keys[b].end())
                    used = true;
            if (!used) keys[n++] = k;
        }
        out.keys[a] = keys;
    }
    return out;
}

} // namespace

controls read_controls(storage_port& storage, const key_names& names, std::ostream* warnings) {
    const controls fallback = default_controls();
    std::array<bool, action_count> stored{};
    std::array<std::optional<action_keys>, action_count> given;
    std::array<std::string, action_count> text_of;
    const auto warn = [&](std::size_t a, const std::string& why) {
        if (!warnings) return;
        const std::string_view key = action_key(static_cast<action>(a));
        gyre::warn(*warnings, settings_place(storage, controls_section, key) + " = " +
                                  shown_value(text_of[a]) + " " + why + "; using the default keys");
    };
    for (std::size_t a = 0; a < action_count; ++a) {
        const auto act = static_cast<action>(a);
        const auto text = storage.read_text(controls_section, action_key(act));
        if (!text) continue;
        text_of[a] = *text;
        auto keys = parse_action_keys(*text, names);
        if (keys)
            given[a] = *keys;
        else
            warn(a, keys.error());
        stored[a] = given[a].has_value();
    }
    // The stored lists come first, so a default never takes a key the player gave elsewhere;
    // a key an earlier action already has is not taken again.
    for (std::size_t a = 0; a < action_count; ++a) {
        if (!stored[a]) continue;
        for (key_code k : *given[a]) {
            bool earlier = false;
            // Lists already refused no longer count: if right is refused for a key it shares with
            // left, pause may still use right's other key.
            for (std::size_t b = 0; b < a; ++b)
                if (stored[b] &&
                    std::find(given[b]->begin(), given[b]->end(), k) != given[b]->end())
                    earlier = true;
            if (k != keys::none && earlier) {
                warn(a, "takes " + names.name(k) + ", which an earlier action has");
                stored[a] = false;
                break;
            }
        }
    }
    // A stored list that takes every default key of an action left to its defaults would leave
    // that action with none: the list is refused and its own defaults kept, until every action
    // has a key. Each round refuses one list at least, so it ends.
    for (;;) {
        // Worked out anew each round, since a refused action falls back on defaults that another
        // list may hold. With right = {left, a} and start = {right, d}, left is keyless and right
        // is refused; then right's own defaults are both taken by start, so start is refused in
        // the next round.
        const controls out = combined(given, stored);
        std::optional<std::size_t> keyless;
        for (std::size_t a = 0; a < action_count && !keyless; ++a)
            if (out.keys[a][0] == keys::none) keyless = a;
        if (!keyless) return out;
        bool refused = false;
        for (std::size_t b = 0; b < action_count; ++b) {
            if (!stored[b]) continue;
            const action_keys& defaults = fallback.keys[*keyless];
            const bool takes = std::any_of(defaults.begin(), defaults.end(), [&](key_code k) {
                return k != keys::none &&
                       std::find(given[b]->begin(), given[b]->end(), k) != given[b]->end();
            });
            // Two lists can strip an action together, right holding left and pause holding a; both
            // are then refused in the same round.
            if (!takes) continue;
            warn(b, "would leave " + std::string(action_key(static_cast<action>(*keyless))) +
                        " without a key");
            stored[b] = false;
            refused = true;
        }
        if (!refused) return out; // cannot happen: the defaults alone give every action keys
    }
}

// Writes one action's list only. A bind that traded keys between actions changed a second list,
// which needs its own call.
bool write_action_keys(storage_port& storage, const key_names& names, const controls& c, action a) {
    return storage.write_text(controls_section, action_key(a), action_keys_text(c.of(a), names));
}

} // namespace gyre
