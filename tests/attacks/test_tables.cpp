/*
 * Checks attacks as data, without running a moment of them. Hand-made angle lists are expanded and
 * compared with known counts and values, and then the catalogue is walked for its names, numbers
 * and lookups. The last test goes through the operations of each attack in order and remembers
 * which of the sphere's working fields have been set so far. It relies on that order: an operation
 * that uses a field passes only if the same attack has set it earlier.
 */
#include "attacks/catalogue.h"
#include "attacks/runtime.h"
#include "attacks/tempo.h"
#include "core/field.h"
#include "core/sounds.h"
#include "director/director.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace gyre {
namespace {

TEST(angle_lists, rules_give_their_values_in_order) {
    struct row {
        const char* name;
        angle_list list;
        std::size_t count;
        std::vector<std::pair<std::size_t, double>> values; // index, value
    };
    // The values are the start, the step, an end that is not reached, and the gaps. From 0 by 15
    // to 360 gives 24 values, the last being 345.
    const angle_list r{0, 15, 360, {}};
    // Without gaps, -90 to 90 by 0.5 is 360 values. A gap drops its lower end and keeps its upper
    // one: for g = 16 the first loses -16 to -2.5 and the second 2 to 15.5, 28 values each, which
    // leaves 304.
    const auto wall = [](double g) { return angle_list{-90, 0.5, 90, {{-g, -2}, {2, g}}}; };
    const row rows[] = {
        {"R", r, 24, {{0, 0}, {1, 15}, {23, 345}}},
        {"W16",
         wall(16),
         304,
         {{0, -90}, {147, -16.5}, {148, -2}, {155, 1.5}, {156, 16}, {303, 89.5}}},
        {"W15", wall(15), 308, {{149, -15.5}, {150, -2}, {157, 1.5}, {158, 15}, {307, 89.5}}},
        {"W14", wall(14), 312, {{151, -14.5}, {152, -2}, {159, 1.5}, {160, 14}, {311, 89.5}}},
        {"S15", angle_list{15, 20, 360, {}}, 18, {{0, 15}, {17, 355}}},
        {"S5", angle_list{5, 20, 360, {}}, 18, {{0, 5}, {17, 345}}},
    };
    for (const auto& row : rows) {
        const auto v = angles_of(row.list);
        ASSERT_EQ(v.size(), row.count) << row.name;
        // Exact comparison is sound here because whole and half degrees have exact binary values.
        // A step such as 0.1 would need a tolerance.
        for (auto [i, want] : row.values) EXPECT_EQ(v[i], want) << row.name << "[" << i << "]";
        // Strictly rising values also rule out an angle given twice.
        for (std::size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1], v[i]) << row.name;
    }
    // No wall value falls inside a gap.
    for (double m : angles_of(wall(16)))
        EXPECT_FALSE((m >= -16 && m <= -2.5) || (m >= 2 && m <= 15.5)) << m;
}

TEST(catalogue, names_and_trace_numbers_are_unique_and_names_find_their_attack) {
    std::set<std::string_view> names;
    std::set<int> numbers;
    int last = -1;
    for (const attack& a : attack_catalogue()) {
        EXPECT_EQ(a.name.substr(0, 4), "att_") << a.name;
        EXPECT_TRUE(names.insert(a.name).second) << a.name << " twice";
        EXPECT_TRUE(numbers.insert(a.number).second) << a.number << " twice";
        // The traces of today's runs hold these numbers: the pack keeps them rising.
        EXPECT_GT(a.number, last) << a.name << ": the built-in pack goes in number order";
        last = a.number;
        // The address is compared, so the lookup must return the catalogue's own entry and not an
        // equal copy.
        EXPECT_EQ(attack_by_name(a.name), &a);
    }
    EXPECT_EQ(attack_by_name(title_heartbeat().name), &title_heartbeat());
    EXPECT_EQ(attack_by_name("att_nothing"), nullptr);
}

// Whether a launch word belongs to an emitter alone.
bool emitter_word(enum launch_field f) {
    return f == launch_field::sh_offset || f == launch_field::sh_interval ||
           f == launch_field::sh_speed;
}

