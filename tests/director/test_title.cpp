#include "core/field.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "presentation/sprites.h"
#include "projectiles/projectile_reverse.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;
using testing::hazard_on_marker;

// A launched game, one step in so the title entities stand in their places.
struct title : ::testing::Test {
    game g{std::nullopt, false};
    camera& cam() { return *g.w.first<camera>(); }
    evilsphere& sphere() { return *g.w.first<evilsphere>(); }
    player& marker() { return *g.w.first<player>(); }
    play_button* button() { return g.w.first<play_button>(); }

    void launch(std::optional<double> record = std::nullopt) {
        if (record) g.storage.values[std::string(settings_section) + "/" + hiscore_key] = *record;
        g.w.start();
        g.run(1);
    }
    void click_button() { g.run(1, click_on(g.w, kind_id::play_button)); }
    // The first picture item drawn with this artwork, or null.
    const world_item* drawn(const sprite_info* s) {
        for (const world_item& i : g.w.picture().items)
            if (i.sprite == s) return &i;
        return nullptr;
    }
};

vec2 along(double share, vec2 m) {
    return {share * sphere_position.x + (1 - share) * m.x,
            share * sphere_position.y + (1 - share) * m.y};
}

TEST_F(title, entities_stand_upright_on_the_line_from_the_marker_to_the_sphere) {
    launch();
    for (double a : {90.0, 0.0, 200.0, -450.0, 1000.0}) {
        marker().angle_offset = a; // the button locks steering; the marker is moved by hand
        g.run(1);
        const vec2 m = polar(sphere_position, orbit_radius, a);
        const double upright = marker().display_angle - 90;
        struct row {
            entity* e;
            double share;
        };
        const row rows[] = {
            {button(), 0.22}, {g.w.first<hint>(), 0}, {g.w.first<sound_option>(), 0.718}};
        for (const row& r : rows) {
            ASSERT_NE(r.e, nullptr);
            const vec2 want = along(r.share, m);
            EXPECT_NEAR(r.e->x, want.x, 1e-9) << kind_name(r.e->kind) << " at " << a;
            EXPECT_NEAR(r.e->y, want.y, 1e-9) << kind_name(r.e->kind) << " at " << a;
            EXPECT_DOUBLE_EQ(r.e->display_angle, upright) << kind_name(r.e->kind) << " at " << a;
        }
        // The title artwork, drawn by the button; the backdrop follows it untinted and unturned.
        const world_item* t = drawn(&title_art);
        ASSERT_NE(t, nullptr);
        const vec2 want = along(0.45, m);
        EXPECT_NEAR(t->pos.x, want.x, 1e-9);
        EXPECT_NEAR(t->pos.y, want.y, 1e-9);
        EXPECT_DOUBLE_EQ(t->angle, upright);
        EXPECT_EQ(t->subimage, 0);
        EXPECT_EQ(t->tint, cam().slot(slot_sphere));
        const world_item* bg = drawn(art_of(kind_id::playbutton_bg));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->pos.x, button()->x);
        EXPECT_EQ(bg->pos.y, button()->y);
        EXPECT_EQ(bg->angle, 0);
        EXPECT_EQ(bg->tint, white);
    }
}

TEST_F(title, the_button_fades_out_and_goes_in_the_51st_step_with_its_backdrop) {
    launch();
    click_button(); // the first step of the fade
    struct row {
        int step;
        double alpha; // negative: gone
    };
    const row rows[] = {{1, 0.98}, {2, 0.96}, {25, 0.5}, {49, 0.02}, {50, 0}, {51, -1}, {60, -1}};
    int done = 1;
    for (const row& r : rows) {
        g.run(r.step - done);
        done = r.step;
        if (r.alpha < 0) {
            EXPECT_FALSE(g.w.exists(kind_id::play_button)) << r.step;
            EXPECT_FALSE(g.w.exists(kind_id::playbutton_bg)) << r.step;
            EXPECT_EQ(drawn(&title_art), nullptr) << r.step;
            continue;
        }
        ASSERT_NE(button(), nullptr) << r.step;
        EXPECT_NEAR(button()->alpha, r.alpha, 1e-9) << r.step;
        const world_item* t = drawn(&title_art);
        const world_item* bg = drawn(art_of(kind_id::playbutton_bg));
        ASSERT_TRUE(t && bg) << r.step;
        EXPECT_EQ(t->alpha, button()->alpha) << r.step;
        EXPECT_EQ(bg->alpha, button()->alpha) << r.step;
    }
}

