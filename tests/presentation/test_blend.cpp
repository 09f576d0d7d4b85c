// Pictures between two steps.
#include "core/kinds.h"
#include "presentation/blend.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

// The one scale serves both axes. An id of 0 stands for a picture that cannot be followed from
// frame to frame.
world_item item(std::uint64_t id, kind_id k, vec2 at, double angle, double scale = 1,
                double alpha = 1) {
    return world_item{art_of(k), 0, at, angle, scale, scale, white, alpha, id};
}

TEST(blend, what_both_steps_show_glides_and_the_rest_stands) {
    frame before, after;
    before.items = {item(4, kind_id::projectile_basic, {100, 100}, 350, 1, 1),
                    item(8, kind_id::hexagon_particle, {0, 0}, 0),
                    item(12, kind_id::player, {10, 10}, 90),
                    item(0, kind_id::evilsphere, {2000, 2000}, 0)};
    // Only the first item may glide: it keeps its id and artwork and moves a modest distance. Each
    // of the others breaks one of these conditions or has no partner in the older frame.
    after.items = {item(4, kind_id::projectile_basic, {140, 60}, 10, 0.5, 0.5), // moved
                   item(8, kind_id::hexagon_particle, {1900, 0}, 30),  // put back on its circle
                   item(12, kind_id::projectile_basic, {20, 10}, 0),   // same id, other artwork
                   item(0, kind_id::evilsphere, {2000, 2100}, 0),      // follows nothing
                   item(16, kind_id::projectile_rotator, {5, 5}, 45)}; // new
    frame out;
    blend_frames(before, after, 0.25, out);
    // The newer frame decides what is shown, so its new item is included and nothing is carried
    // over from the older one.
    ASSERT_EQ(out.items.size(), after.items.size());
    // A quarter of the way: x is 100 + 0.25 × 40 = 110, y is 100 - 0.25 × 40 = 90, the angle is
    // 350 + 0.25 × 20 = 355, and scale and alpha fall from 1 to 0.875.
    EXPECT_DOUBLE_EQ(out.items[0].pos.x, 110);
    EXPECT_DOUBLE_EQ(out.items[0].pos.y, 90);
    EXPECT_DOUBLE_EQ(out.items[0].angle, 355) << "the short way from 350 to 10";
    EXPECT_DOUBLE_EQ(out.items[0].scale_x, 0.875);
    EXPECT_DOUBLE_EQ(out.items[0].alpha, 0.875);
    // Angles stand along with positions: the hexagon shows 30 at once, not a quarter of the turn,
    // 7.5.
    for (std::size_t i = 1; i < after.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.items[i].pos.x, after.items[i].pos.x);
        EXPECT_EQ(out.items[i].pos.y, after.items[i].pos.y);
        EXPECT_EQ(out.items[i].angle, after.items[i].angle);
    }
}

TEST(blend, the_view_and_texts_glide_and_the_ends_are_the_steps_themselves) {
    frame before, after;
    before.view = {{1000, 1000}, 350, 2560, 1440};
    // Unlike an item's angle, the view's is blended as a plain number: halfway from 350 to 370 is
    // 360, not 0.
    after.view = {{1020, 1000}, 370, 2560, 1440};
    before.texts = {text_item{font_id::counter, "3", {0, 0}, 80, white, 1}};
    // The counter's text changes from 3 to 4 and its anchor still glides, whereas an overlay text
    // with new words stands still.
    after.texts = {text_item{font_id::counter, "4", {10, 20}, 100, white, 1}};
    before.items = {item(4, kind_id::projectile_basic, {0, 0}, 0)};
    after.items = {item(4, kind_id::projectile_basic, {8, 0}, 0)};
    struct at {
        double t, view_x, view_angle, text_x, item_x;
    };
    // Out of range the fraction is held to the nearer step.
    for (const at& c : {at{0, 1000, 350, 0, 0}, at{0.5, 1010, 360, 5, 4}, at{1, 1020, 370, 10, 8},
                        at{-0.5, 1000, 350, 0, 0}, at{2, 1020, 370, 10, 8}}) {
        SCOPED_TRACE(c.t);
        frame out;
        blend_frames(before, after, c.t, out);
        EXPECT_DOUBLE_EQ(out.view.centre.x, c.view_x);
        EXPECT_DOUBLE_EQ(out.view.angle, c.view_angle) << "never reduced";
        EXPECT_DOUBLE_EQ(out.texts[0].anchor.x, c.text_x);
        // The wording comes from the newer frame even at fraction 0, where the anchor is still
        // that of the older one.
        EXPECT_EQ(out.texts[0].text, "4");
        EXPECT_DOUBLE_EQ(out.items[0].pos.x, c.item_x);
    }
}

