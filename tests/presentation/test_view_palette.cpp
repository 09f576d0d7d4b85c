#include "core/field.h"
#include "presentation/palette.h"
#include "presentation/view.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

TEST(screen_fit, largest_centred_rectangle_of_the_view_shape) {
    struct row {
        double dw, dh, x, y, w, h;
    };
    const row rows[] = {
        {1920, 1080, 0, 0, 1920, 1080},   // exactly the shape: no bands
        {2560, 1080, 320, 0, 1920, 1080}, // wider: bands left and right
        {1440, 1080, 0, 135, 1440, 810},  // taller: bands above and below
        {1280, 720, 0, 0, 1280, 720},
    };
    for (const auto& r : rows) {
        const fit_rect f = screen_fit(view_width, view_height, r.dw, r.dh);
        EXPECT_DOUBLE_EQ(f.x, r.x);
        EXPECT_DOUBLE_EQ(f.y, r.y);
        EXPECT_DOUBLE_EQ(f.width, r.w);
        EXPECT_DOUBLE_EQ(f.height, r.h);
    }
}

TEST(view, maps_field_to_display_and_back) {
    // The marker at polar angle 0: the field turns 90 degrees clockwise, and the
    // sphere stands straight above the camera point.
    const vec2 marker = polar(sphere_position, 1250, 0);
    const vec2 cam{0.2 * sphere_position.x + 0.8 * marker.x,
                   0.2 * sphere_position.y + 0.8 * marker.y};
    const view_spec v{cam, -90, view_width, view_height};
    const vec2 s = field_to_view(v, sphere_position);
    EXPECT_NEAR(s.x, view_width / 2, 1e-9);
    EXPECT_NEAR(s.y, view_height / 2 - 1000, 1e-9);
    const vec2 m = field_to_view(v, marker);
    EXPECT_NEAR(m.y, view_height / 2 + 250, 1e-9);
    // Banded left and right, then above and below: each way round the fit.
    for (const fit_rect f : {screen_fit(view_width, view_height, 2000, 1080),
                             screen_fit(view_width, view_height, 1280, 1024)}) {
        const vec2 px = field_to_display(v, f, marker);
        EXPECT_NEAR(px.x, f.x + m.x * f.width / view_width, 1e-9);
        EXPECT_NEAR(px.y, f.y + m.y * f.height / view_height, 1e-9);
        const vec2 back = display_to_field(v, f, px);
        EXPECT_NEAR(back.x, marker.x, 1e-6);
        EXPECT_NEAR(back.y, marker.y, 1e-6);
    }
}

TEST(palette, flashes_fade_back_in_their_counts) {
    struct row {
        double amount;
        int increases;
    };
    const row rows[] = {
        {death_flash, 20}, {particle_flash, 12}, {soft_particle_flash, 6}, {hazard_flash, 4}};
    for (const auto& r : rows) {
        double fill = r.amount;
        int n = 0;
        while (fill < 1) {
            fade(fill);
            ++n;
        }
        EXPECT_EQ(n, r.increases) << r.amount;
    }
    const palette_table t = make_palette_table();
    EXPECT_EQ(flash_tint(t[2][4], 1), (colour{0, 170, 160}));
    EXPECT_EQ(flash_tint(t[2][4], 0), white);
}

} // namespace
} // namespace gyre

namespace gyre {
namespace {

// A 40 x 20 sprite with its origin this far in from the left, at mid height.
sprite_info sprite_40_by_20(double origin_x) {
    return sprite_info{.name = "test",
                       .width = 40,
                       .height = 20,
                       .origin_x = origin_x,
                       .origin_y = 10,
                       .subimages = 1,
                       .contact = {},
                       .raster_scale = 1};
}

TEST(view, artwork_corners_turn_with_the_artwork_and_the_view) {
    const sprite_info sprite = sprite_40_by_20(10);
    world_item it;
    it.sprite = &sprite;
    it.pos = {1000, 500};
    struct row {
        double view_angle, item_angle, scale;
        vec2 top_left, bottom_right; // in view pixels
    };
    const view_spec base{{1000, 500}, 0, 200, 100};
    const row rows[] = {
        {0, 0, 1, {90, 40}, {130, 60}},
        {0, 0, 2, {80, 30}, {160, 70}},
        // A heading of 90 (counter-clockwise, y down): the sprite's right now points up.
        {0, 90, 1, {90, 60}, {110, 20}},
        // The view turned 90: the field turns counter-clockwise on the display the same way.
        {90, 0, 1, {90, 60}, {110, 20}},
        // Both: half a turn.
        {90, 90, 1, {110, 60}, {70, 40}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.view_angle + r.item_angle);
        view_spec v = base;
        v.angle = r.view_angle;
        it.angle = r.item_angle;
        it.scale_x = it.scale_y = r.scale;
        const auto q = item_corners(view_turn(v), it);
        EXPECT_NEAR(q[0].x, r.top_left.x, 1e-9);
        EXPECT_NEAR(q[0].y, r.top_left.y, 1e-9);
        EXPECT_NEAR(q[2].x, r.bottom_right.x, 1e-9);
        EXPECT_NEAR(q[2].y, r.bottom_right.y, 1e-9);
    }
}

TEST(view, only_artwork_wholly_beyond_an_edge_is_outside) {
    const sprite_info sprite = sprite_40_by_20(20);
    const view_spec v{{1000, 500}, 30, 200, 100};
    const view_turn turn(v);
    struct row {
        vec2 at; // where the item shows, in view pixels
        bool outside;
    };
    const row rows[] = {
        {{100, 50}, false}, {{-5, 50}, false},  {{205, 50}, false}, {{100, 105}, false},
        {{-40, 50}, true},  {{240, 50}, true},  {{100, -30}, true}, {{100, 130}, true},
        {{-15, -5}, false}, {{-30, -30}, true}, {{230, 130}, true},
    };
    for (const row& r : rows) {
        world_item it;
        it.sprite = &sprite;
        it.pos = view_to_field(v, r.at);
        it.angle = -v.angle; // upright on the display
        EXPECT_EQ(outside_view(v, item_corners(turn, it)), r.outside) << r.at.x << "," << r.at.y;
    }
}

} // namespace
} // namespace gyre
