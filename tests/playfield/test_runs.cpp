#include "attacks/catalogue.h"
#include "core/field.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "playfield/run_end.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "runs_fixture.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;
using testing::hazard_on_marker;
using testing::pressing;

using testing::runs;

TEST_F(runs, the_start_click_clears_the_field_and_starts_the_clock_in_phase_1) {
    g.w.start();
    g.run(1);
    cam().seconds = 7; // the last run's time, still shown on the title screen

    // A release elsewhere on the field is no start click.
    input_frame elsewhere;
    elsewhere.released = true;
    elsewhere.pointer = polar(sphere_position, 1250, 270);
    g.run(1, elsewhere);
    EXPECT_EQ(sphere().phase, 0);
    EXPECT_EQ(cam().timer0, -1);
    EXPECT_EQ(cam().seconds, 7);

    // Leftovers of every hazard kind and a warning marker, as a run leaves them.
    fire_basic(g.w, sphere_position, 0, 0);
    g.w.create<projectile_rotator>(sphere_position.x, sphere_position.y);
    g.w.create<projectile_generator_1>(sphere_position.x, sphere_position.y);
    g.w.create<projectile_reverse>(sphere_position.x, sphere_position.y).polar.central_distance =
        2000;
    ASSERT_EQ(count(kind_id::hazard_parent), 4);
    ASSERT_EQ(count(kind_id::projectile_marker), 1);

    g.run(1, click_on(g.w, kind_id::play_button));
    EXPECT_EQ(count(kind_id::hazard_parent), 0);
    EXPECT_EQ(count(kind_id::projectile_marker), 0);
    EXPECT_EQ(cam().seconds, 0);
    EXPECT_EQ(cam().timer0, steps_per_second);
    EXPECT_EQ(sphere().phase, 1);
    ASSERT_EQ(count(kind_id::play_button), 1);
    EXPECT_EQ(g.w.first<play_button>()->state, 1);
    EXPECT_EQ(count(kind_id::hint), 1); // the hint rides on through the run
}

TEST_F(runs, the_clock_counts_whole_seconds_and_the_record_follows_once_passed) {
    store(hiscore_key, 1);
    g.w.start();
    start_run();
    struct row {
        int after_click;
        int seconds;
        double hiscore;
    };
    const row rows[] = {{1, 0, 1},   {59, 0, 1},  {60, 1, 1},  {119, 1, 1},
                        {120, 2, 2}, {179, 2, 2}, {180, 3, 3}, {600, 10, 10}};
    int done = 0;
    for (const row& r : rows) {
        g.run(r.after_click - done);
        done = r.after_click;
        EXPECT_EQ(cam().seconds, r.seconds) << r.after_click << " steps after the click";
        EXPECT_DOUBLE_EQ(cam().record.best, r.hiscore) << r.after_click << " steps after the click";
    }
    // Nothing is saved while the clock runs.
    EXPECT_EQ(g.storage.writes, 0);
    EXPECT_EQ(stored(hiscore_key), 1);
}

