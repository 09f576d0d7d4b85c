#include "core/field.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;

// A launched field whose play button is gone, so the marker can be steered.
struct steering : ::testing::Test {
    game g;
    player& p() { return *g.w.first<player>(); }
    void SetUp() override {
        g.w.remove_all(kind_id::play_button);
        g.run(1);
    }
    input_frame pointer_at_polar(double a, bool button = true) {
        input_frame in;
        in.button = button;
        in.pointer = polar(sphere_position, 800, a);
        return in;
    }
};

TEST(marker, starts_below_the_sphere_facing_it) {
    game g;
    g.run(1);
    const player& p = *g.w.first<player>();
    EXPECT_DOUBLE_EQ(p.angle_offset, 90);
    EXPECT_NEAR(p.x, sphere_position.x, 1e-9);
    EXPECT_NEAR(p.y, sphere_position.y + 1250, 1e-9);
    EXPECT_NEAR(p.display_angle, 90, 1e-9);
}

TEST_F(steering, arrow_keys_turn_one_degree_a_step) {
    struct row {
        std::initializer_list<key> keys;
        double after_three;
    };
    const row rows[] = {
        {{key::left}, 93}, {{key::right}, 87}, {{key::left, key::right}, 90}, {{}, 90}};
    for (const auto& r : rows) {
        p().angle_offset = 90;
        g.run(3, game::holding(r.keys));
        EXPECT_DOUBLE_EQ(p().angle_offset, r.after_three);
    }
}

TEST_F(steering, the_drag_closes_a_tenth_of_the_gap_the_short_way) {
    struct row {
        double marker, pointer, gain;
    };
    // 350 to 10 is 20 degrees forward across the seam; the centre pulls toward 0.
    const row rows[] = {{90, 110, 2}, {90, 70, -2}, {350, 10, 2}, {10, 350, -2}, {725, 735, 1}};
    for (const auto& r : rows) {
        p().angle_offset = r.marker;
        g.run(1);                              // place the marker at its new angle
        g.run(1, pointer_at_polar(r.pointer)); // the drag entity is made
        const double before = p().angle_offset;
        g.run(1, pointer_at_polar(r.pointer));
        EXPECT_NEAR(p().angle_offset - before, r.gain, 1e-9) << r.marker << " -> " << r.pointer;
        g.run(2, pointer_at_polar(r.pointer, false)); // let go: the drag entity ends
        EXPECT_FALSE(g.w.exists(kind_id::mouse));
    }
}

TEST_F(steering, pointer_on_the_sphere_pulls_toward_polar_angle_zero) {
    p().angle_offset = 30;
    g.run(1);
    input_frame in;
    in.button = true;
    in.pointer = sphere_position;
    g.run(2, in);
    EXPECT_NEAR(p().angle_offset, 27, 1e-9);
}

TEST_F(steering, drag_and_arrow_add_up_and_the_release_step_still_turns) {
    p().angle_offset = 90;
    g.run(1);
    input_frame in = pointer_at_polar(110);
    g.run(1, in); // the drag entity appears; it turns from the next step
    EXPECT_DOUBLE_EQ(p().angle_offset, 90);
    in.held = input_frame::bit(key::left);
    g.run(1, in);
    EXPECT_NEAR(p().angle_offset, 93, 1e-9); // the tenth of 20, then +1
    in = pointer_at_polar(p().angle_offset + 10, false);
    g.run(1, in); // released: turned once more, then gone
    EXPECT_NEAR(p().angle_offset, 94, 1e-9);
    EXPECT_FALSE(g.w.exists(kind_id::mouse));
    g.run(1, in);
    EXPECT_NEAR(p().angle_offset, 94, 1e-9);
}

TEST(marker, steering_is_locked_while_a_play_button_stands) {
    game g;
    g.run(1);
    input_frame in;
    in.held = input_frame::bit(key::left);
    in.button = true;
    in.pointer = polar(sphere_position, 800, 150);
    g.run(10, in);
    EXPECT_DOUBLE_EQ(g.w.first<player>()->angle_offset, 90);
    EXPECT_TRUE(g.w.exists(kind_id::mouse)); // it still follows the pointer
}

TEST(view, turns_with_the_marker_and_keeps_the_camera_point_between) {
    game g;
    g.w.remove_all(kind_id::play_button);
    for (double a : {90.0, 0.0, 725.0, -400.0}) {
        g.w.first<player>()->angle_offset = a;
        g.run(1);
        const camera& c = *g.w.first<camera>();
        EXPECT_DOUBLE_EQ(c.view_angle, a - 90); // never reduced
        const vec2 m = polar(sphere_position, 1250, a);
        EXPECT_NEAR(c.x, 0.2 * sphere_position.x + 0.8 * m.x, 1e-9);
        EXPECT_NEAR(c.y, 0.2 * sphere_position.y + 0.8 * m.y, 1e-9);
        ASSERT_EQ(g.w.picture().texts.size(), 2u);
        // Both texts stand upright on the display: their turn undoes the view's.
        for (const auto& t : g.w.picture().texts)
            EXPECT_NEAR(wrap360(t.angle + c.view_angle), 0, 1e-9);
    }
}

} // namespace
} // namespace gyre
