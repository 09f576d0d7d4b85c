#include "core/boxes.h"
#include "core/numbers.h"
#include "presentation/field.h"
#include "presentation/sprites.h"
#include "projectiles/projectile_basic.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

// The rule itself: the gap between the entity's box and the sphere's box is above 1500.
bool by_the_boxes(const entity& e) {
    const box sphere = sprite_box(sprite_of(sprite_id::sphere), sphere_position, 0, 1, 1);
    return gt(box_gap(e.bounds(), sphere), outer_removal_limit);
}

// The quick bounds must never decide otherwise than the boxes do: across the edge
// of the limit, at every heading and polar angle, for each hazard's artwork and at
// the scales the game draws them at, and for an entity without artwork.
TEST(outer_limit, agrees_with_the_gap_of_the_boxes_everywhere_near_the_edge) {
    const sprite_id artwork[] = {sprite_id::projectile_basic, sprite_id::projectile_rotator,
                                 sprite_id::projectile_reverse, sprite_id::projectile_generator_1};
    const double scales[] = {1, 0.08, -1.5};
    int removed = 0, kept = 0;
    for (int with_art = 0; with_art <= static_cast<int>(std::size(artwork)); ++with_art) {
        for (double scale : scales) {
            projectile_basic e;
            e.sprite = with_art < static_cast<int>(std::size(artwork))
                           ? &sprite_of(artwork[with_art])
                           : nullptr;
            e.scale_x = scale;
            e.scale_y = scale;
            for (double polar_angle = 0; polar_angle < 360; polar_angle += 15) {
                for (double heading = 0; heading < 360; heading += 45) {
                    e.display_angle = heading;
                    // Walk outward in fine steps through the band where the answer turns.
                    for (double d = 1850; d < 2250; d += 0.73) {
                        e.place(polar(sphere_position, d, polar_angle));
                        const bool expected = by_the_boxes(e);
                        ASSERT_EQ(beyond_outer_limit(e), expected)
                            << "art " << with_art << " scale " << scale << " polar angle "
                            << polar_angle << " heading " << heading << " distance " << d;
                        ++(expected ? removed : kept);
                    }
                }
            }
        }
    }
    // The walk did cross the edge in both directions.
    EXPECT_GT(removed, 0);
    EXPECT_GT(kept, 0);
}

// Exactly on the limit, and within the tolerance beyond it, is still on the field.
TEST(outer_limit, a_gap_of_exactly_1500_stays) {
    const box sphere = sprite_box(sprite_of(sprite_id::sphere), sphere_position, 0, 1, 1);
    projectile_basic e; // no artwork: its box is its origin
    const struct {
        double beyond;
        bool gone;
    } cases[] = {{0, false}, {tolerance / 2, false}, {-1e-3, false}, {1e-3, true}};
    for (const auto& c : cases) {
        e.place({sphere.right + outer_removal_limit + c.beyond, sphere_position.y});
        EXPECT_EQ(beyond_outer_limit(e), c.gone) << c.beyond;
        e.place({sphere_position.x, sphere.top - outer_removal_limit - c.beyond});
        EXPECT_EQ(beyond_outer_limit(e), c.gone) << c.beyond;
    }
}

} // namespace
} // namespace gyre
