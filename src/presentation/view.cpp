#include "presentation/view.h"
#include <cmath>

namespace gyre {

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
    if (f.width <= 0 || f.height <= 0) return v.centre;
    const vec2 q{(px.x - f.x) * (v.width / f.width), (px.y - f.y) * (v.height / f.height)};
    return view_to_field(v, q);
}

} // namespace gyre
