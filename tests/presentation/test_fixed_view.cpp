// The fixed view: the sphere still and centred, the orbit in sight, what the player clicks
// upright where the world has it, the title and the hint in the margin beside the orbit, the
// marker as large as on the turning view.
#include "core/field.h"
#include "director/play_button.h"
#include "playfield/player.h"
#include "presentation/effect_art.h"
#include "presentation/fixed_view.h"
#include "presentation/screen_layout.h"
#include "presentation/sprites.h"
#include "presentation/view.h"
#include "support/fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;

// The overlay sprites of a picture that show this artwork.
std::vector<const overlay_sprite*> sprites_of(const frame& f, const sprite_info* s) {
    std::vector<const overlay_sprite*> out;
    for (const overlay_item& it : f.overlay)
        if (const auto* o = std::get_if<overlay_sprite>(&it); o && o->sprite == s) out.push_back(o);
    return out;
}

// A piece of the overlay's box.
overlay_box box_of(const overlay_sprite& o) {
    const double w = o.sprite->width * o.scale, h = o.sprite->height * o.scale;
    return {o.centre.x - w / 2, o.centre.y - h / 2, w, h};
}

bool inside(const overlay_box& in, const overlay_box& b) {
    return b.x >= in.x && b.y >= in.y && b.right() <= in.right() && b.bottom() <= in.bottom();
}

TEST(fixed_view, centres_the_sphere_unturned_and_keeps_what_is_clicked_upright_in_its_place) {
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
        // Everything but the title and the hint keeps its place in the field; what stood
        // upright on the display still does; the marker keeps its size on the screen.
        std::size_t k = 0, upright = 0;
        for (const world_item& was : turning.items) {
            if (was.sprite == &title_art || was.sprite == art_of(kind_id::hint)) continue;
            ASSERT_LT(k, fixed.items.size());
            const world_item& now = fixed.items[k++];
            EXPECT_EQ(now.sprite, was.sprite);
            EXPECT_EQ(now.pos.x, was.pos.x);
            EXPECT_EQ(now.pos.y, was.pos.y);
            if (drawn_upright(was.sprite)) {
                ++upright;
                EXPECT_NEAR(std::remainder(now.angle + fixed.view.angle, 360),
                            std::remainder(was.angle + turning.view.angle, 360), 1e-9);
            } else {
                EXPECT_EQ(now.angle, was.angle);
            }
            const bool marker = was.sprite == art_of(kind_id::player) ||
                                was.sprite == rim_of(art_of(kind_id::player));
            EXPECT_DOUBLE_EQ(now.scale_x, was.scale_x * (marker ? fixed_view_zoom : 1));
        }
        EXPECT_EQ(k, fixed.items.size());
        EXPECT_EQ(upright, 2u) << "the button and the sound toggle";
        // The title and the hint stand in the right margin, one above the other, in the
        // colour and opacity the world gave them.
        const auto title = sprites_of(fixed, &title_art);
        const auto hint = sprites_of(fixed, art_of(kind_id::hint));
        ASSERT_EQ(title.size(), 1u);
        ASSERT_EQ(hint.size(), 1u);
        EXPECT_TRUE(inside(fixed_right_margin, box_of(*title[0])));
        EXPECT_TRUE(inside(fixed_right_margin, box_of(*hint[0])));
        EXPECT_FALSE(box_of(*title[0]).overlaps(box_of(*hint[0])));
        for (const world_item& was : turning.items) {
            if (was.sprite != &title_art) continue;
            EXPECT_EQ(title[0]->tint, was.tint);
            EXPECT_EQ(title[0]->alpha, was.alpha);
        }
        // The start key's cap beside the hint finds it there.
        const auto found = find_hint(fixed);
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->origin.x, fixed_hint_origin.x, 1e-9);
        EXPECT_NEAR(found->origin.y, fixed_hint_origin.y, 1e-9);
        EXPECT_DOUBLE_EQ(found->scale, fixed_hint_scale);
        for (const text_item& t : fixed.texts) EXPECT_NEAR(std::remainder(t.angle, 360), 0, 1e-9);
    }
}

TEST(fixed_view, its_margins_keep_clear_of_the_orbit_and_the_marker_on_it) {
    // The orbit in overlay units, with the marker drawn at its full size on it.
    const double units = view_width / (view_width * fixed_view_zoom);
    const double reach = orbit_radius * units + art_of(kind_id::player)->reach;
    const vec2 centre{view_width / 2, view_height / 2};
    for (const overlay_box& m : {fixed_left_margin, fixed_right_margin}) {
        const double nearest_x = std::clamp(centre.x, m.x, m.right());
        const double nearest_y = std::clamp(centre.y, m.y, m.bottom());
        EXPECT_GT(std::hypot(nearest_x - centre.x, nearest_y - centre.y), reach);
        EXPECT_TRUE(inside({0, 0, view_width, view_height}, m));
    }
    EXPECT_FALSE(fixed_left_margin.overlaps(fixed_right_margin));
}

} // namespace
} // namespace gyre
