// The pack's own tables: [pack], [lists], [fields] and [director], and the single values
// every table is made of.
#include "attacks/pack_words.h"
#include "core/pack_id.h"
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace gyre {

namespace {

// A stream drops trailing zeros, so 0.01 reads "0.01" where std::to_string would give "0.010000".
// It keeps six significant digits.
std::string number_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

// The words finish a sentence of the form "expected ..., found ...". Each value is taken out only
// under its own type's case, so the optional read there holds a value.
std::string kind_words(const toml::node& n) {
    switch (n.type()) {
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    case toml::node_type::string:
        return "the string \"" + std::string(*n.value<std::string_view>()) + "\"";
    case toml::node_type::integer:
        return "the integer " + std::to_string(*n.value<long long>());
    case toml::node_type::floating_point:
        return "the number " + number_text(*n.value<double>());
    case toml::node_type::boolean:
        return *n.value<bool>() ? "true" : "false";
    default:
        return "a date or time";
    }
}

// Faults are added in the order they are found; read sorts them by place at the end.
void pack_words::fault(const toml::source_region& at, const std::string& key, std::string message) {
    errors_.push_back(
        {static_cast<int>(at.begin.line), static_cast<int>(at.begin.column), key, message});
}

void pack_words::fault(const toml::node& at, const std::string& key, std::string message) {
    fault(at.source(), key, std::move(message));
}

// An unknown key is reported but does not stop the reading, so the known keys of the same table
// are still checked. An empty `key` means the top of the document and leaves out the leading dot.
void pack_words::unknown_keys(const toml::table& t, const std::string& key,
                              std::initializer_list<std::string_view> known) {
    for (auto&& [k, v] : t) {
        bool found = false;
        for (std::string_view name : known) found = found || k.str() == name;
        if (found) continue;
        std::string expected;
        for (std::string_view name : known)
            expected += (expected.empty() ? "" : ", ") + std::string(name);
        // The fault points at the key, not at its value, since the key is what has to change.
        fault(k.source(), key.empty() ? std::string(k.str()) : key + "." + std::string(k.str()),
              "unknown key; expected one of " + expected);
    }
}

// Both bounds are allowed values. An integer is accepted too, so a tempo may be written 120 or
// 120.0.
std::optional<double> pack_words::number(const toml::node& n, const std::string& key, double lo,
                                         double hi) {
    if (!n.is_number()) {
        fault(n, key, "expected a number, found " + kind_words(n));
        return std::nullopt;
    }
    const double v = *n.value<double>();
    // TOML can write inf and nan. A nan compares false with both bounds and would pass the range
    // check below, so it has to be caught first.
    if (!std::isfinite(v)) {
        fault(n, key, "expected a finite number, found " + number_text(v));
        return std::nullopt;
    }
    if (v < lo || v > hi) {
        fault(n, key,
              "expected a number from " + number_text(lo) + " to " + number_text(hi) + ", found " +
                  number_text(v));
        return std::nullopt;
    }
    return v;
}

// Only a TOML integer will do: 3.0 is refused. Callers must give bounds that fit an int, because
// the cast at the end relies on the range check alone.
std::optional<int> pack_words::whole(const toml::node& n, const std::string& key, long long lo,
                                     long long hi) {
    if (!n.is_integer()) {
        fault(n, key, "expected a whole number, found " + kind_words(n));
        return std::nullopt;
    }
    const long long v = *n.value<long long>();
    if (v < lo || v > hi) {
        fault(n, key,
              "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", found " + std::to_string(v));
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<std::string> pack_words::text(const toml::node& n, const std::string& key) {
    if (!n.is_string()) {
        fault(n, key, "expected a string, found " + kind_words(n));
        return std::nullopt;
    }
    return std::string(*n.value<std::string_view>());
}

// A missing key has no place of its own, so the fault points at the table that should hold it. The
// caller gets null and skips the value, the fault being already noted.
const toml::node* pack_words::need(const toml::table& t, std::string_view name,
                                   const std::string& key, std::string_view what) {
    const toml::node* n = t.get(name);
    if (!n) fault(t, key, "missing the key " + std::string(name) + " (" + std::string(what) + ")");
    return n;
}

// A value with a fault leaves its field in `info` as it was. That does no harm, since read_pack
// gives out no pack once a fault is noted.
void pack_words::read_info(const toml::table& doc, pack_info& info) {
    const toml::table* t = doc["pack"].as_table();
    if (!t) {
        // as_table is null both for a missing key and for one of another type; this tells the two
        // apart. A missing table has no place, so it is reported at the file's start.
        if (const toml::node* n = doc.get("pack"))
            fault(*n, "pack", "expected a table, found " + kind_words(*n));
        else
            errors_.push_back({1, 1, "pack", "missing the [pack] table"});
        return;
    }
    unknown_keys(*t, "pack",
                 {"id", "name", "version", "author", "description", "format", "palette", "tempo"});
    // The wide range lets a format other than the current one through to the second test, which
    // can then say whether it is newer than this game reads.
    if (const toml::node* n = need(*t, "format", "pack", "the pack format, 1"))
        if (auto f = whole(*n, "pack.format", 1, 1000); f && *f != pack_format)
            fault(*n, "pack.format",
                  "expected format " + std::to_string(pack_format) + ", found " +
                      std::to_string(*f) +
                      (*f > pack_format ? ", newer than this game reads" : ""));
    if (const toml::node* n = need(*t, "id", "pack", "its short name")) {
        if (auto id = text(*n, "pack.id")) {
            if (!pack_id_shaped(*id))
                fault(*n, "pack.id",
                      "expected 1 to 32 lower-case letters, digits, '_' or '-', found \"" + *id +
                          "\"");
            else
                info.id = *id;
        }
    }
    // The limit counts bytes, not characters: an é takes two of the 64 a name may have. `into` is
    // written only when the text passes.
    const auto words = [&](std::string_view name, std::string& into, bool needed,
                           std::size_t longest) {
        const toml::node* n = needed ? need(*t, name, "pack", "text") : t->get(name);
        if (!n) return;
        const std::string key = "pack." + std::string(name);
        if (auto v = text(*n, key)) {
            if (v->size() > longest)
                fault(*n, key,
                      "expected at most " + std::to_string(longest) + " bytes, found " +
                          std::to_string(v->size()));
            else
                into = *v;
        }
    };
    words("name", info.name, true, 64);
    words("version", info.version, true, 32);
    words("author", info.author, true, 64);
    words("description", info.description, false, 400);
    std::string palette;
    words("palette", palette, false, 32);
    // An empty palette string counts as none given. So does a faulty one, which never reaches the
    // local string.
    if (!palette.empty()) info.palette = palette;
    if (const toml::node* n = t->get("tempo"))
        if (auto v = number(*n, "pack.tempo", 60, 240)) info.tempo = *v;
}

// This must run before anything that gives angles by name, because read_angles looks names up in
// lists_. Only lists read without a fault are kept there.
void pack_words::read_lists(const toml::table& doc) {
    const toml::node* n = doc.get("lists");
    if (!n) return;
    const toml::table* t = n->as_table();
    if (!t) {
        fault(*n, "lists", "expected a table of angle lists, found " + kind_words(*n));
        return;
    }
    for (auto&& [k, v] : *t) {
        const std::string key = "lists." + std::string(k.str());
        if (auto l = read_angle_list(v, key)) lists_.emplace(std::string(k.str()), *l);
    }
}

void pack_words::read_field_sets(const toml::table& doc) {
    const toml::node* n = doc.get("fields");
    if (!n) return;
    const toml::table* t = n->as_table();
    if (!t) {
        fault(*n, "fields", "expected a table of field sets, found " + kind_words(*n));
        return;
    }
    for (auto&& [k, v] : *t) {
        const std::string key = "fields." + std::string(k.str());
        const toml::table* set = v.as_table();
        if (!set) {
            fault(v, key, "expected a table of launch fields, found " + kind_words(v));
            // One bad set does not end the loop, so the faults of the others still come out in the
            // same reading.
            continue;
        }
        if (auto f = read_fields(*set, key, true)) field_sets_.emplace(std::string(k.str()), *f);
    }
}

// A list is either an array, as in [0, 30, 330], or a table, which alone can hold skips. Faulty
// values clear `ok` without returning, so one reading reports them all before the list is refused.
std::optional<angle_list> pack_words::read_angle_list(const toml::node& n, const std::string& key) {
    angle_list l;
    bool ok = true;
    const auto value = [&](const toml::node& v, const std::string& k, double lo, double hi,
                           double& into) {
        if (auto x = number(v, k, lo, hi))
            into = *x;
        else
            ok = false;
    };
    if (const toml::array* a = n.as_array()) {
        if (a->size() < 2 || a->size() > 3) {
            fault(n, key,
                  "expected [start, step] or [start, step, end], found an array of " +
                      std::to_string(a->size()));
            return std::nullopt;
        }
        value((*a)[0], key + "[0]", -pack_limits::angle, pack_limits::angle, l.start);
        // The lower bound of 0.01 keeps the step positive, so a list always moves on from its
        // start.
        value((*a)[1], key + "[1]", 0.01, pack_limits::angle, l.step);
        if (a->size() == 3)
            value((*a)[2], key + "[2]", -pack_limits::angle, pack_limits::angle, l.end);
    } else if (const toml::table* t = n.as_table()) {
        unknown_keys(*t, key, {"start", "step", "end", "skip"});
        if (const toml::node* v = need(*t, "start", key, "the first angle"))
            value(*v, key + ".start", -pack_limits::angle, pack_limits::angle, l.start);
        if (const toml::node* v = need(*t, "step", key, "the angle added after each"))
            value(*v, key + ".step", 0.01, pack_limits::angle, l.step);
        // Without an end, the list keeps the one angle_list starts with, as does a two-value
        // array.
        if (const toml::node* v = t->get("end"))
            value(*v, key + ".end", -pack_limits::angle, pack_limits::angle, l.end);
        if (const toml::node* v = t->get("skip")) {
            const toml::array* skips = v->as_array();
            if (!skips) {
                fault(*v, key + ".skip",
                      "expected an array of [from, to] pairs, found " + kind_words(*v));
                ok = false;
            } else {
                for (std::size_t i = 0; i < skips->size(); ++i) {
                    const std::string k = key + ".skip[" + std::to_string(i) + "]";
                    const toml::array* pair = (*skips)[i].as_array();
                    if (!pair || pair->size() != 2) {
                        fault((*skips)[i], k,
                              "expected a pair [from, to], found " + kind_words((*skips)[i]));
                        ok = false;
                        continue;
                    }
                    skip_rule s{};
                    value((*pair)[0], k + "[0]", -pack_limits::angle, pack_limits::angle, s.from);
                    value((*pair)[1], k + "[1]", -pack_limits::angle, pack_limits::angle, s.to);
                    // A pair with a bad number is still added, but `ok` is then false and the
                    // whole list is dropped below.
                    l.skips.push_back(s);
                }
            }
        }
    } else {
        fault(n, key,
              "expected an angle list: [start, step], [start, step, end] or a table with "
              "start, step, end and skip; found " +
                  kind_words(n));
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    // Asking for one value past the limit is enough to tell 1440 angles, which pass, from more.
    // Without that bound, a step of 0.01 from -3600 to 3600 would make some 720,000 values just to
    // be refused.
    if (angles_of(l, pack_limits::angles + 1).size() > pack_limits::angles) {
        fault(n, key,
              "gives more than the limit of " + std::to_string(pack_limits::angles) + " angles");
        return std::nullopt;
    }
    return l;
}

// A string names an entry of [lists]; anything else is read as a list written in place.
std::optional<std::vector<double>> pack_words::read_angles(const toml::node& n,
                                                           const std::string& key) {
    if (n.is_string()) {
        const std::string name(*n.value<std::string_view>());
        const auto found = lists_.find(name);
        if (found == lists_.end()) {
            fault(n, key, "no angle list \"" + name + "\" in [lists]");
            return std::nullopt;
        }
        // No limit is passed here, as a list was measured against it before it was stored.
        return angles_of(found->second);
    }
    if (auto l = read_angle_list(n, key)) return angles_of(*l);
    return std::nullopt;
}

// The order matters: attacks may use names from the lists and field sets, and the director looks
// its attacks up in out.attacks. The window check needs the final cooldowns and heartbeat, so it
// runs only when nothing has failed.
void pack_words::read(const toml::table& doc, pack& out) {
    unknown_keys(doc, "", {"pack", "lists", "fields", "director", "attack"});
    read_info(doc, out.info);
    read_lists(doc);
    read_field_sets(doc);
    read_attacks(doc, out);
    read_director(doc, out);
    if (errors_.empty()) check_window(out);
    // Tables are read in a fixed order and toml++ walks keys in sorted order, so faults are not
    // found in file order. The stable sort restores it, and faults at the same place stay in the
    // order they were found.
    std::stable_sort(errors_.begin(), errors_.end(), [](const pack_error& a, const pack_error& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

// Gives an index and not a pointer, because adding an attack can move the whole vector. The pack's
// own attacks are searched first, so one named like an attack of the base takes its place.
std::optional<std::size_t> pack_words::resolve(pack& out, const toml::node& n,
                                               const std::string& key) {
    auto name = text(n, key);
    if (!name) return std::nullopt;
    for (std::size_t i = 0; i < out.attacks.size(); ++i)
        if (out.attacks[i].name == *name) return i;
    if (base_)
        if (const attack* a = base_->by_name(*name)) {
            out.attacks.push_back(*a);
            // The empty entry keeps moment_places_ in step with out.attacks. It also leaves the
            // copied attack out of check_window, which has no place in this file to point at for
            // it.
            moment_places_.emplace_back();
            return out.attacks.size() - 1;
        }
    // A name in broken_ gets no second message here, but it still resolves to nothing.
    if (!broken_.count(*name)) fault(n, key, "no attack \"" + *name + "\" in the pack");
    return std::nullopt;
}

// With no [director], the base's is copied, or its absence is a fault when there is no base.
// Otherwise the table is read in two stages: names become indices while attacks may still be
// added, then indices become pointers.
void pack_words::read_director(const toml::table& doc, pack& out) {
    const toml::node* dn = doc.get("director");
    if (!dn && base_) {
        // The built-in director, with the built-in attacks it draws.
        const auto copy = [&](const attack* a) -> const attack* {
            if (const attack* own = out.by_name(a->name)) return own;
            return nullptr;
        };
        // All attacks are added before the first pointer is taken, since a later push_back could
        // move them and leave earlier pointers dangling.
        for (const attack* a : base_->playable())
            if (!out.by_name(a->name)) {
                out.attacks.push_back(*a);
                moment_places_.emplace_back();
            }
        if (!out.by_name(base_->director.heartbeat->name)) {
            out.attacks.push_back(*base_->director.heartbeat);
            moment_places_.emplace_back();
        }
        out.director.title_cooldown = base_->director.title_cooldown;
        out.director.cooldown = base_->director.cooldown;
        out.director.heartbeat = copy(base_->director.heartbeat);
        for (const pack_phase& p : base_->director.phases) {
            pack_phase mine{p.from, {}};
            for (const attack* a : p.draws) mine.draws.push_back(copy(a));
            out.director.phases.push_back(std::move(mine));
        }
        return;
    }
    if (!dn) {
        errors_.push_back({1, 1, "director", "missing the [director] table"});
        return;
    }
    const toml::table* t = dn->as_table();
    if (!t) {
        fault(*dn, "director", "expected a table, found " + kind_words(*dn));
        return;
    }
    unknown_keys(*t, "director", {"heartbeat", "title_cooldown", "cooldown", "phase"});
    // Both cooldowns may be left out; each then keeps the value out.director already has.
    if (const toml::node* n = t->get("title_cooldown"))
        if (auto v = whole(*n, "director.title_cooldown", 1, pack_limits::longest_attack))
            out.director.title_cooldown = *v;
    if (const toml::node* n = t->get("cooldown"))
        if (auto v = whole(*n, "director.cooldown", 1, pack_limits::longest_attack))
            out.director.cooldown = *v;
    std::optional<std::size_t> heartbeat;
    if (const toml::node* n = t->get("heartbeat"))
        heartbeat = resolve(out, *n, "director.heartbeat");
    else if (base_)
        heartbeat = resolve(out, toml::value<std::string>(base_->director.heartbeat->name),
                            "director.heartbeat");
    else
        fault(*t, "director", "missing the key heartbeat (the title screen's attack)");

    // Both vectors gain one entry for each phase that is a table, so the same index in each means
    // the same phase.
    std::vector<std::vector<std::size_t>> draws;
    std::vector<int> froms;
    const toml::node* pn = t->get("phase");
    const toml::array* phases = pn ? pn->as_array() : nullptr;
    if (!phases || phases->empty() || phases->size() > pack_limits::phases) {
        fault(pn ? *pn : static_cast<const toml::node&>(*t), "director.phase",
              "expected 1 to " + std::to_string(pack_limits::phases) +
                  " [[director.phase]] tables, found " +
                  (pn ? (phases ? std::to_string(phases->size()) : kind_words(*pn)) : "none"));
        return;
    }
    for (std::size_t i = 0; i < phases->size(); ++i) {
        const std::string key = "director.phase[" + std::to_string(i) + "]";
        const toml::table* p = (*phases)[i].as_table();
        if (!p) {
            fault((*phases)[i], key, "expected a table, found " + kind_words((*phases)[i]));
            // Skipped before either vector grows, which keeps them the same length.
            continue;
        }
        unknown_keys(*p, key, {"from", "attacks"});
        int from = 0;
        if (const toml::node* n = need(*p, "from", key, "the seconds after which it begins"))
            if (auto v = whole(*n, key + ".from", 0, 24 * 3600)) {
                from = *v;
                if (i == 0 && from != 0)
                    fault(*n, key + ".from",
                          "the first phase begins with the run: expected 0, found " +
                              std::to_string(from));
                // The phase before may not have been a table, so `froms` can be empty even when i
                // is above 0. Equal times are refused as well: after 0 and 30, another 30 is a
                // fault.
                if (i > 0 && !froms.empty() && from <= froms.back())
                    fault(*n, key + ".from",
                          "expected a time after the phase before (" +
                              std::to_string(froms.back()) + "), found " + std::to_string(from));
            }
        // Both are added even when the time was faulty or missing, so that the attacks of this
        // phase are still checked.
        froms.push_back(from);
        draws.emplace_back();
        const toml::node* an = need(*p, "attacks", key, "the names of the attacks it draws");
        if (!an) continue;
        const toml::array* names = an->as_array();
        if (!names || names->empty()) {
            fault(*an, key + ".attacks",
                  "expected a list of one or more attack names, found " +
                      (names ? std::string("an empty list") : kind_words(*an)));
            continue;
        }
        std::set<std::string> seen;
        for (std::size_t j = 0; j < names->size(); ++j) {
            const std::string k = key + ".attacks[" + std::to_string(j) + "]";
            // An entry that is not a string gives no name here and goes on to resolve, which
            // reports it.
            const auto name = (*names)[j].value<std::string_view>();
            if (name && !seen.insert(std::string(*name)).second) {
                fault((*names)[j], k,
                      "the attack \"" + std::string(*name) + "\" is in this phase twice");
                continue;
            }
            if (auto index = resolve(out, (*names)[j], k)) {
                // Indices can be compared because the same name always resolves to the first
                // attack that bears it.
                if (heartbeat && *index == *heartbeat)
                    fault((*names)[j], k, "the title heartbeat is not an attack of a run");
                else
                    draws.back().push_back(*index);
            }
        }
    }
    // Every attack is where it stays: the pointers can be taken.
    if (heartbeat) out.director.heartbeat = &out.attacks[*heartbeat];
    // Nothing is added to out.attacks from here on, so these pointers stay good.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        pack_phase p{froms[i], {}};
        for (std::size_t index : draws[i]) p.draws.push_back(&out.attacks[index]);
        out.director.phases.push_back(std::move(p));
    }
}

// A moment at or past the cooldown would fall after the next attack has begun. With a cooldown of
// 300, a moment at step 299 passes and one at step 300 is a fault.
void pack_words::check_window(const pack& out) {
    for (std::size_t i = 0; i < out.attacks.size() && i < moment_places_.size(); ++i) {
        const attack& a = out.attacks[i];
        // Compared by address, since the director's heartbeat points into this same vector. That
        // attack is held to the title cooldown, the others to the ordinary one.
        const bool title = &a == out.director.heartbeat;
        const int window = title ? out.director.title_cooldown : out.director.cooldown;
        for (std::size_t m = 0; m < a.moments.size() && m < moment_places_[i].size(); ++m)
            if (a.moments[m].offset >= window)
                fault(moment_places_[i][m], a.name,
                      "a moment at step " + std::to_string(a.moments[m].offset) +
                          " is outside the director's window: " +
                          (title ? "the title cooldown" : "the cooldown") + " of " +
                          std::to_string(window) + " steps starts the next attack");
    }
}

} // namespace gyre
