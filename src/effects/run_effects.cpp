#include "effects/run_effects.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/effect_art.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace gyre {

namespace {

// The presentation's own pictures follow themselves between steps under ids no entity has.
constexpr std::uint64_t effect_id_bit = std::uint64_t{1} << 62;

constexpr int shard_count = 12;

// How far into a moment of `steps` steps the watch stands: 0 at its first step, 1 once over.
double progress(std::uint64_t now, std::uint64_t since, int steps) {
    if (now < since) return 1;
    return std::min(1.0, static_cast<double>(now - since) / steps);
}

// Quick at first, settling at the end.
double ease_out(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

void draw_hit(const run_watch& watch, const run_look& look, frame& f) {
    if (!watch.hit) return;
    const double t = progress(watch.step, watch.hit_step, run_watch::hit_steps);
    if (t >= 1) return;
    const double fade = std::pow(1 - t, 1.5);
    // A ring that races out and thins away, its rim under it in the colour that stands out
    // from the (still flashing) background.
    const double ring = 0.25 + 1.65 * ease_out(t);
    f.items.push_back(world_item{&sprite_of(effect_sprite::ring_rim), 0, watch.hit_at, 0, ring,
                                 ring, look.rim, fade, effect_id_bit | 0});
    f.items.push_back(world_item{&sprite_of(effect_sprite::ring), 0, watch.hit_at, 0, ring, ring,
                                 look.ink, fade, effect_id_bit | 1});
    // Shards of the marker flung outward, each along its own heading and at its own pace.
    for (int i = 0; i < shard_count; ++i) {
        const double heading = 360.0 * i / shard_count + 11 * (i % 3);
        const double reach = (150 + 40 * (i % 4)) * ease_out(t);
        const vec2 at{watch.hit_at.x + reach * std::cos(rad(heading)),
                      watch.hit_at.y - reach * std::sin(rad(heading))};
        const double size = (1.3 - 0.2 * (i % 2)) * (1 - 0.5 * t);
        f.items.push_back(world_item{&sprite_of(effect_sprite::shard), 0, at, heading, size, size,
                                     look.rim, fade, effect_id_bit | (2 + i)});
    }
}

void draw_hit_mark(const run_watch& watch, const run_look& look, frame& f) {
    if (!watch.hit || watch.hit_by.empty() || watch.clock_running) return;
    const double t = progress(watch.step, watch.hit_step, run_watch::hit_mark_steps);
    if (t >= 1) return;
    // The brackets close in at first, then breathe; all of it fades over its last half second.
    const double since = static_cast<double>(watch.step - watch.hit_step);
    const double close = 1 + 1.2 * std::pow(1 - std::min(1.0, since / 12), 2);
    const double size = 0.6 * close * (1 + 0.06 * std::sin(since * 0.3));
    const double alpha = std::min(1.0, run_watch::hit_mark_steps * (1 - t) / 30);
    std::uint64_t id = effect_id_bit | 32;
    for (const world_item& was : watch.hit_by) {
        // In its own colour, apart from the marker's, over the marker it struck.
        world_item ghost = was;
        ghost.alpha = alpha;
        if (const sprite_info* rim = rim_of(was.sprite)) {
            world_item edge = ghost;
            edge.sprite = rim;
            edge.tint = look.rim;
            edge.id = id++;
            f.items.push_back(edge);
        }
        ghost.id = id++;
        f.items.push_back(ghost);
        f.items.push_back(world_item{&sprite_of(effect_sprite::target_rim), 0, was.pos, 0, size,
                                     size, look.rim, alpha, id++});
        f.items.push_back(world_item{&sprite_of(effect_sprite::target), 0, was.pos, 0, size, size,
                                     look.ink, alpha, id++});
    }
}

double notice_alpha(const run_watch& watch) {
    // A run that ends puts its notice away with it.
    if (watch.notice_phase == 0 || (watch.hit && watch.hit_step >= watch.notice_step)) return 0;
    const double t = progress(watch.step, watch.notice_step, run_watch::notice_steps);
    if (t >= 1) return 0;
    // Held for a quarter of its time, then fading out.
    return t < 0.25 ? 1 : 1 - (t - 0.25) / 0.75;
}

double summary_alpha(const run_watch& watch, double button_alpha) {
    if (!watch.hit) return 0;
    // It comes in as the hit's flash clears, and leaves with the button.
    const double arrive =
        std::clamp((static_cast<double>(watch.step - watch.hit_step) - 6) / 14, 0.0, 1.0);
    return arrive * button_alpha;
}

} // namespace gyre