TEST_F(title, a_second_click_while_fading_clears_the_field_but_keeps_the_clock_and_phase) {
    launch();
    click_button();
    g.run(19); // 20 steps into the fade
    ASSERT_EQ(cam().timer0, 41);
    // What the first attack has made so far, and a phase and time to see kept or cleared.
    fire_basic(g.w, sphere_position, 0, 4);
    g.w.create<projectile_reverse>(sphere_position.x, sphere_position.y).polar.central_distance =
        2000;
    sphere().phase = 2;
    cam().seconds = 5;
    click_button();
    EXPECT_EQ(g.w.count(kind_id::hazard_parent), 0);
    EXPECT_EQ(g.w.count(kind_id::projectile_marker), 0);
    EXPECT_EQ(cam().seconds, 0);
    EXPECT_EQ(cam().timer0, 40); // counts on, not started again
    EXPECT_EQ(sphere().phase, 2);
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(button()->state, 1);
    EXPECT_NEAR(button()->alpha, 1 - 21 * 0.02, 1e-9); // the fade is not put back
    g.run(29);
    EXPECT_TRUE(g.w.exists(kind_id::play_button));
    g.run(1); // still the 51st step after the first click
    EXPECT_FALSE(g.w.exists(kind_id::play_button));
}

TEST(title_hint, stays_only_while_the_record_is_at_most_15) {
    struct row {
        std::optional<double> record;
        bool stays;
    };
    const row rows[] = {{std::nullopt, true}, {15, true}, {15.5, false}, {16, false}, {900, false}};
    for (const row& r : rows) {
        game fresh{std::nullopt, false};
        if (r.record) fresh.storage.values["general/hiscore"] = *r.record;
        fresh.w.start();
        ASSERT_TRUE(fresh.w.exists(kind_id::hint));
        fresh.run(1);
        EXPECT_EQ(fresh.w.exists(kind_id::hint), r.stays) << r.record.value_or(-1);
    }
}

TEST_F(title, a_run_that_lifts_the_record_to_16_takes_the_hint_away_for_good) {
    launch(15);
    click_button();
    sphere().can_attack = 1 << 20; // no attacks: the marker stands still
    g.run(50);
    cam().seconds = 15; // as if the run had lasted 15 seconds
    const int to_tick = cam().timer0;
    g.run(to_tick - 1);
    EXPECT_TRUE(g.w.exists(kind_id::hint));
    g.run(1); // the tick to 16
    EXPECT_EQ(cam().seconds, 16);
    EXPECT_FALSE(g.w.exists(kind_id::hint));
    // The end of the run makes a new hint, which goes in its first step.
    hazard_on_marker(g.w);
    g.run(1);
    EXPECT_TRUE(g.w.exists(kind_id::play_button));
    EXPECT_TRUE(g.w.exists(kind_id::hint));
    g.run(1);
    EXPECT_FALSE(g.w.exists(kind_id::hint));
}

TEST_F(title, the_title_artwork_is_never_lightened_by_the_death_flash) {
    launch();
    click_button();
    sphere().can_attack = 1 << 20;
    g.run(50);
    hazard_on_marker(g.w);
    g.run(1);
    ASSERT_NE(button(), nullptr);
    g.run(1);
    const world_item* t = drawn(&title_art);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(button()->tint, white);
    EXPECT_EQ(t->tint, cam().slot(slot_sphere));
    EXPECT_EQ(t->alpha, 1);
}

} // namespace
} // namespace gyre
