#include "attacks/catalogue.h"
#include "director/director.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "support/fixture.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace gyre {
namespace {

using testing::game;

// The attack numbers of a phase's table, through the catalogue.
std::set<int> numbers_of(phase_table table) {
    std::set<int> out;
    for (std::string_view name : table)
        if (const attack* a = attack_by_name(name)) out.insert(a->number);
    return out;
}

TEST(director, the_title_heartbeat_starts_at_step_20_and_every_100_after) {
    game g;
    g.sound.keep_log(true);
    std::vector<std::uint64_t> starts;
    for (int i = 0; i < 330; ++i) {
        const int before = g.w.first<evilsphere>()->attack_position;
        g.run(1);
        const evilsphere& s = *g.w.first<evilsphere>();
        if (s.attack_running && s.attack_position == 0 && (before != 0 || i == 19))
            starts.push_back(g.w.step_number());
    }
    EXPECT_EQ(starts, (std::vector<std::uint64_t>{20, 120, 220, 320}));
    std::vector<std::uint64_t> beats;
    for (const auto& e : g.sound.log())
        if (e.name == "muffled_bass_1") beats.push_back(e.step);
    // Started in the sphere's step; the first moment sounds in the attack phase of the next step.
    EXPECT_EQ(beats, (std::vector<std::uint64_t>{21, 121, 221, 321}));
    EXPECT_EQ(g.w.first<evilsphere>()->attack_index, attack_by_name(title_heartbeat)->number);
}

TEST(director, every_table_names_run_attacks_each_once_and_every_run_attack_is_drawn) {
    std::set<std::string_view> drawn;
    for (std::size_t p = 0; p < phase_tables.size(); ++p) {
        const phase_table table = phase_tables[p];
        EXPECT_GE(table.size(), 2u) << "phase " << p + 1 << " has nothing to draw between";
        std::set<std::string_view> seen;
        for (std::string_view name : table) {
            const std::string where = "phase " + std::to_string(p + 1) + ": " + std::string(name);
            const attack* a = attack_by_name(name);
            ASSERT_NE(a, nullptr) << where << " is not in the catalogue";
            EXPECT_FALSE(a->moments.empty()) << where;
            EXPECT_NE(name, title_heartbeat) << where;
            // Twice in one table would give it twice the chance of the others.
            EXPECT_TRUE(seen.insert(name).second) << where << " stands twice";
            drawn.insert(name);
        }
    }
    for (const attack& a : attack_catalogue()) {
        if (a.name != title_heartbeat) {
            EXPECT_TRUE(drawn.count(a.name)) << a.name << " is drawn in no phase";
        }
    }
}

TEST(director, every_attack_of_a_phase_has_the_same_chance) {
    random_engine rng;
    rng.seed(2024);
    constexpr int draws = 90000;
    for (std::size_t p = 0; p < phase_tables.size(); ++p) {
        const phase_table table = phase_tables[p];
        const int phase = static_cast<int>(p) + 1;
        std::map<std::string_view, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[choose_attack(rng, phase)];
        EXPECT_EQ(seen.size(), table.size()) << "phase " << phase;
        const double share = 1.0 / static_cast<double>(table.size());
        // A broken cascade (one draw range off) moves a share by several percent.
        for (std::string_view name : table)
            EXPECT_NEAR(seen[name] / double(draws), share, 0.01)
                << "phase " << phase << " attack " << name;
    }
    for (int phase : {0, -1, 5}) EXPECT_EQ(choose_attack(rng, phase), title_heartbeat) << phase;
}

TEST(director, each_phase_starts_only_its_own_attacks_every_400_steps) {
    // The camera's seconds hold each phase where it is: below each threshold of a rise.
    const struct {
        int phase;
        int seconds;
    } cases[] = {{1, 0}, {2, 14}, {3, 33}, {4, 1000}};
    for (const auto& c : cases) {
        game g;
        g.w.remove_all(kind_id::play_button);
        evilsphere& s = *g.w.first<evilsphere>();
        camera& cam = *g.w.first<camera>();
        cam.keys.cheatmode = 1; // the marker stands still; a hit would end the run
        cam.seconds = c.seconds;
        s.phase = c.phase;
        s.can_attack = 1;
        const std::set<int> table = numbers_of(phase_tables[static_cast<std::size_t>(c.phase - 1)]);
        std::set<int> started;
        std::vector<std::uint64_t> steps;
        for (int i = 0; i < 12 * run_cooldown; ++i) {
            g.run(1);
            if (s.attack_running && s.attack_position == 0) {
                started.insert(s.attack_index);
                steps.push_back(g.w.step_number());
                EXPECT_TRUE(table.count(s.attack_index))
                    << "phase " << c.phase << " started attack " << s.attack_index;
            }
        }
        EXPECT_EQ(s.phase, c.phase);
        ASSERT_EQ(steps.size(), 12u) << "phase " << c.phase;
        for (std::size_t k = 1; k < steps.size(); ++k)
            EXPECT_EQ(steps[k] - steps[k - 1], std::uint64_t{run_cooldown}) << "phase " << c.phase;
        // Twelve draws from five to nine attacks: more than one of them comes up.
        EXPECT_GT(started.size(), 1u) << "phase " << c.phase;
    }
}

TEST(director, phase_rises_use_the_old_table_in_the_step_they_happen) {
    game g;
    g.w.remove_all(kind_id::play_button);
    evilsphere& s = *g.w.first<evilsphere>();
    camera& c = *g.w.first<camera>();
    s.phase = 1;
    s.can_attack = 1;
    c.seconds = 4; // passes the first threshold in this very step
    g.run(1);
    EXPECT_EQ(s.phase, 2);
    EXPECT_TRUE(numbers_of(phase_tables[0]).count(s.attack_index)) << s.attack_index;
    EXPECT_EQ(s.can_attack, run_cooldown);
    // The rises go one at a time, each in order within the step.
    c.seconds = 40;
    g.run(1);
    EXPECT_EQ(s.phase, 4);
    s.phase = 0;
    g.run(1);
    EXPECT_EQ(s.phase, 0); // only the start click leaves phase 0
}

} // namespace
} // namespace gyre
