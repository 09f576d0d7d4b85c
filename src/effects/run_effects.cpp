#include "effects/run_effects.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/effect_art.h"
#include "presentation/view.h"
#include "title/play_button.h"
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

overlay_text summary_line(std::string text, double top, double size, const run_look& look,
                          double alpha) {
    return overlay_text{.text = std::move(text),
                        .pos = {1280, top},
                        .size = size,
                        .tint = look.ink,
                        .alpha = alpha,
                        .align = text_align::centre,
                        .valign = text_valign::top,
                        .outline = look.ink_rim,
                        .outline_width = size / 12};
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

void draw_phase_notice(const run_watch& watch, const run_look& look, std::size_t under, frame& f) {
    // A run that ends puts its notice away with it.
    if (watch.notice_phase == 0 || (watch.hit && watch.hit_step >= watch.notice_step)) return;
    const double t = progress(watch.step, watch.notice_step, run_watch::notice_steps);
    if (t >= 1) return;
    // Held for a quarter of its time, then fading out.
    const double alpha = t < 0.25 ? 1 : 1 - (t - 0.25) / 0.75;
    text_item notice;
    notice.font = font_id::announcement;
    notice.text = "PHASE " + std::to_string(watch.notice_phase);
    // Upright wherever the view has turned: the anchor is a fixed place of the display.
    notice.anchor = view_to_field(f.view, notice_place);
    notice.angle = -f.view.angle;
    notice.tint = look.ink;
    notice.alpha = alpha;
    notice.outline = look.ink_rim;
    notice.outline_width = 4;
    notice.before_item = under;
    f.texts.push_back(std::move(notice));
}

void draw_summary(world& w, const run_watch& watch, const run_look& look, frame& f) {
    const play_button* button = w.first<play_button>();
    const camera* cam = w.first<camera>();
    if (!watch.hit || !button || !cam) return;
    // It comes in as the hit's flash clears, and leaves with the button.
    const double arrive =
        std::clamp((static_cast<double>(watch.step - watch.hit_step) - 6) / 14, 0.0, 1.0);
    const double alpha = arrive * button->alpha;
    if (alpha <= 0) return;
    f.add(summary_line("TIME " + std::to_string(watch.run_seconds) + "   \u00b7   BEST " +
                           whole_number_text(cam->hiscore),
                       summary_top, 44, look, alpha));
    if (watch.new_record) f.add(summary_line("New record", summary_top + 56, 50, look, alpha));
}

void draw_invulnerability_badge(const run_look& look, frame& f) {
    f.add(overlay_rect{28, 28, 452, 80, black, 0.45, 40});
    f.add(overlay_sprite{&sprite_of(effect_sprite::shield), 0, {76, 68}, 0.85, look.ink, 1});
    f.add(overlay_text{.text = "INVULNERABLE (C)",
                       .pos = {116, 68},
                       .size = 34,
                       .tint = look.ink,
                       .align = text_align::left,
                       .valign = text_valign::middle,
                       .outline = look.ink_rim,
                       .outline_width = 2.5});
}

} // namespace gyre
