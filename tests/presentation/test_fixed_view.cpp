// The fixed view: the sphere still and centred, the orbit in sight, the upright artwork upright.
#include "core/field.h"
#include "playfield/player.h"
#include "presentation/fixed_view.h"
#include "presentation/sprites.h"
#include "presentation/view.h"
#include "support/fixture.h"
#include "title/play_button.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;

TEST(fixed_view, centres_the_sphere_unturned_and_keeps_the_title_upright_wherever_the_marker) {
    for (double at : {90.0, 0.0, 200.0, -450.0, 1000.0}) {
        SCOPED_TRACE(at);
        game g;
        g.w.first<player>()->angle_offset = at;
        g.run(2);
        const frame& turning = g.w.picture();
        frame fixed = turning;
        fix_view(fixed);
        EXPECT_EQ(fixed.view.centre.x, sphere_position.x);
        EXPECT_EQ(fixed.view.centre.y, sphere_position.y);
        EXPECT_EQ(fixed.view.angle, 0);
        // The whole orbit with the marker on it is in sight.
        EXPECT_GE(fixed.view.height / 2, orbit_radius + 100);
        EXPECT_DOUBLE_EQ(fixed.view.width / fixed.view.height, view_width / view_height);
        const vec2 sphere = field_to_view(fixed.view, sphere_position);
        EXPECT_NEAR(sphere.x, fixed.view.width / 2, 1e-9);
        EXPECT_NEAR(sphere.y, fixed.view.height / 2, 1e-9);
        // What stood upright on the display still does; the rest keeps its turn on the field,
        // and everything keeps its place.
        ASSERT_EQ(fixed.items.size(), turning.items.size());
        int upright = 0;
        for (std::size_t i = 0; i < turning.items.size(); ++i) {
            const world_item& was = turning.items[i];
            const world_item& now = fixed.items[i];
            EXPECT_EQ(now.pos.x, was.pos.x);
            EXPECT_EQ(now.pos.y, was.pos.y);
            if (drawn_upright(was.sprite)) {
                ++upright;
                EXPECT_NEAR(std::remainder(now.angle + fixed.view.angle, 360),
                            std::remainder(was.angle + turning.view.angle, 360), 1e-9);
            } else {
                EXPECT_EQ(now.angle, was.angle);
            }
        }
        EXPECT_EQ(upright, 4) << "the button, the title, the hint and the sound toggle";
        for (const text_item& t : fixed.texts) EXPECT_NEAR(std::remainder(t.angle, 360), 0, 1e-9);
    }
}

} // namespace
} // namespace gyre