TEST_F(runs, a_hit_ends_the_run_once_with_the_death_flash) {
    g.w.start();
    start_open_run();
    g.run(100); // two seconds in
    ASSERT_EQ(cam().seconds, 2);
    // A petal, which the death flash leaves alone, and an attack whose later moments must not run.
    g.w.create<projectile_rotator>(sphere_position.x, sphere_position.y);
    sphere().start_attack(attack_by_name("att_basic_split")->number);
    sphere().can_attack = 358; // the sphere's own step takes it to 357 before the hit
    const int hints = count(kind_id::hint);
    const int hexagons = count(kind_id::hexagon_particle);
    ASSERT_GT(hexagons, 0);

    // Three hazards on the marker in the same step end the run once.
    for (int i = 0; i < 3; ++i) hazard_on_marker(g.w);
    g.run(1);
    ASSERT_EQ(count(kind_id::play_button), 1);
    EXPECT_EQ(g.w.first<play_button>()->state, 0);
    EXPECT_EQ(count(kind_id::playbutton_bg), 1);
    EXPECT_EQ(count(kind_id::hint), hints + 1);
    EXPECT_EQ(sphere().phase, 0);
    EXPECT_FALSE(sphere().attack_running);
    EXPECT_EQ(sphere().can_attack, 57);
    EXPECT_EQ(cam().timer0, -1);
    EXPECT_EQ(cam().seconds, 2); // the time of the run stays on show
    const int basics = count(kind_id::projectile_basic);
    EXPECT_GE(basics, 3); // nothing in flight is removed

    // The death flash reaches these, and nothing else.
    EXPECT_EQ(cam().fill, 0);
    EXPECT_EQ(marker().fill, 0);
    EXPECT_EQ(sphere().fill, 0);
    EXPECT_EQ(g.w.first<play_button>()->fill, 0);
    int flashed_hexagons = 0, flashed_basics = 0;
    g.w.each(kind_id::hexagon_particle, [&](entity& e) { flashed_hexagons += e.fill == 0; });
    g.w.each(kind_id::projectile_basic, [&](entity& e) { flashed_basics += e.fill == 0; });
    EXPECT_EQ(flashed_hexagons, hexagons);
    EXPECT_EQ(flashed_basics, basics);
    EXPECT_EQ(g.w.first<projectile_rotator>()->fill, 1);
    EXPECT_EQ(g.w.first<sound_option>()->fill, 1);
    g.w.each(kind_id::hint, [](entity& e) { EXPECT_EQ(e.fill, 1); });

    // The record is saved in the next step, the first with the clock stopped.
    EXPECT_FALSE(stored(hiscore_key));
    g.run(1);
    EXPECT_EQ(stored(hiscore_key), 2);
    // The flashed ones show white; the rest take the new palette at once.
    const camera& c = cam();
    EXPECT_EQ(c.background, white);
    EXPECT_EQ(marker().tint, white);
    EXPECT_EQ(sphere().tint, white);
    EXPECT_EQ(g.w.first<play_button>()->tint, white);
    EXPECT_EQ(g.w.first<projectile_rotator>()->tint, c.slot(slot_projectile));
    EXPECT_EQ(g.w.first<sound_option>()->tint, c.slot(slot_projectile));
    g.w.each(kind_id::hint, [&](entity& e) { EXPECT_EQ(e.tint, c.slot(slot_projectile)); });

    // The stopped attack makes nothing more, though the hazards still touch the marker.
    for (int i = 0; i < 200; ++i) {
        g.run(1);
        ASSERT_EQ(g.w.created_in_step()[index_of(kind_id::projectile_basic)], 0) << i;
        ASSERT_EQ(count(kind_id::play_button), 1) << i;
    }
    EXPECT_EQ(g.storage.writes, 1); // the same record is not written again
}

TEST(run_end, three_hits_in_one_step_draw_one_palette_like_a_single_hit) {
    // Two games alike but for the number of hazards on the marker: the random
    // stream after the hit shows how many palettes were drawn.
    std::uint64_t next_draw[2] = {};
    int i = 0;
    for (int hazards : {1, 3}) {
        game g;
        g.run(1);
        g.run(1, click_on(g.w, kind_id::play_button));
        g.w.first<evilsphere>()->can_attack = 1 << 20;
        g.run(60);
        for (int k = 0; k < hazards; ++k) hazard_on_marker(g.w);
        g.run(1);
        EXPECT_EQ(g.w.count(kind_id::play_button), 1) << hazards;
        next_draw[i++] = g.w.rng().next();
    }
    EXPECT_EQ(next_draw[0], next_draw[1]);
}

TEST(run_end, the_play_field_ends_a_run_alone_and_hands_the_rest_to_its_hook) {
    // A field of the play field's own kinds: whatever else a run's end does comes
    // through the camera's hook.
    for (bool hooked : {false, true}) {
        recording_sound sound;
        testing::memory_storage storage;
        fixed_seed seeds{3};
        int calls = 0;
        world w(services{sound, storage, seeds}, [&](world& f) {
            camera& c = f.create<camera>(0, 0);
            if (hooked) c.on_run_end = [&calls](world&) { ++calls; };
            f.create<player>(sphere_position.x, sphere_position.y + orbit_radius);
        });
        w.start();
        camera& c = *w.first<camera>();
        c.start_clock(w);
        end_run(w);
        end_run(w); // no play button comes to stop the second: the hook is called again
        EXPECT_EQ(calls, hooked ? 2 : 0);
        EXPECT_EQ(c.timer0, -1) << hooked;
        EXPECT_EQ(c.fill, death_flash) << hooked;
        EXPECT_EQ(w.first<player>()->fill, death_flash) << hooked;
        EXPECT_FALSE(w.exists(kind_id::play_button)) << hooked;
        c.keys.cheatmode = 1;
        end_run(w);
        EXPECT_EQ(calls, hooked ? 2 : 0) << "cheat mode ends nothing";
    }
}

