#include "attacks/catalogue.h"
#include "core/sounds.h"
#include <gtest/gtest.h>
#include <map>

namespace gyre {
namespace {

TEST(angle_lists, rules_give_their_values_in_order) {
    struct row {
        const char* name;
        angle_list list;
        std::size_t count;
        std::vector<std::pair<std::size_t, double>> values; // index, value
    };
    const angle_list r{0, 15, 360, {}};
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
        for (auto [i, want] : row.values) EXPECT_EQ(v[i], want) << row.name << "[" << i << "]";
        for (std::size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1], v[i]) << row.name;
    }
    // No wall value falls inside a gap.
    for (double m : angles_of(wall(16)))
        EXPECT_FALSE((m >= -16 && m <= -2.5) || (m >= 2 && m <= 15.5)) << m;
}

TEST(catalogue, every_attack_is_a_well_formed_table) {
    const std::map<int, std::pair<std::string_view, std::size_t>> expected{
        {0, {"att_basic_wall_spam", 8}},
        {2, {"att_basic_split", 6}},
        {3, {"att_flower_1", 6}},
        {4, {"att_flower_2", 6}},
        {5, {"att_flower_3", 6}},
        {6, {"att_flower_4", 6}},
        {7, {"att_flower_5", 6}},
        {8, {"att_flower_6", 10}},
        {9, {"att_flower_7", 10}},
        {10, {"att_flower_8", 6}},
        {11, {"att_flower_9", 18}},
        {12, {"att_flower_reverse_1", 6}},
        {13, {"att_flower_reverse_2", 6}},
        {14, {"att_flower_reverse_3", 6}},
        {15, {"att_flower_reverse_4", 13}},
        {16, {"att_flower_hybrid_1", 10}},
        {17, {"att_galaxy_1", 7}},
        {18, {"att_galaxy_2", 7}},
        {19, {"att_galaxy_3", 13}},
        {20, {"att_galaxy_4", 6}},
        {21, {"att_star_01", 63}},
        {22, {"att_star_02", 63}},
        {23, {"att_menu", 1}},
    };
    ASSERT_EQ(attack_catalogue().size(), expected.size());
    for (const attack& a : attack_catalogue()) {
        const auto it = expected.find(a.number);
        ASSERT_NE(it, expected.end()) << a.name;
        EXPECT_EQ(a.name, it->second.first);
        EXPECT_EQ(a.moments.size(), it->second.second) << a.name;
        EXPECT_EQ(attack_by_name(a.name), &a);
        int last = -1;
        for (const moment& m : a.moments) {
            // Every moment runs before the next attack starts 400 steps later.
            EXPECT_GT(m.offset, last) << a.name;
            EXPECT_GE(m.offset, 0) << a.name;
            EXPECT_LE(m.offset, 375) << a.name;
            last = m.offset;
            for (const operation& op : m.ops) {
                if (const auto* s = std::get_if<sound_cue>(&op)) {
                    EXPECT_TRUE(is_sound_name(s->name)) << s->name;
                }
                if (const auto* l = std::get_if<polar_launch>(&op)) {
                    EXPECT_TRUE(l->kind == kind_id::projectile_rotator ||
                                l->kind == kind_id::projectile_reverse ||
                                l->kind == kind_id::projectile_generator_1)
                        << a.name;
                    EXPECT_FALSE(l->angles.empty()) << a.name;
                }
            }
        }
    }
    EXPECT_EQ(attack_by_number(1), nullptr);
    EXPECT_EQ(attack_by_name("att_nothing"), nullptr);
    EXPECT_EQ(attack_by_number(23)->moments[0].offset, 0);
}

} // namespace
} // namespace gyre
