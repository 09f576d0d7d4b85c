// The keys that act at any time: R restarts the whole game, Backspace quits at once, C toggles
// invulnerability; a run left by R or Backspace keeps the record it showed.
#include "core/field.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "projectiles/projectile_basic.h"
#include "runs_fixture.h"
#include "settings/keys.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;
using testing::hazard_on_marker;
using testing::pressing;
using testing::runs;

TEST_F(runs, holding_r_rebuilds_the_launch_field_and_keeps_the_record_it_showed) {
    store(hiscore_key, 2);
    g.w.start();
    start_open_run();
    g.run(130); // 3 seconds: a record not yet saved
    ASSERT_DOUBLE_EQ(cam().record.best, 3);
    cam().keys.cheatmode = 1;
    fire_basic(g.w, sphere_position, 0, 0);
    store(sound_key, 1); // chosen meanwhile by another copy of the game
    const std::uint64_t old_camera = cam().id;

    g.run(1, game::holding({key::r}));
    EXPECT_NE(cam().id, old_camera);
    EXPECT_EQ(count(kind_id::camera), 1);
    EXPECT_EQ(cam().seconds, 0);
    EXPECT_EQ(cam().timer0, -1);
    EXPECT_EQ(cam().keys.cheatmode, 0);
    EXPECT_DOUBLE_EQ(cam().record.best, 3) << "kept before the restart, and read again";
    EXPECT_EQ(sphere().phase, 0);
    EXPECT_EQ(sphere().can_attack, 20);
    EXPECT_EQ(count(kind_id::evilsphere), 1);
    EXPECT_EQ(count(kind_id::player), 1);
    EXPECT_DOUBLE_EQ(marker().angle_offset, 90);
    EXPECT_EQ(count(kind_id::hazard_parent), 0);
    ASSERT_EQ(count(kind_id::play_button), 1);
    EXPECT_EQ(g.w.first<play_button>()->state, 0);
    EXPECT_EQ(count(kind_id::hint), 1);
    ASSERT_EQ(count(kind_id::sound_option), 1);
    EXPECT_EQ(g.w.first<sound_option>()->state, 1); // the sound choice is read again
    EXPECT_EQ(g.sound.master_volume(), 0);

    // Held on, it restarts in every step.
    const std::uint64_t second_camera = cam().id;
    g.run(1, game::holding({key::r}));
    EXPECT_NE(cam().id, second_camera);
    g.run(30);
    EXPECT_EQ(stored(hiscore_key), 3);
    EXPECT_EQ(g.storage.writes, 1) << "written once, before the first restart";

    // A run that beats nothing writes nothing when it is left.
    start_open_run();
    g.run(70);
    g.run(1, game::holding({key::r}));
    EXPECT_EQ(g.storage.writes, 1);
    EXPECT_EQ(stored(hiscore_key), 3);
}

// A run of three seconds left by Backspace, with the record in the file at the start and
// meanwhile; what the file holds afterwards, and the writes it took.
struct quit_case {
    const char* what;
    double at_start, meanwhile;
    double after;
    int writes;
};

struct backspace : runs, ::testing::WithParamInterface<quit_case> {};

TEST_P(backspace, quits_at_once_and_keeps_the_record_it_showed) {
    const quit_case& c = GetParam();
    store(hiscore_key, c.at_start);
    g.w.start();
    start_open_run();
    g.run(130);
    store(hiscore_key, c.meanwhile);
    EXPECT_FALSE(g.w.quit_requested());
    g.run(1, game::holding({key::backspace}));
    EXPECT_TRUE(g.w.quit_requested());
    EXPECT_EQ(g.storage.writes, c.writes);
    EXPECT_EQ(stored(hiscore_key), c.after);
}

INSTANTIATE_TEST_SUITE_P(records, backspace,
                         ::testing::Values(quit_case{"beaten", 2, 2, 3, 1},
                                           quit_case{"not_beaten", 9, 9, 9, 0},
                                           // Raised by another copy of the game: never lowered.
                                           quit_case{"raised_elsewhere", 2, 7, 7, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(runs, c_toggles_invulnerability_until_the_next_restart) {
    g.w.start();
    start_open_run();
    g.run(1, pressing(key::c));
    EXPECT_EQ(cam().keys.cheatmode, 1);
    g.run(5, game::holding({key::c})); // held, not pressed again
    EXPECT_EQ(cam().keys.cheatmode, 1);

    hazard_on_marker(g.w);
    g.run(200);
    EXPECT_FALSE(g.w.exists(kind_id::play_button));
    EXPECT_GT(cam().timer0, 0);
    EXPECT_EQ(cam().seconds, 4);
    EXPECT_DOUBLE_EQ(cam().record.best, 4);

    // Off again: the hazard still on the marker ends the run in that very step.
    g.run(1, pressing(key::c));
    EXPECT_EQ(cam().keys.cheatmode, 0);
    EXPECT_TRUE(g.w.exists(kind_id::play_button));
    EXPECT_EQ(cam().timer0, -1);

    // On again, it outlasts the end of that run and shields the next one.
    g.run(1, pressing(key::c));
    start_open_run();
    hit();
    EXPECT_FALSE(g.w.exists(kind_id::play_button));
    EXPECT_EQ(cam().keys.cheatmode, 1);
    g.run(1, game::holding({key::r}));
    EXPECT_EQ(cam().keys.cheatmode, 0);
}

} // namespace
} // namespace gyre