TEST(catalogue, every_table_keeps_its_moments_in_the_window_and_its_words_in_their_place) {
    for (const attack& a : attack_catalogue()) {
        ASSERT_FALSE(a.moments.empty()) << a.name;
        // The heartbeat sounds before the next one starts; a run attack leaves a beat of
        // quiet before the director starts the next.
        const pack_director& d = builtin_pack()->director;
        // The heartbeat is told apart by its address and measured against its own cooldown. Its
        // last moment may come one step before the next heartbeat, while other attacks must end a
        // whole beat early.
        const int last_offset =
            &a == &title_heartbeat() ? d.title_cooldown - 1 : d.cooldown - words::beat;
        // Starting at -1 lets a first moment at offset 0 pass the rising check.
        int last = -1;
        // Nothing an earlier attack left in the sphere's working fields may reach this one.
        bool offset_set = false, off_mod_set = false;
        // The two flags are declared outside this loop, so a field set in one moment counts for
        // the later ones, but not for the next attack.
        for (std::size_t i = 0; i < a.moments.size(); ++i) {
            const moment& m = a.moments[i];
            const std::string at = std::string(a.name) + " moment " + std::to_string(i);
            EXPECT_GT(m.offset, last) << at << ": offsets rise";
            EXPECT_GE(m.offset, 0) << at;
            EXPECT_LE(m.offset, last_offset) << at;
            last = m.offset;
            for (const operation& op : m.ops) {
                if (const auto* s = std::get_if<sound_cue>(&op)) {
                    EXPECT_TRUE(is_sound_name(s->name)) << at << ": " << s->name;
                }
                // The conditional picks which flag is assigned. A field set after its use in the
                // same moment comes too late, as the operations are taken in order.
                if (const auto* f = std::get_if<set_field>(&op))
                    (f->field == sphere_field::offset ? offset_set : off_mod_set) = true;
                // A turn adds off_mod to offset, so both must have been set by this attack.
                if (std::holds_alternative<turn_offset>(op)) {
                    EXPECT_TRUE(offset_set && off_mod_set) << at << ": turns a leftover";
                }
                if (const auto* r = std::get_if<ring_emission>(&op)) {
                    EXPECT_FALSE(r->angles.empty()) << at;
                    EXPECT_GT(r->speed, 0) << at;
                    // A ring based on the marker does not read the offset, so only this base needs
                    // it set.
                    if (r->base == base_angle::sphere_offset) {
                        EXPECT_TRUE(offset_set) << at << ": a ring from a leftover offset";
                    }
                }
                if (const auto* l = std::get_if<polar_launch>(&op)) {
                    EXPECT_TRUE(offset_set) << at << ": a launch from a leftover offset";
                    EXPECT_TRUE(launchable(l->kind)) << at << ": " << kind_name(l->kind);
                    EXPECT_FALSE(l->angles.empty()) << at;
                    std::set<enum launch_field> given;
                    // A launch that gives no d_speed keeps 0 here and so also fails the sign check
                    // for its kind below.
                    double d_speed = 0;
                    for (const field_value& f : l->fields) {
                        EXPECT_TRUE(given.insert(f.field).second) << at << ": a field twice";
                        if (f.field == launch_field::d_speed) d_speed = f.value;
                        if (emitter_word(f.field)) {
                            EXPECT_EQ(l->kind, kind_id::projectile_generator_1) << at;
                        }
                    }
                    EXPECT_TRUE(given.count(launch_field::d_speed)) << at;
                    EXPECT_TRUE(given.count(launch_field::a_speed)) << at;
                    // The sign of d_speed has to agree with where the launch starts: positive
                    // moves outward from the emission radius, negative moves inward from beyond
                    // the orbit.
                    switch (l->kind) {
                    case kind_id::projectile_rotator:
                    case kind_id::projectile_generator_1:
                        // Out from the emission points.
                        EXPECT_EQ(l->distance, emission_radius) << at;
                        EXPECT_GT(d_speed, 0) << at;
                        break;
                    case kind_id::projectile_reverse:
                        // In from beyond the orbit.
                        EXPECT_GT(l->distance, orbit_radius) << at;
                        EXPECT_LT(d_speed, 0) << at;
                        break;
                    // A kind newly allowed in a launch fails here until a case states its distance
                    // and direction.
                    default:
                        ADD_FAILURE() << at << ": no polar kind";
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace gyre
