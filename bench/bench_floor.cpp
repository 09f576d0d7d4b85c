// What a step's own arithmetic costs on this machine with nothing else around it: the
// sums of petals and straight projectiles over dense arrays, a square contact test each,
// and their pictures written into a frame. No entities, lists or handlers. The world's
// benchmarks of the same fields, less these, are what the entities themselves add.
#include "core/angles.h"
#include "core/field.h"
#include "core/frame.h"
#include "field_layouts.h"
#include "presentation/sprites.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_basic.h"
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <vector>

namespace gyre {
namespace {

using bench::report_per_entity;
using bench::spread;

// A colour the palette might give projectiles.
constexpr colour projectile_colour{236, 112, 99};
// Where the marker stands for the contact test, and how near counts as near.
constexpr vec2 marker_at{sphere_position.x, sphere_position.y + orbit_radius};
constexpr double near = 30;

// Whether p lies outside the removal limit.
bool beyond_limit(vec2 p) {
    const double dx = p.x - sphere_position.x, dy = p.y - sphere_position.y;
    return dx * dx + dy * dy > outer_removal_limit * outer_removal_limit;
}

// The square round p touches the marker's.
bool near_marker(vec2 p) {
    return std::fabs(p.x - marker_at.x) < near && std::fabs(p.y - marker_at.y) < near;
}

// What a field of either kind keeps per projectile besides its motion.
struct dense_common {
    std::vector<vec2> pos;
    std::vector<double> display_angle;
    std::vector<double> fill;
    std::vector<colour> tint;
    std::vector<world_item> items;
    int beyond = 0, touching = 0;

    explicit dense_common(std::size_t n) : pos(n), display_angle(n), fill(n, 1), tint(n) {
        items.reserve(n);
    }
    // Tints one, as a projectile is tinted when it was never flashed.
    void tint_one(std::size_t k) {
        if (fill[k] == 1) tint[k] = projectile_colour;
    }
    // The contact test and the pictures, as the world's last two phases do them.
    void contacts_and_pictures(const sprite_info& art) {
        for (const vec2& p : pos) touching += near_marker(p);
        items.clear();
        for (std::size_t k = 0; k < pos.size(); ++k)
            items.push_back({&art, 0, pos[k], display_angle[k], 1, 1, tint[k], 1, k + 1});
        benchmark::DoNotOptimize(items.data());
        benchmark::DoNotOptimize(beyond);
        benchmark::DoNotOptimize(touching);
        benchmark::ClobberMemory();
    }
};

// N petals over dense arrays, one step an iteration: the oscillators, tint, the limit
// test, the trigonometry and the wraps four lanes at a time, placement.
void petal_arithmetic_alone(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<polar_fields> polar(n);
    for (std::size_t k = 0; k < n; ++k)
        polar[k] = bench::petal(spread(static_cast<int>(k), static_cast<int>(n), 300, 1100));
    dense_common field(n);
    const sprite_info& art = sprite_of(sprite_id::projectile_rotator);
    constexpr std::size_t lanes = std::tuple_size_v<angle_quad>;
    for (auto _ : state) {
        for (std::size_t first = 0; first < n; first += lanes) {
            // The last four may be fewer: the lanes left over hold angles of 0.
            const std::size_t used = std::min(lanes, n - first);
            angle_quad angle{}, heading{}, s, c;
            for (std::size_t l = 0; l < used; ++l) {
                const std::size_t k = first + l;
                polar[k].advance();
                field.tint_one(k);
                field.beyond += beyond_limit(field.pos[k]);
                angle[l] = polar[k].angle_offset;
                // The heading back to the sphere: these petals never reach its centre.
                heading[l] = 180.0 - polar[k].angle_offset;
            }
            sin_cos_deg(angle, s, c);
            heading = wrap360(heading);
            for (std::size_t l = 0; l < used; ++l) {
                const std::size_t k = first + l;
                const double r = polar[k].central_distance;
                field.pos[k] = {sphere_position.x + r * c[l], sphere_position.y + r * s[l]};
                field.display_angle[k] = heading[l];
            }
        }
        field.contacts_and_pictures(art);
    }
    report_per_entity(state, static_cast<double>(state.iterations()) * static_cast<double>(n));
}
BENCHMARK(petal_arithmetic_alone)->Arg(3000)->Unit(benchmark::kMicrosecond);

// N straight projectiles over dense arrays, one step an iteration: tint, the step, the
// limit test.
void straight_arithmetic_alone(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    dense_common field(n);
    std::vector<vec2> step(n);
    for (std::size_t k = 0; k < n; ++k) {
        const bench::spot s = spread(static_cast<int>(k), static_cast<int>(n), 200, 1300);
        field.pos[k] = polar(sphere_position, s.distance, s.angle);
        field.display_angle[k] = wrap360(-s.angle);
        step[k] = motion_step(field.display_angle[k], bench::drift);
    }
    const sprite_info& art = sprite_of(sprite_id::projectile_basic);
    for (auto _ : state) {
        for (std::size_t k = 0; k < n; ++k) {
            field.tint_one(k);
            field.pos[k].x += step[k].x;
            field.pos[k].y += step[k].y;
            field.beyond += beyond_limit(field.pos[k]);
        }
        field.contacts_and_pictures(art);
    }
    report_per_entity(state, static_cast<double>(state.iterations()) * static_cast<double>(n));
}
BENCHMARK(straight_arithmetic_alone)->Arg(3000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gyre
