/*
 * Drives the title's sound switch through launches and clicks and compares its state, its picture
 * and the master volume each time. State 0 goes with frame 0 and volume 1, state 1 with frame 1
 * and volume 0. The stored value has to be in place before w.start(), which applies it, so these
 * games are built first and started by hand.
 */
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;

const std::string sound_entry = std::string(settings_section) + "/" + sound_key;

TEST(sound_toggle, the_stored_choice_is_applied_at_launch) {
    struct row {
        std::optional<double> stored;
        int state;
    };
    // Only 1 means off; a stray value leaves the sound on rather than silencing the game.
    const row rows[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 0}, {-1, 0}, {0.5, 0}};
    for (const row& r : rows) {
        game g{std::nullopt, false};
        if (r.stored) g.storage.values[sound_entry] = *r.stored;
        g.sound.set_master_volume(0.5); // neither value the toggle sets
        g.w.start();
        const sound_option& s = *g.w.first<sound_option>();
        // The -99 stands for "nothing stored" in failure messages only; no row uses it as a value.
        const double shown = r.stored.value_or(-99);
        EXPECT_EQ(s.state, r.state) << shown;
        EXPECT_EQ(s.frame, r.state) << shown;
        EXPECT_EQ(g.sound.master_volume(), 1 - r.state) << shown;
        g.run(5);
        EXPECT_EQ(g.w.first<sound_option>()->frame, r.state) << "the artwork does not animate";
        // Launching reads the choice and never writes it.
        EXPECT_EQ(g.storage.writes, 0) << shown;
    }
}

TEST(sound_toggle, a_click_switches_the_volume_and_stores_the_choice) {
    struct row {
        std::optional<double> stored;
        int first_click; // state after the first click
    };
    // A launch with nothing stored or with 0 has the sound on, so its first click gives 1; a
    // stored 1 starts silent and its first click gives 0.
    const row rows[] = {{std::nullopt, 1}, {0, 1}, {1, 0}};
    for (const row& r : rows) {
        game g{std::nullopt, false};
        if (r.stored) g.storage.values[sound_entry] = *r.stored;
        g.w.start();
        g.run(1); // the toggle takes its place
        const double shown = r.stored.value_or(-99);
        // The second click has to undo the first: from a stored 1 the states run 0, then 1.
        for (int state : {r.first_click, 1 - r.first_click}) {
            g.run(1, click_on(g.w, kind_id::sound_option));
            const sound_option& s = *g.w.first<sound_option>();
            EXPECT_EQ(s.state, state) << shown;
            EXPECT_EQ(s.frame, state) << shown;
            EXPECT_EQ(g.sound.master_volume(), 1 - state) << shown;
            EXPECT_EQ(g.storage.values.at(sound_entry), state) << shown;
        }
        // One write for each of the two clicks, so the launch and the step before them added none.
        EXPECT_EQ(g.storage.writes, 2) << shown;
        // The click on the toggle is no start click.
        EXPECT_TRUE(g.w.exists(kind_id::play_button));
        // On the title timer0 rests at -1; a start click would have set it counting.
        EXPECT_EQ(g.w.first<camera>()->timer0, -1);
    }
}

TEST(sound_toggle, stays_through_runs_and_keeps_working_when_saving_fails) {
    game g{std::nullopt, false};
    g.storage.fail_writes = true;
    g.w.start();
    g.run(1);
    g.run(1, click_on(g.w, kind_id::play_button));
    // The play button fades and is gone in the 51st step, so after 60 the next click falls in a
    // run without it.
    g.run(60);
    ASSERT_EQ(g.w.count(kind_id::sound_option), 1);
    g.run(1, click_on(g.w, kind_id::sound_option));
    EXPECT_EQ(g.w.first<sound_option>()->state, 1);
    EXPECT_EQ(g.sound.master_volume(), 0);
    // The attempt counts as a write although it failed, and no value is left behind.
    EXPECT_EQ(g.storage.writes, 1);
    EXPECT_FALSE(g.storage.values.count(sound_entry));
    // The next launch knows nothing of it.
    g.w.start();
    EXPECT_EQ(g.w.first<sound_option>()->state, 0);
    EXPECT_EQ(g.sound.master_volume(), 1);
}

} // namespace
} // namespace gyre
