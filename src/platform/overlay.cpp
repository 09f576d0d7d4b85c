#include "platform/overlay.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

SDL_Color byte_colour(colour c, double alpha) {
    return SDL_Color{channel_byte(c.r), channel_byte(c.g), channel_byte(c.b),
                     channel_byte(alpha * 255)};
}

SDL_Vertex vertex(double x, double y, SDL_Color c, float u = 0, float v = 0) {
    return SDL_Vertex{SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}, c,
                      SDL_FPoint{u, v}};
}

// A point of a shape's rim, with the outward direction along which its edge is softened.
struct rim_point {
    double x, y;   // on the edge
    double nx, ny; // outward, scaled so half a pixel out along it clears the edge
};

// The rim of a rectangle with corners of radius `rad`, clockwise from the top-left corner.
std::vector<rim_point> rounded_rim(double x, double y, double w, double h, double rad) {
    std::vector<rim_point> rim;
    struct corner {
        double cx, cy, start; // centre and the angle (radians) the arc starts at
    };
    const double pi = std::acos(-1.0);
    const corner corners[4] = {{x + rad, y + rad, pi},
                               {x + w - rad, y + rad, 1.5 * pi},
                               {x + w - rad, y + h - rad, 0},
                               {x + rad, y + h - rad, 0.5 * pi}};
    if (rad < 0.5) {
        // A square corner: its edge point is the corner, softened along the diagonal.
        const double d[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            rim.push_back(
                {corners[i].cx + d[i][0] * rad, corners[i].cy + d[i][1] * rad, d[i][0], d[i][1]});
        return rim;
    }
    // Enough segments that no chord strays a visible fraction of a pixel from the arc.
    const int segments = std::clamp(static_cast<int>(std::ceil(rad / 2)), 2, 24);
    for (const corner& c : corners)
        for (int s = 0; s <= segments; ++s) {
            const double a = c.start + 0.5 * pi * s / segments;
            const double nx = std::cos(a), ny = std::sin(a);
            rim.push_back({c.cx + rad * nx, c.cy + rad * ny, nx, ny});
        }
    return rim;
}

} // namespace

void overlay_painter::draw(SDL_Renderer* r, const art_atlas& atlas, text_cache& texts,
                           const fit_rect& fit, double view_w, double view_h,
                           std::span<const overlay_item> items) {
    if (items.empty() || view_w <= 0 || view_h <= 0) return;
    const place p{r, atlas, texts, fit, fit.width / view_w};
    // Nothing of the overlay spills into the bands beside the view.
    const int x0 = static_cast<int>(std::lround(fit.x));
    const int y0 = static_cast<int>(std::lround(fit.y));
    const SDL_Rect clip{x0, y0, static_cast<int>(std::lround(fit.x + fit.width)) - x0,
                        static_cast<int>(std::lround(fit.y + fit.height)) - y0};
    SDL_RenderSetClipRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    measure_plates(p, items);
    for (const overlay_item& it : items)
        std::visit(
            [&](const auto& item) {
                using t = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<t, overlay_rect>) {
                    rect(p, item);
                } else if constexpr (std::is_same_v<t, overlay_text>) {
                    plate(p, item);
                    text(p, item);
                } else {
                    sprite(p, item);
                }
            },
            it);
    SDL_RenderSetClipRect(r, nullptr);
}