TEST(blend, overlay_pictures_glide_only_into_the_same_picture_at_the_same_place) {
    const sprite_info* ring = art_of(kind_id::projectile_marker);
    // Overlay pictures are paired by their place in the list, so the order of these add calls
    // decides which is compared with which.
    frame before, after;
    before.add(overlay_rect{0, 10, 100, 50, black, 1, 0});
    before.add(overlay_text{.text = "PHASE 2", .pos = {0, 0}, .alpha = 0});
    before.add(overlay_text{.text = "3", .pos = {0, 0}});
    before.add(overlay_sprite{ring, 0, {0, 0}, 1, white, 1});
    before.add(overlay_rect{0, 0, 10, 10, black, 1, 0});
    after.add(overlay_rect{100, 30, 200, 50, black, 0.5, 0});
    after.add(overlay_text{.text = "PHASE 2", .pos = {40, 20}, .alpha = 1});
    after.add(overlay_text{.text = "4", .pos = {40, 20}}); // says something else now
    after.add(overlay_sprite{ring, 0, {10, 0}, 3, white, 1});
    after.add(overlay_text{.text = "in place of a rectangle", .pos = {40, 20}});
    frame out;
    blend_frames(before, after, 0.5, out);
    ASSERT_EQ(out.overlay.size(), 5u);
    // Halfway between the pair: x from 0 to 100 gives 50, width from 100 to 200 gives 150, and
    // alpha from 1 to 0.5 gives 0.75.
    const auto& r = std::get<overlay_rect>(out.overlay[0]);
    EXPECT_DOUBLE_EQ(r.x, 50);
    EXPECT_DOUBLE_EQ(r.y, 20);
    EXPECT_DOUBLE_EQ(r.width, 150);
    EXPECT_DOUBLE_EQ(r.alpha, 0.75);
    const auto& fading = std::get<overlay_text>(out.overlay[1]);
    EXPECT_DOUBLE_EQ(fading.alpha, 0.5);
    EXPECT_DOUBLE_EQ(fading.pos.x, 20);
    // Stands at the newer 40; a glide would have given 20, as it did for the unchanged words
    // before it.
    EXPECT_DOUBLE_EQ(std::get<overlay_text>(out.overlay[2]).pos.x, 40);
    const auto& s = std::get<overlay_sprite>(out.overlay[3]);
    EXPECT_DOUBLE_EQ(s.centre.x, 5);
    EXPECT_DOUBLE_EQ(s.scale, 2);
    EXPECT_DOUBLE_EQ(std::get<overlay_text>(out.overlay[4]).pos.x, 40);

    // One picture more or less: each stands where its own step puts it.
    after.add(overlay_rect{});
    // The frame out still holds the last blend, which has to be replaced. With six pictures
    // against five, even the first rectangle, which glided to 50 before, now stands at 100.
    blend_frames(before, after, 0.5, out);
    EXPECT_DOUBLE_EQ(std::get<overlay_rect>(out.overlay[0]).x, 100);
}

TEST(blend, a_window_glides_from_the_step_before_once_there_is_one) {
    // Takes the current picture through before_step ahead of each step; shown then blends from
    // that picture toward the newest one.
    frame_glide glide;
    frame first;
    first.view = {{100, 200}, 30, 2560, 1440};
    first.items = {item(4, kind_id::projectile_basic, {10, 10}, 0)};
    // Before the first step the world shows nothing: its first picture stands as it is, not
    // halfway from a view at the field's corner.
    glide.before_step(frame{});
    // Addresses are compared, so shown must hand back the caller's own frame here, not an equal
    // copy.
    EXPECT_EQ(&glide.shown(first, 0.5), &first);

    glide.before_step(first);
    // Copying keeps the item's id and artwork, without which it would not be matched and would
    // stand still.
    frame second = first;
    second.view.centre = {300, 200};
    second.items[0].pos = {30, 10};
    const frame& half = glide.shown(second, 0.5);
    EXPECT_DOUBLE_EQ(half.view.centre.x, 200);
    EXPECT_DOUBLE_EQ(half.items[0].pos.x, 20);
    EXPECT_EQ(&glide.shown(second, 1), &second) << "a whole step shows the newest as it is";
}

} // namespace
} // namespace gyre
