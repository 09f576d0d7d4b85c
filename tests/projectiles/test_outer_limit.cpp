#include "core/boxes.h"
#include "core/field.h"
#include "core/numbers.h"
#include "playfield/hexagon.h"
#include "presentation/sphere_gap.h"
#include "projectiles/projectile_basic.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

// The rule itself: the gap between the entity's box and the sphere's box is above the limit.
bool by_the_boxes(const entity& e, double limit) {
    const box sphere = sprite_box(*art_of(kind_id::evilsphere), sphere_position, 0, 1, 1);
    return gt(box_gap(e.bounds(), sphere), limit);
}

// The quick bounds must never decide otherwise than the boxes do: across the edge of
// the projectiles' limit and of the hexagons' wrap, at every heading and polar angle,
// for each artwork they use and for the hint, whose origin lies off its artwork, at
// several scales, and for an entity without artwork.
TEST(outer_limit, agrees_with_the_gap_of_the_boxes_everywhere_near_the_edge) {
    const kind_id artwork[] = {kind_id::projectile_basic,   kind_id::projectile_rotator,
                               kind_id::projectile_reverse, kind_id::projectile_generator_1,
                               kind_id::hexagon_particle,   kind_id::hint};
    const double scales[] = {1, 0.08, -1.5};
    const struct {
        const char* rule;
        double limit;
        bool (*quick)(const entity&);
    } rules[] = {
        {"outer removal limit", outer_removal_limit, beyond_outer_limit},
        {"hexagon wrap", hexagon_wrap_distance,
         [](const entity& e) { return gap_to_sphere_above(e, hexagon_wrap_distance); }},
    };
    for (const auto& rule : rules) {
        int beyond = 0, within = 0;
        for (std::size_t art = 0; art <= std::size(artwork); ++art) {
            for (double scale : scales) {
                projectile_basic e;
                e.sprite = art < std::size(artwork) ? art_of(artwork[art]) : nullptr;
                e.scale_x = scale;
                e.scale_y = scale;
                for (double polar_angle = 0; polar_angle < 360; polar_angle += 22.5) {
                    for (double heading = 0; heading < 360; heading += 45) {
                        e.display_angle = heading;
                        // Walk outward through the band where the answer turns.
                        for (double d = rule.limit - 100; d < rule.limit + 1200; d += 2.3) {
                            e.place(polar(sphere_position, d, polar_angle));
                            const bool expected = by_the_boxes(e, rule.limit);
                            ASSERT_EQ(rule.quick(e), expected)
                                << rule.rule << ": art " << art << " scale " << scale
                                << " polar angle " << polar_angle << " heading " << heading
                                << " distance " << d;
                            ++(expected ? beyond : within);
                        }
                    }
                }
            }
        }
        // The walk did cross the edge.
        EXPECT_GT(beyond, 0) << rule.rule;
        EXPECT_GT(within, 0) << rule.rule;
    }
}

// Exactly on the limit, and within the tolerance beyond it, is still on the field.
TEST(outer_limit, a_gap_of_exactly_1500_stays) {
    const box sphere = sprite_box(*art_of(kind_id::evilsphere), sphere_position, 0, 1, 1);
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
