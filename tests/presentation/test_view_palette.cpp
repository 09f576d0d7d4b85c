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
    const fit_rect f = screen_fit(view_width, view_height, 2000, 1080);
    const vec2 px{f.x + m.x * f.width / view_width, f.y + m.y * f.height / view_height};
    const vec2 back = display_to_field(v, f, px);
    EXPECT_NEAR(back.x, marker.x, 1e-6);
    EXPECT_NEAR(back.y, marker.y, 1e-6);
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