TEST_F(runs, the_hit_cuts_the_cooldown_into_1_to_100) {
    g.w.start();
    g.run(1);
    struct row {
        int before, after;
    };
    const row rows[] = {{357, 57}, {300, 100}, {101, 1}, {100, 100}, {1, 1}, {1000, 100}};
    for (const row& r : rows) {
        g.w.remove_all(kind_id::play_button);
        sphere().can_attack = r.before;
        end_run(g.w);
        EXPECT_EQ(sphere().can_attack, r.after) << r.before;
    }
}

TEST_F(runs, the_heartbeat_returns_within_100_steps_of_the_hit) {
    g.w.start();
    g.sound.keep_log(true);
    start_open_run();
    sphere().can_attack = 1399; // 1398 when the hit comes, cut to 98
    hit();
    const std::uint64_t hit_step = g.w.step_number();
    std::uint64_t started = 0;
    for (int i = 0; i < 100 && !started; ++i) {
        g.run(1);
        if (sphere().attack_running && sphere().attack_position == 0) started = g.w.step_number();
    }
    EXPECT_EQ(started - hit_step, 98u);
    EXPECT_EQ(sphere().attack_index, attack_by_name(title_heartbeat)->number);
    g.run(1);
    EXPECT_EQ(g.sound.step_names(), std::vector<std::string>{"muffled_bass_1"});
}

TEST_F(runs, the_fading_button_shields_the_first_steps_and_a_quick_end_scores_0) {
    g.w.start();
    start_run();
    hazard_on_marker(g.w); // touches the marker from the second step of the fade on
    g.run(49);             // steps 2 to 50 of the fade
    ASSERT_EQ(count(kind_id::play_button), 1);
    EXPECT_EQ(g.w.first<play_button>()->state, 1);
    EXPECT_GT(cam().timer0, 0);
    g.run(1); // the 51st: the button goes, and the waiting hit ends the run at once
    ASSERT_EQ(count(kind_id::play_button), 1);
    EXPECT_EQ(g.w.first<play_button>()->state, 0);
    EXPECT_EQ(cam().timer0, -1);
    EXPECT_EQ(cam().seconds, 0); // the tick that would have made it 1 never came
    g.run(100);
    EXPECT_EQ(cam().record.best, 0);
    EXPECT_EQ(g.storage.writes, 0); // with no file, a record of 0 is never written
}

TEST_F(runs, a_larger_stored_record_is_never_overwritten) {
    store(hiscore_key, 1);
    g.w.start();
    start_open_run();
    g.run(100);             // 2 seconds: the record in memory is 2
    store(hiscore_key, 50); // another copy of the game saved 50 meanwhile
    hit();
    g.run(10);
    EXPECT_EQ(stored(hiscore_key), 50);
    EXPECT_EQ(g.storage.writes, 0);
    EXPECT_DOUBLE_EQ(cam().record.best, 2); // the file's record is taken in only at launch
}

TEST_F(runs, a_failed_save_leaves_the_game_running) {
    g.storage.fail_writes = true;
    g.w.start();
    start_open_run();
    g.run(100);
    hit();
    g.run(5);
    EXPECT_GT(g.storage.writes, 0);
    EXPECT_DOUBLE_EQ(cam().record.best, 2);
    // The next run starts as usual.
    g.run(1, click_on(g.w, kind_id::play_button));
    EXPECT_EQ(sphere().phase, 1);
    EXPECT_EQ(cam().timer0, steps_per_second);
}

TEST_F(runs, every_hit_draws_a_palette_from_the_first_four) {
    g.w.start();
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        start_open_run();
        hit();
        ASSERT_TRUE(g.w.exists(kind_id::play_button)) << i;
        seen.insert(cam().current_palette);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace gyre
