#include "presentation/blend.h"
#include <algorithm>
#include <unordered_map>
#include <variant>

namespace gyre {

namespace {

// Further than this in one step is a jump, not a movement: even a marker dragged its fastest
// moves less, and a hexagon put back on its circle moves more.
constexpr double largest_glide = 500;

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Headings glide the short way round.
double mix_angle(double a, double b, double t) {
    return a + angle_difference(b, a) * t;
}

vec2 mix(vec2 a, vec2 b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}

// An overlay picture of the step before glides into the one at its place now when both are
// the same kind of picture of the same thing: a rectangle, a text saying the same, artwork of
// the same sprite.
void glide(const overlay_item& before, overlay_item& now, double t) {
    if (before.index() != now.index()) return;
    if (auto* r = std::get_if<overlay_rect>(&now)) {
        const auto& o = std::get<overlay_rect>(before);
        r->x = mix(o.x, r->x, t);
        r->y = mix(o.y, r->y, t);
        r->width = mix(o.width, r->width, t);
        r->height = mix(o.height, r->height, t);
        r->alpha = mix(o.alpha, r->alpha, t);
    } else if (auto* x = std::get_if<overlay_text>(&now)) {
        const auto& o = std::get<overlay_text>(before);
        if (o.text != x->text) return;
        x->pos = mix(o.pos, x->pos, t);
        x->size = mix(o.size, x->size, t);
        x->alpha = mix(o.alpha, x->alpha, t);
    } else if (auto* s = std::get_if<overlay_sprite>(&now)) {
        const auto& o = std::get<overlay_sprite>(before);
        if (o.sprite != s->sprite) return;
        s->centre = mix(o.centre, s->centre, t);
        s->scale = mix(o.scale, s->scale, t);
        s->alpha = mix(o.alpha, s->alpha, t);
    }
}

} // namespace

void blend_frames(const frame& before, const frame& after, double t, frame& out) {
    out = after;
    if (t >= 1) return;
    t = std::max(t, 0.0);
    out.view.centre = {mix(before.view.centre.x, after.view.centre.x, t),
                       mix(before.view.centre.y, after.view.centre.y, t)};
    // The view's angle is never reduced, so a plain mix keeps the turn's direction.
    out.view.angle = mix(before.view.angle, after.view.angle, t);

    std::unordered_map<std::uint64_t, const world_item*> was;
    was.reserve(before.items.size());
    for (const world_item& it : before.items)
        if (it.id != 0) was.emplace(it.id, &it);
    for (world_item& it : out.items) {
        if (it.id == 0) continue;
        const auto found = was.find(it.id);
        if (found == was.end()) continue;
        const world_item& old = *found->second;
        const double dx = it.pos.x - old.pos.x, dy = it.pos.y - old.pos.y;
        if (old.sprite != it.sprite || dx * dx + dy * dy > largest_glide * largest_glide) continue;
        it.pos = {mix(old.pos.x, it.pos.x, t), mix(old.pos.y, it.pos.y, t)};
        it.angle = mix_angle(old.angle, it.angle, t);
        it.scale_x = mix(old.scale_x, it.scale_x, t);
        it.scale_y = mix(old.scale_y, it.scale_y, t);
        it.alpha = mix(old.alpha, it.alpha, t);
    }
    // The counter and the record: the same texts in the same order from step to step.
    if (before.texts.size() == out.texts.size())
        for (std::size_t i = 0; i < out.texts.size(); ++i) {
            const text_item& old = before.texts[i];
            text_item& now = out.texts[i];
            if (old.font != now.font) continue;
            now.anchor = {mix(old.anchor.x, now.anchor.x, t), mix(old.anchor.y, now.anchor.y, t)};
            now.angle = mix_angle(old.angle, now.angle, t);
        }
    // The overlay: the same pictures in the same order from step to step, or none glide.
    if (before.overlay.size() == out.overlay.size())
        for (std::size_t i = 0; i < out.overlay.size(); ++i)
            glide(before.overlay[i], out.overlay[i], t);
}

void frame_glide::before_step(const frame& current) {
    // Before the first step the world has drawn nothing, not even its view: the first
    // picture does not glide in from the field's corner.
    any_before_ = current.view.width > 0;
    if (any_before_) before_ = current;
}

const frame& frame_glide::shown(const frame& newest, double between) {
    if (between >= 1 || !any_before_) return newest;
    blend_frames(before_, newest, between, shown_);
    return shown_;
}

} // namespace gyre
