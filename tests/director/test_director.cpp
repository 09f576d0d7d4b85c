#include "director/director.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <map>

namespace gyre {
namespace {

using testing::game;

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
}

TEST(director, every_attack_of_a_phase_has_the_same_chance) {
    const std::map<int, std::vector<int>> tables{{1, {12, 3, 22, 2, 21}},
                                                 {2, {13, 20, 8, 5, 4, 22, 0, 21}},
                                                 {3, {15, 14, 13, 10, 20, 8, 6, 17, 0}},
                                                 {4, {16, 11, 19, 9, 18, 7}}};
    random_engine rng;
    rng.seed(2024);
    constexpr int draws = 90000;
    for (const auto& [phase, attacks] : tables) {
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[choose_attack(rng, phase)];
        EXPECT_EQ(seen.size(), attacks.size()) << "phase " << phase;
        const double share = 1.0 / static_cast<double>(attacks.size());
        // A broken cascade (one draw range off) moves a share by several percent.
        for (int a : attacks)
            EXPECT_NEAR(seen[a] / double(draws), share, 0.01)
                << "phase " << phase << " attack " << a;
    }
    EXPECT_EQ(choose_attack(rng, 0), att_menu_number);
}

TEST(director, phase_rises_use_the_old_table_in_the_step_they_happen) {
    game g(0); // practice is off for this: attack 0 only matters for phase draws below
    g.w.remove_all(kind_id::play_button);
    evilsphere& s = *g.w.first<evilsphere>();
    camera& c = *g.w.first<camera>();
    s.only_attack.reset();
    s.phase = 1;
    s.can_attack = 1;
    c.seconds = 4; // passes the first threshold in this very step
    g.run(1);
    EXPECT_EQ(s.phase, 2);
    const std::vector<int> phase_1{12, 3, 22, 2, 21};
    EXPECT_NE(std::find(phase_1.begin(), phase_1.end(), s.attack_index), phase_1.end())
        << s.attack_index;
    EXPECT_EQ(s.can_attack, 400);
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
