// The pack's attacks: each a name and its moments, each moment a step offset and the
// operations of the attack vocabulary, with the repetition that keeps files short.
#include "attacks/pack_words.h"
#include "attacks/runtime.h"
#include "core/sounds.h"
#include <algorithm>
#include <array>
#include <set>

namespace gyre {

namespace {

struct named_field {
    std::string_view name;
    launch_field field;
    bool emitter_only;
};

// field_named searches this table, so it decides which keys count as launch fields. A new field
// needs a row here, a larger array size, its own case in in_range if the speed range does not fit,
// and its name in the hand-written fault text of read_fields.
constexpr std::array<named_field, 13> launch_fields{{
    {"d_speed", launch_field::d_speed, false},
    {"a_speed", launch_field::a_speed, false},
    {"facc", launch_field::facc, false},
    {"ftr", launch_field::ftr, false},
    {"bacc", launch_field::bacc, false},
    {"btr", launch_field::btr, false},
    {"cwacc", launch_field::cwacc, false},
    {"cwtr", launch_field::cwtr, false},
    {"ccacc", launch_field::ccacc, false},
    {"cctr", launch_field::cctr, false},
    {"sh_offset", launch_field::sh_offset, true},
    {"sh_interval", launch_field::sh_interval, true},
    {"sh_speed", launch_field::sh_speed, true},
}};

// The pointer leads into the constant table, so it stays valid for the whole run. Null means the
// key is not a launch field.
const named_field* field_named(std::string_view name) {
    for (const named_field& f : launch_fields)
        if (f.name == name) return &f;
    return nullptr;
}

struct named_flash {
    std::string_view name;
    flash_kind which;
};
// read_op looks up both spellings of a flash here, the bare word and the flash table. Its fault
// texts repeat these names by hand and must follow a change.
constexpr std::array<named_flash, 5> flashes{{{"particle", flash_kind::particle},
                                              {"soft_particle", flash_kind::soft_particle},
                                              {"hazard", flash_kind::hazard},
                                              {"basic", flash_kind::basic},
                                              {"death", flash_kind::death}}};

// The range of a launch field's value: shooting intervals are whole steps of at least one.
bool in_range(launch_field f, double v) {
    if (f == launch_field::sh_interval) return v >= 1 && v <= pack_limits::longest_attack;
    if (f == launch_field::sh_offset) return v >= -pack_limits::angle && v <= pack_limits::angle;
    return v >= -pack_limits::speed && v <= pack_limits::speed;
}

// Counts one projectile for each angle of a ring or launch; other operations launch none. A launch
// that lists values has become several operations by the time read_moments adds these up: 8 angles
// with 3 values count as 24.
std::size_t launched_by(const operation& op) {
    if (const auto* r = std::get_if<ring_emission>(&op)) return r->angles.size();
    if (const auto* l = std::get_if<polar_launch>(&op)) return l->angles.size();
    return 0;
}

constexpr std::string_view operations = "sound, flash, offset, off_mod, turn, ring or launch";

} // namespace

// Reads the single-valued fields of a named set or, with named_set false, of a launch that mixes
// them with other keys. It goes on past a bad value so that later faults are reported too, then
// returns nothing, so a caller never gets a set with a bad value quietly left out.
std::optional<std::vector<field_value>>
pack_words::read_fields(const toml::table& t, const std::string& key, bool named_set) {
    std::vector<field_value> out;
    bool ok = true;
    for (auto&& [k, v] : t) {
        const named_field* f = field_named(k.str());
        if (!f) {
            if (named_set)
                fault(k.source(), key + "." + std::string(k.str()),
                      "unknown launch field; expected d_speed, a_speed, facc, ftr, bacc, btr, "
                      "cwacc, cwtr, ccacc, cctr, sh_offset, sh_interval or sh_speed");
            if (named_set) ok = false;
            continue;
        }
        const std::string fk = key + "." + std::string(k.str());
        if (v.is_array()) continue; // one launch each: read by the launch
        // number gets one bound common to the fields, then in_range applies the field's own: a
        // sh_interval of 0 passes the first and fails the second.
        if (auto x = number(v, fk, -pack_limits::distance, pack_limits::distance)) {
            if (!in_range(f->field, *x)) {
                fault(v, fk, "the value " + kind_words(v) + " is out of the field's range");
                ok = false;
            } else {
                out.push_back({f->field, *x});
            }
        } else {
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return out;
}

// Reads the attack tables in file order. One that does not read, or repeats a name or number, is
// reported and left out, and reading goes on, so one pass gathers the faults of the whole list. A
// pack without the key reports nothing here.
void pack_words::read_attacks(const toml::table& doc, pack& out) {
    const toml::node* n = doc.get("attack");
    if (!n) return;
    const toml::array* all = n->as_array();
    if (!all) {
        fault(*n, "attack", "expected [[attack]] tables, found " + kind_words(*n));
        return;
    }
    if (all->size() > pack_limits::attacks) {
        fault(*n, "attack",
              "the pack has " + std::to_string(all->size()) + " attacks, more than the limit of " +
                  std::to_string(pack_limits::attacks));
        return;
    }
    // The size was checked above, so the room asked for is bounded. If out.attacks starts empty,
    // no push_back below has to move attacks already read.
    out.attacks.reserve(all->size());
    std::set<int> numbers;
    // The number for an attack that gives none: one more than that of the last attack kept. It can
    // still clash: attacks numbered 5 and 3 followed by two without a number get 5, 3, 4 and 5
    // again, and the last is refused.
    int number = 0;
    for (std::size_t i = 0; i < all->size(); ++i) {
        const std::string key = "attack[" + std::to_string(i) + "]";
        const toml::table* t = (*all)[i].as_table();
        if (!t) {
            fault((*all)[i], key, "expected a table, found " + kind_words((*all)[i]));
            continue;
        }
        if (auto a = read_attack(*t, key, number)) {
            // The name is tested first, so an attack refused for its name does not use up its
            // number in the set.
            if (out.by_name(a->name))
                fault(*t, key + ".name", "the name \"" + a->name + "\" is an attack's already");
            else if (!numbers.insert(a->number).second)
                fault(*t, key + ".number",
                      "the number " + std::to_string(a->number) + " is an attack's already");
            else {
                number = a->number + 1;
                out.attacks.push_back(std::move(*a));
                continue;
            }
        }
        // read_attack added a list of places for this attack before it could fail. Taking it off
        // keeps moment_places_ in step with the attacks kept; a kept attack has already left by
        // the continue above.
        moment_places_.pop_back();
    }
}

// Reads one attack; number is what it gets if it gives none. Faults clear ok instead of returning
// at once, so name, number and moments are all checked in one pass. Success or not, it leaves one
// new list at the back of moment_places_, which read_attacks removes if the attack is not kept.
std::optional<attack> pack_words::read_attack(const toml::table& t, const std::string& key,
                                              int number) {
    moment_places_.emplace_back();
    unknown_keys(t, key, {"name", "number", "moments"});
    attack a;
    a.number = number;
    bool ok = true;
    if (const toml::node* n = need(t, "name", key, "the attack's name")) {
        if (auto name = text(*n, key + ".name")) {
            bool plain = !name->empty() && name->size() <= 64;
            for (char c : *name)
                plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
            if (!plain) {
                fault(*n, key + ".name",
                      "expected 1 to 64 lower-case letters, digits or '_', found \"" + *name +
                          "\"");
                ok = false;
            }
            a.name = *name;
            // A well-formed name goes in here and comes out only when the whole attack has read.
            // That tells an attack the file has but that failed from a name it never had.
            if (plain) broken_.insert(a.name);
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }
    if (const toml::node* n = t.get("number")) {
        if (auto v = whole(*n, key + ".number", 0, 9999))
            a.number = *v;
        else
            ok = false;
    }
    const std::string mk = key + ".moments";
    if (const toml::node* n = need(t, "moments", key, "its moments")) {
        const toml::array* m = n->as_array();
        if (!m || m->empty()) {
            fault(*n, mk,
                  "expected a list of one or more moments, found " +
                      (m ? std::string("an empty list") : kind_words(*n)));
            ok = false;
        } else {
            // read_moments returns what it could read even after a fault, so its result cannot
            // show failure. Growth of errors_ does, and it covers faults deep inside an operation
            // too.
            const std::size_t before = errors_.size();
            a.moments = read_moments(*m, mk);
            ok = ok && errors_.size() == before;
        }
    } else {
        ok = false;
    }
    if (!ok) return std::nullopt;
    broken_.erase(a.name);
    return a;
}

// Expands the moment tables into one flat list with strictly rising offsets. The source place of
// each moment goes into the newest list of moment_places_ at the same index, and repeats share
// their table's place. read_attack must have added that list first, as back() needs a vector that
// is not empty.
std::vector<moment> pack_words::read_moments(const toml::array& all, const std::string& key) {
    std::vector<moment> out;
    auto& places = moment_places_.back();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string k = key + "[" + std::to_string(i) + "]";
        const toml::table* t = all[i].as_table();
        if (!t) {
            fault(all[i], k,
                  "expected a moment { at = STEP, do = [...] }, found " + kind_words(all[i]));
            continue;
        }
        unknown_keys(*t, k, {"at", "do", "every", "count"});
        // An empty value means that the key is missing or did not read. every and count may be
        // left out, so they start at 0 and 1, which gives a single moment at the offset itself.
        std::optional<int> at, every = 0, count = 1;
        if (const toml::node* n = need(*t, "at", k, "its step offset"))
            at = whole(*n, k + ".at", 0, pack_limits::longest_attack);
        if (const toml::node* n = t->get("every"))
            every = whole(*n, k + ".every", 1, pack_limits::longest_attack);
        if (const toml::node* n = t->get("count"))
            count = whole(*n, k + ".count", 1, static_cast<long long>(pack_limits::moments));
        if (t->get("count") && !t->get("every"))
            fault(*t, k, "a count of moments needs every, the steps between them");
        std::vector<operation> ops;
        if (const toml::node* n = need(*t, "do", k, "its operations")) read_ops(*n, k + ".do", ops);
        // Tested after the operations are read, so their faults are reported even when the timing
        // is bad.
        if (!at || !every || !count) continue;
        std::size_t launched = 0;
        for (const operation& op : ops) launched += launched_by(op);
        // One check does for all repeats, as each launches the same. It holds for the whole step
        // because two moments cannot share an offset.
        if (launched > pack_limits::launched_per_step)
            fault(*t, k,
                  "launches " + std::to_string(launched) +
                      " projectiles in one step, more than the limit of " +
                      std::to_string(pack_limits::launched_per_step));
        // With at 0, every 50 and count 3 the offsets are 0, 50 and 100. The loop stops at the
        // first offset past the limit, so the sum never exceeds twice longest_attack, however
        // large count is.
        for (int c = 0; c < *count; ++c) {
            const int offset = *at + c * *every;
            if (offset > pack_limits::longest_attack) {
                fault(*t, k,
                      "a moment at step " + std::to_string(offset) +
                          " is past the longest attack, " +
                          std::to_string(pack_limits::longest_attack) + " steps");
                break;
            }
            // The last moment may come from an earlier table, so the repeats of two tables cannot
            // interleave: after 0, 50 and 100 the next table must start at 101 or later.
            if (!out.empty() && offset <= out.back().offset) {
                fault(*t, k,
                      "the moment at step " + std::to_string(offset) +
                          " is not after the one before it, at step " +
                          std::to_string(out.back().offset) + ": offsets go forwards");
                break;
            }
            if (out.size() == pack_limits::moments) {
                fault(*t, k,
                      "the attack has more than the limit of " +
                          std::to_string(pack_limits::moments) + " moments");
                // Leaves the whole read and not just this table, since the list is full and no
                // later table could add to it.
                return out;
            }
            out.push_back({offset, ops});
            places.push_back(t->source());
        }
    }
    return out;
}

void pack_words::read_ops(const toml::node& n, const std::string& key,
                          std::vector<operation>& ops) {
    const toml::array* a = n.as_array();
    if (!a) {
        fault(n, key, "expected a list of operations, found " + kind_words(n));
        return;
    }
    if (a->size() > pack_limits::ops) {
        fault(n, key,
              "a moment of " + std::to_string(a->size()) + " operations, more than the limit of " +
                  std::to_string(pack_limits::ops));
        return;
    }
    for (std::size_t i = 0; i < a->size(); ++i)
        read_op((*a)[i], key + "[" + std::to_string(i) + "]", ops);
}

// Reads one operation, written as a bare word or as a table with one operation key, and appends
// the result to ops. Nothing is returned: a fault shows only in errors_, which makes read_attack
// drop the whole attack.
void pack_words::read_op(const toml::node& n, const std::string& key, std::vector<operation>& ops) {
    const auto flash_named = [](std::string_view name) -> const named_flash* {
        for (const named_flash& f : flashes)
            if (f.name == name) return &f;
        return nullptr;
    };
    if (n.is_string()) {
        const std::string_view word = *n.value<std::string_view>();
        if (word == "turn") {
            ops.emplace_back(turn_offset{});
        } else if (const named_flash* f = flash_named(word)) {
            ops.emplace_back(flash_cue{f->which});
        } else {
            fault(n, key,
                  "unknown operation \"" + std::string(word) +
                      "\"; expected turn, particle, soft_particle, hazard, basic, death, or a "
                      "table of " +
                      std::string(operations));
        }
        return;
    }
    const toml::table* t = n.as_table();
    if (!t) {
        fault(n, key, "expected an operation, found " + kind_words(n));
        return;
    }
    std::vector<std::string_view> words;
    // Looks for the known words and not at the keys present, so an unknown key does not count here
    // and is reported later. With several operations, the fault names the first two in this order,
    // not the file's.
    for (std::string_view w : {"sound", "flash", "offset", "off_mod", "turn", "ring", "launch"})
        if (t->get(w)) words.push_back(w);
    if (words.size() != 1) {
        fault(n, key,
              words.empty() ? "expected one of the operations " + std::string(operations)
                            : "one operation a table: found both " + std::string(words[0]) +
                                  " and " + std::string(words[1]));
        return;
    }
    const std::string_view op = words[0];
    const toml::node& v = *t->get(op);
    const std::string vk = key + "." + std::string(op);
    if (op == "ring") return read_ring(*t, key, ops);
    if (op == "launch") return read_launch(*t, key, ops);
    unknown_keys(*t, key, {op});
    if (op == "sound") {
        auto name = text(v, vk);
        if (!name) return;
        for (std::string_view s : sound_names)
            if (s == *name) {
                // Made from the game's own entry and not from the text just read, which is local
                // and gone when this function returns.
                ops.emplace_back(sound_cue{s});
                return;
            }
        std::string known;
        for (std::string_view s : sound_names)
            known += (known.empty() ? "" : ", ") + std::string(s);
        fault(v, vk, "unknown sound \"" + *name + "\"; the game's sounds are " + known);
    } else if (op == "flash") {
        auto name = text(v, vk);
        if (!name) return;
        if (const named_flash* f = flash_named(*name))
            ops.emplace_back(flash_cue{f->which});
        else
            fault(v, vk,
                  "unknown flash \"" + *name +
                      "\"; expected particle, soft_particle, hazard, basic or death");
    } else if (op == "turn") {
        if (v.value<bool>() != true) fault(v, vk, "expected true, found " + kind_words(v));
        ops.emplace_back(turn_offset{});
    } else if (auto x = number(v, vk, -pack_limits::angle, pack_limits::angle)) {
        ops.emplace_back(
            set_field{op == "offset" ? sphere_field::offset : sphere_field::off_mod, *x});
    }
}

// Builds the ring aside and appends it only if the angles, speed and aim all read, so ops never
// holds a half-filled ring. Without aim, the base angle keeps its default.
void pack_words::read_ring(const toml::table& t, const std::string& key,
                           std::vector<operation>& ops) {
    unknown_keys(t, key, {"ring", "speed", "aim"});
    ring_emission r;
    bool ok = true;
    if (auto angles = read_angles(*t.get("ring"), key + ".ring"))
        r.angles = std::move(*angles);
    else
        ok = false;
    if (const toml::node* n = need(t, "speed", key, "pixels a step")) {
        if (auto s = number(*n, key + ".speed", -pack_limits::speed, pack_limits::speed))
            r.speed = *s;
        else
            ok = false;
    } else {
        ok = false;
    }
    if (const toml::node* n = t.get("aim")) {
        const auto aim = n->value<std::string_view>();
        if (aim == "marker")
            r.base = base_angle::marker;
        else if (aim != "sphere") {
            fault(*n, key + ".aim", "expected \"sphere\" or \"marker\", found " + kind_words(*n));
            ok = false;
        }
    }
    if (ok) ops.emplace_back(std::move(r));
}

// Reads one launch in layers whose order matters: the named field set first, then the fields
// written here, then the one field that may list values, since a later entry wins over an earlier
// one. Until the last step it works on copies and leaves ops alone.
void pack_words::read_launch(const toml::table& t, const std::string& key,
                             std::vector<operation>& ops) {
    bool ok = true;
    // read_fields passes over unknown keys when it reads a launch, so this loop is what reports a
    // misspelt one.
    for (auto&& [k, v] : t) {
        const std::string_view w = k.str();
        if (w != "launch" && w != "angles" && w != "distance" && w != "fields" && !field_named(w)) {
            fault(k.source(), key + "." + std::string(w),
                  "unknown key; expected launch, angles, distance, fields or a launch field");
            ok = false;
        }
    }
    polar_launch l;
    l.distance = emission_radius;
    const toml::node& kn = *t.get("launch");
    bool generator = false;
    if (auto kind = text(kn, key + ".launch")) {
        const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const kind_descriptor& d) {
            return d.name == *kind && launchable(d.id);
        });
        if (found == kinds.end()) {
            fault(kn, key + ".launch",
                  "unknown kind \"" + *kind +
                      "\"; a launch makes projectile_rotator, projectile_generator_1 or "
                      "projectile_reverse");
            ok = false;
        } else {
            l.kind = found->id;
            generator = l.kind == kind_id::projectile_generator_1;
        }
    } else {
        ok = false;
    }
    if (const toml::node* n = need(t, "angles", key, "the angle list it launches over")) {
        if (auto angles = read_angles(*n, key + ".angles"))
            l.angles = std::move(*angles);
        else
            ok = false;
    } else {
        ok = false;
    }
    if (const toml::node* n = t.get("distance")) {
        if (auto d = number(*n, key + ".distance", 0, pack_limits::distance))
            l.distance = *d;
        else
            ok = false;
    }
    if (const toml::node* n = t.get("fields")) {
        const auto name = text(*n, key + ".fields");
        // The end iterator covers two cases, a name that did not read and a name no set has. Only
        // the second is reported here, but both drop the launch.
        const auto found = name ? field_sets_.find(*name) : field_sets_.end();
        if (name && found == field_sets_.end())
            fault(*n, key + ".fields", "no field set \"" + *name + "\" in [fields]");
        if (found == field_sets_.end())
            ok = false;
        else
            l.fields = found->second;
    }
    // The fields given here stand after the set's, so they win.
    if (auto own = read_fields(t, key, false))
        l.fields.insert(l.fields.end(), own->begin(), own->end());
    else
        ok = false;
    // One field may list values: one launch for each, in order.
    const toml::array* each = nullptr;
    launch_field each_field{};
    for (auto&& [k, v] : t) {
        const named_field* f = field_named(k.str());
        if (!f || !v.is_array()) continue;
        if (each) {
            fault(v, key + "." + std::string(k.str()),
                  "only one field of a launch may list values");
            ok = false;
            continue;
        }
        each = v.as_array();
        each_field = f->field;
        if (each->empty() || each->size() > 64) {
            fault(v, key + "." + std::string(k.str()), "expected 1 to 64 values");
            ok = false;
        }
    }
    for (const field_value& f : l.fields)
        if (!generator &&
            (f.field == launch_field::sh_offset || f.field == launch_field::sh_interval ||
             f.field == launch_field::sh_speed)) {
            fault(t, key,
                  "the shooting fields sh_offset, sh_interval and sh_speed are a "
                  "projectile_generator_1's only");
            ok = false;
            break;
        }
    std::vector<polar_launch> made;
    if (each) {
        for (std::size_t i = 0; i < each->size(); ++i) {
            const std::string k = key + "[" + std::to_string(i) + "]";
            auto x = number((*each)[i], k, -pack_limits::speed, pack_limits::speed);
            if (!x) {
                ok = false;
                continue;
            }
            // Each value gets its own copy of the launch, with the value last so that it wins. A
            // set with d_speed 4 and a listed d_speed of 3 and 5 gives two launches, one holding 4
            // then 3, the other 4 then 5.
            polar_launch one = l;
            one.fields.push_back({each_field, *x});
            made.push_back(std::move(one));
        }
    } else {
        made.push_back(std::move(l));
    }
    // A single bad value drops all the launches of the list, so a list is never shortened in
    // silence.
    if (ok)
        for (polar_launch& one : made) ops.emplace_back(std::move(one));
}

} // namespace gyre
