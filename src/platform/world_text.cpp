#include "platform/world_text.h"
#include "core/field.h"
#include "presentation/view.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// One texture of a text, its top-left corner `at` from the anchor, turned about the anchor.
void copy_turned(SDL_Renderer* r, const text_texture& tex, SDL_FPoint anchor, SDL_FPoint at,
                 double angle, colour c, Uint8 alpha) {
    const SDL_FRect dst{anchor.x + at.x, anchor.y + at.y, static_cast<float>(tex.w),
                        static_cast<float>(tex.h)};
    const SDL_FPoint pivot{-at.x, -at.y};
    SDL_SetTextureColorMod(tex.texture.get(), channel_byte(c.r), channel_byte(c.g),
                           channel_byte(c.b));
    SDL_SetTextureAlphaMod(tex.texture.get(), alpha);
    SDL_RenderCopyExF(r, tex.texture.get(), nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
}

} // namespace

void draw_world_text(SDL_Renderer* r, text_cache& texts, const text_item& t, const view_spec& v,
                     double k) {
    // Fonts are opened for the turning view's scale; a wider view shows texts smaller, as it
    // shows the artwork, drawn at that smaller size to stay sharp, though never so small that
    // the score stops reading at a glance.
    const double zoom = std::max(std::min(1.0, view_width / v.width), 0.7);
    const auto sized = [zoom](int px) {
        return std::max(1, static_cast<int>(std::lround(px * zoom)));
    };
    const int px = sized(texts.pixels(t.font));
    const text_texture* fill = texts.get(r, px, 0, t.text);
    if (!fill || t.alpha <= 0) return;
    const vec2 a = field_to_view(v, t.anchor);
    const SDL_FPoint anchor{static_cast<float>(a.x * k), static_cast<float>(a.y * k)};
    // SDL turns clockwise; headings and the view turn counter-clockwise.
    const double angle = -(t.angle + v.angle);
    const Uint8 alpha = channel_byte(t.alpha * 255);
    const int o =
        t.outline_width > 0 ? std::max(1, static_cast<int>(std::lround(t.outline_width * k))) : 0;

    // Where each piece's top-left corner stands from the anchor, before the turn: the text
    // centred with its top at the anchor, the caption before it on the same baseline.
    struct piece {
        const std::string* text;
        int px;
        SDL_FPoint at;
    };
    piece pieces[2] = {{&t.text, px, {-fill->w / 2.0f, 0}}, {nullptr, 0, {}}};
    if (!t.caption.empty()) {
        const int cap_px = sized(texts.pixels(font_id::caption));
        if (const text_texture* cap = texts.get(r, cap_px, 0, t.caption)) {
            const float gap = 0.3f * static_cast<float>(cap_px);
            pieces[1] = {&t.caption,
                         cap_px,
                         {-fill->w / 2.0f - gap - static_cast<float>(cap->w),
                          static_cast<float>(fill->ascent - cap->ascent)}};
        }
    }
    // Every outline first, so no outline covers a neighbour's letters.
    if (o > 0)
        for (const piece& p : pieces)
            if (p.text)
                if (const text_texture* rim = texts.get(r, p.px, o, *p.text))
                    copy_turned(r, *rim, anchor, {p.at.x - o, p.at.y - o}, angle, t.outline, alpha);
    for (const piece& p : pieces)
        if (p.text)
            if (const text_texture* tex = texts.get(r, p.px, 0, *p.text))
                copy_turned(r, *tex, anchor, p.at, angle, t.tint, alpha);
}

} // namespace gyre