void overlay_painter::rect(const place& p, const overlay_rect& it) {
    if (it.alpha <= 0 || it.width <= 0 || it.height <= 0) return;
    const double x = p.fit.x + it.x * p.k, y = p.fit.y + it.y * p.k;
    const double w = it.width * p.k, h = it.height * p.k;
    const double rad = std::clamp(it.corner * p.k, 0.0, std::min(w, h) / 2);
    const std::vector<rim_point> rim = rounded_rim(x, y, w, h, rad);
    const SDL_Color solid = byte_colour(it.fill, it.alpha);
    const SDL_Color clear = byte_colour(it.fill, 0);
    vertices_.clear();
    indices_.clear();
    // A fan from the centre to the rim half a pixel in, and a band out to half a pixel
    // beyond the rim that fades to nothing: the edge is smooth at any size.
    vertices_.push_back(vertex(x + w / 2, y + h / 2, solid));
    for (const rim_point& q : rim) {
        vertices_.push_back(vertex(q.x - q.nx / 2, q.y - q.ny / 2, solid));
        vertices_.push_back(vertex(q.x + q.nx / 2, q.y + q.ny / 2, clear));
    }
    const int n = static_cast<int>(rim.size());
    for (int i = 0; i < n; ++i) {
        const int in = 1 + 2 * i, out = in + 1;
        const int in2 = 1 + 2 * ((i + 1) % n), out2 = in2 + 1;
        for (int v : {0, in, in2, in, out, out2, in, out2, in2}) indices_.push_back(v);
    }
    SDL_RenderGeometry(p.r, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

overlay_painter::text_place overlay_painter::place_text(const place& p,
                                                        const overlay_text& it) const {
    text_place out;
    if (it.text.empty()) return out;
    out.px = std::max(1, static_cast<int>(std::lround(it.size * p.k)));
    out.fill = p.texts.get(p.r, out.px, 0, it.text);
    if (!out.fill) return out;
    const double room = it.max_width * p.k;
    if (room > 0 && out.fill->w > room) {
        // Smaller until it fits: letters do not shrink in proportion at every size.
        for (int tries = 0; tries < 4 && out.fill && out.fill->w > room && out.px > 1; ++tries) {
            out.px = std::max(
                1, static_cast<int>(std::floor(out.px * room / static_cast<double>(out.fill->w))));
            out.fill = p.texts.get(p.r, out.px, 0, it.text);
        }
        if (!out.fill) return out;
    }
    const text_texture& fill = *out.fill;
    double x = p.fit.x + it.pos.x * p.k, y = p.fit.y + it.pos.y * p.k;
    if (it.align == text_align::centre) x -= fill.w / 2.0;
    if (it.align == text_align::right) x -= fill.w;
    if (it.valign == text_valign::middle) y -= fill.h / 2.0;
    if (it.valign == text_valign::baseline) y -= fill.ascent;
    // Whole pixels: the letters were rasterised for them and stay sharp.
    out.x = static_cast<int>(std::lround(x));
    out.y = static_cast<int>(std::lround(y));
    out.ink = SDL_Rect{out.x + fill.ink.x, out.y + fill.ink.y, fill.ink.w, fill.ink.h};
    if (!it.caption.empty() && it.caption_size > 0) {
        // Before the text on its baseline, a third of its own height apart.
        out.caption_px = std::max(1, static_cast<int>(std::lround(it.caption_size * p.k)));
        out.caption = p.texts.get(p.r, out.caption_px, 0, it.caption);
        if (out.caption) {
            const text_texture& cap = *out.caption;
            out.caption_x = out.x - static_cast<int>(std::lround(0.3 * out.caption_px)) - cap.w;
            out.caption_y = out.y + fill.ascent - cap.ascent;
            const SDL_Rect c{out.caption_x + cap.ink.x, out.caption_y + cap.ink.y, cap.ink.w,
                             cap.ink.h};
            SDL_Rect both{};
            SDL_UnionRect(&out.ink, &c, &both);
            out.ink = both;
        }
    }
    return out;
}

void overlay_painter::measure_plates(const place& p, std::span<const overlay_item> items) {
    plates_.clear();
    for (const overlay_item& item : items) {
        const auto* it = std::get_if<overlay_text>(&item);
        if (!it || it->plate.group == 0 || it->alpha <= 0) continue;
        const text_place at = place_text(p, *it);
        if (!at.fill || at.ink.w <= 0) continue;
        const double pad = it->plate.pad * p.k;
        const double left = at.ink.x - pad - it->plate.reach_left * p.k;
        double top = at.ink.y - pad, bottom = at.ink.y + at.ink.h + pad;
        const double least = it->plate.min_height * p.k;
        if (bottom - top < least) {
            const double grow = (least - (bottom - top)) / 2;
            top -= grow;
            bottom += grow;
        }
        const double right = at.ink.x + at.ink.w + pad;
        auto found = std::find_if(plates_.begin(), plates_.end(),
                                  [&](const plate_box& b) { return b.group == it->plate.group; });
        if (found == plates_.end()) {
            plates_.push_back(plate_box{it->plate.group, left, top, right, bottom});
        } else {
            found->x0 = std::min(found->x0, left);
            found->y0 = std::min(found->y0, top);
            found->x1 = std::max(found->x1, right);
            found->y1 = std::max(found->y1, bottom);
        }
    }
}

void overlay_painter::plate(const place& p, const overlay_text& it) {
    if (it.plate.group == 0 || it.plate.alpha <= 0) return;
    for (plate_box& b : plates_) {
        if (b.group != it.plate.group || b.drawn) continue;
        // Drawn once, under the first text of its group, in that text's colours; the rest of
        // the group's texts go over it.
        b.drawn = true;
        const double h = b.y1 - b.y0;
        const place display{p.r, p.atlas, p.texts, fit_rect{0, 0, p.fit.width, p.fit.height}, 1};
        rect(display,
             overlay_rect{b.x0, b.y0, b.x1 - b.x0, h, it.plate.fill, it.plate.alpha * it.alpha,
                          std::min(h / 2, 0.9 * it.plate.pad * p.k + 6)});
    }
}

void overlay_painter::text(const place& p, const overlay_text& it) {
    if (it.alpha <= 0 || it.text.empty()) return;
    const text_place at = place_text(p, it);
    if (!at.fill) return;
    const Uint8 a = channel_byte(it.alpha * 255);
    const auto copy = [&](const text_texture& tex, int x, int y, colour c) {
        const SDL_Rect dst{x, y, tex.w, tex.h};
        SDL_SetTextureColorMod(tex.texture.get(), channel_byte(c.r), channel_byte(c.g),
                               channel_byte(c.b));
        SDL_SetTextureAlphaMod(tex.texture.get(), a);
        SDL_RenderCopy(p.r, tex.texture.get(), nullptr, &dst);
    };
    if (it.outline_width > 0) {
        // Every outline first, so none covers the letters of the caption or the text.
        const int o = std::max(1, static_cast<int>(std::lround(it.outline_width * p.k)));
        if (const text_texture* rim = p.texts.get(p.r, at.px, o, it.text))
            copy(*rim, at.x - o, at.y - o, it.outline);
        if (at.caption)
            if (const text_texture* rim = p.texts.get(p.r, at.caption_px, o, it.caption))
                copy(*rim, at.caption_x - o, at.caption_y - o, it.outline);
    }
    if (at.caption) copy(*at.caption, at.caption_x, at.caption_y, it.tint);
    copy(*at.fill, at.x, at.y, it.tint);
}

void overlay_painter::sprite(const place& p, const overlay_sprite& it) {
    if (!it.sprite || it.alpha <= 0 || it.scale <= 0) return;
    const art_region* reg = p.atlas.find(it.sprite);
    if (!reg) return;
    const sprite_info& s = *it.sprite;
    const double cx = p.fit.x + it.centre.x * p.k, cy = p.fit.y + it.centre.y * p.k;
    const double hw = s.width * it.scale * p.k / 2, hh = s.height * it.scale * p.k / 2;
    const auto [u0, u1, v0, v1] = p.atlas.uv(*reg, it.subimage);
    const SDL_Color c = byte_colour(it.tint, it.alpha);
    const SDL_Vertex quad[4] = {
        vertex(cx - hw, cy - hh, c, u0, v0), vertex(cx + hw, cy - hh, c, u1, v0),
        vertex(cx + hw, cy + hh, c, u1, v1), vertex(cx - hw, cy + hh, c, u0, v1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(p.r, p.atlas.page(reg->page), quad, 4, order, 6);
}

} // namespace gyre
