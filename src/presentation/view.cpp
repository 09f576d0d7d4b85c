/*
 * Maps points between the play field, the view's pixels and the display's pixels. A field point is
 * taken relative to the view's centre, turned by the view's angle and shifted to the middle of the
 * view, then scaled into the rectangle from screen_fit; the way back undoes these steps in reverse
 * order. Artwork corners go through the same turn, using the cosine and sine that a view_turn
 * holds ready.
 */
#include "presentation/view.h"
#include "core/field.h"
#include <cmath>

namespace gyre {

// Height is the limit when the display is wider than the view's shape, otherwise width is. A 200
// by 100 view in a 300 by 300 display would need a width of 600 at full height, so it gets 300 by
// 150 with y at 75.
fit_rect screen_fit(double view_w, double view_h, double display_w, double display_h) {
    fit_rect f;
    if (display_h * (view_w / view_h) < display_w) {
        f.height = display_h;
        f.width = display_h * (view_w / view_h);
    } else {
        f.width = display_w;
        f.height = display_w * (view_h / view_w);
    }
    f.x = (display_w - f.width) / 2;
    f.y = (display_h - f.height) / 2;
    return f;
}

vec2 field_to_view(const view_spec& v, vec2 p) {
    // Turning the field counter-clockwise on screen, where y grows downward.
    const sin_cos t = sin_cos_deg(v.angle);
    const double c = t.c, s = t.s;
    const double dx = p.x - v.centre.x, dy = p.y - v.centre.y;
    return {dx * c + dy * s + v.width / 2, -dx * s + dy * c + v.height / 2};
}

vec2 view_to_field(const view_spec& v, vec2 q) {
    const sin_cos t = sin_cos_deg(v.angle);
    const double c = t.c, s = t.s;
    const double dx = q.x - v.width / 2, dy = q.y - v.height / 2;
    return {v.centre.x + dx * c - dy * s, v.centre.y + dx * s + dy * c};
}

vec2 display_to_field(const view_spec& v, const fit_rect& f, vec2 px) {
    // An empty fit would mean dividing by zero below, so the view's centre stands in.
    if (f.width <= 0 || f.height <= 0) return v.centre;
    const vec2 q{(px.x - f.x) * (v.width / f.width), (px.y - f.y) * (v.height / f.height)};
    return view_to_field(v, q);
}

vec2 field_to_display(const view_spec& v, const fit_rect& f, vec2 p) {
    if (v.width <= 0 || v.height <= 0) return {f.x + f.width / 2, f.y + f.height / 2};
    const vec2 q = field_to_view(v, p);
    return {f.x + q.x * (f.width / v.width), f.y + q.y * (f.height / v.height)};
}

vec2 field_to_overlay(const frame& f, vec2 p) {
    if (f.view.width <= 0) return p;
    const vec2 q = field_to_view(f.view, p);
    // One factor, taken from the width, serves both axes and so keeps the proportions.
    const double k = view_width / f.view.width;
    return {q.x * k, q.y * k};
}

view_turn::view_turn(const view_spec& v)
    : view(v), c(std::cos(rad(v.angle))), s(std::sin(rad(v.angle))) {}

std::array<vec2, 4> item_corners(const view_turn& t, const world_item& it) {
    const sprite_info& sp = *it.sprite;
    const double ic = std::cos(rad(it.angle)), is = std::sin(rad(it.angle));
    // Corner offsets are measured from the sprite's origin, so scaling and turning leave the
    // origin fixed at the item's position.
    const double lx[2] = {-sp.origin_x * it.scale_x, (sp.width - sp.origin_x) * it.scale_x};
    const double ly[2] = {-sp.origin_y * it.scale_y, (sp.height - sp.origin_y) * it.scale_y};
    const int cx[4] = {0, 1, 1, 0};
    const int cy[4] = {0, 0, 1, 1};
    std::array<vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        const double px = lx[cx[i]], py = ly[cy[i]];
        const double fx = it.pos.x + px * ic + py * is - t.view.centre.x;
        const double fy = it.pos.y - px * is + py * ic - t.view.centre.y;
        out[static_cast<std::size_t>(i)] = {fx * t.c + fy * t.s + t.view.width / 2,
                                            -fx * t.s + fy * t.c + t.view.height / 2};
    }
    return out;
}

// True only when all four corners lie beyond the same edge, which a corner exactly on the edge
// prevents. A quad slanting past a corner of the view can still give false.
bool outside_view(const view_spec& v, const std::array<vec2, 4>& q) {
    const auto all = [&q](auto beyond) {
        return beyond(q[0]) && beyond(q[1]) && beyond(q[2]) && beyond(q[3]);
    };
    return all([](vec2 p) { return p.x < 0; }) || all([&v](vec2 p) { return p.x > v.width; }) ||
           all([](vec2 p) { return p.y < 0; }) || all([&v](vec2 p) { return p.y > v.height; });
}

} // namespace gyre
