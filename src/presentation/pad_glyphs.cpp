#include "presentation/pad_glyphs.h"
#include "core/kinds.h"
#include "presentation/effect_art.h"
#include "presentation/text_measure.h"

namespace gyre {

namespace {

// The words are laid out by the estimate of their width, which runs a little wide of the
// game's fonts: a word never runs into the next prompt.
constexpr double word_share = 1.0;
// A glyph stands this much taller than the words beside it, as a key cap would.
constexpr double glyph_height = 1.3;
// Between a prompt's glyphs, between its glyphs and its words, and between two prompts, in
// the words' size.
constexpr double glyph_gap = 0.15;
constexpr double word_gap = 0.35;
constexpr double prompt_gap = 1.4;

effect_sprite art_id(pad_glyph g) {
    return static_cast<effect_sprite>(static_cast<int>(effect_sprite::pad_a) + static_cast<int>(g));
}

// How wide a glyph stands at a height.
double glyph_width(pad_glyph g, double height) {
    const sprite_info& art = glyph_art(g);
    return art.width * height / art.height;
}

double prompt_width(const pad_prompt& p, double size) {
    double w = 0;
    for (std::size_t i = 0; i < p.glyphs.size(); ++i)
        w += glyph_width(p.glyphs[i], size * glyph_height) + (i ? glyph_gap * size : 0);
    if (!p.does.empty()) w += word_gap * size + word_share * estimated_text_width(p.does, size);
    return w;
}

} // namespace

const sprite_info& glyph_art(pad_glyph g) {
    return sprite_of(art_id(g));
}

const sprite_info& pad_hint_art() {
    return sprite_of(effect_sprite::hint_pad);
}

overlay_sprite glyph_sprite(pad_glyph g, vec2 centre, double height, colour tint, double alpha) {
    const sprite_info& art = glyph_art(g);
    overlay_sprite s;
    s.sprite = &art;
    s.centre = centre;
    s.scale = height / art.height;
    s.tint = tint;
    s.alpha = alpha;
    return s;
}

double prompt_line_width(std::span<const pad_prompt> prompts, double size) {
    double w = 0;
    for (std::size_t i = 0; i < prompts.size(); ++i)
        w += prompt_width(prompts[i], size) + (i ? prompt_gap * size : 0);
    return w;
}

void add_prompt_line(frame& f, std::span<const pad_prompt> prompts, vec2 centre, double size,
                     colour tint) {
    double x = centre.x - prompt_line_width(prompts, size) / 2;
    for (const pad_prompt& p : prompts) {
        for (std::size_t i = 0; i < p.glyphs.size(); ++i) {
            if (i) x += glyph_gap * size;
            const double w = glyph_width(p.glyphs[i], size * glyph_height);
            f.add(glyph_sprite(p.glyphs[i], {x + w / 2, centre.y}, size * glyph_height, tint));
            x += w;
        }
        if (!p.does.empty()) {
            x += word_gap * size;
            overlay_text t;
            t.text = p.does;
            t.pos = {x, centre.y};
            t.size = size;
            t.tint = tint;
            t.align = text_align::left;
            t.valign = text_valign::middle;
            f.add(t);
            x += word_share * estimated_text_width(p.does, size);
        }
        x += prompt_gap * size;
    }
}

void show_pad_hint(frame& f) {
    const sprite_info* keys = art_of(kind_id::hint);
    const sprite_info* keys_rim = rim_of(keys);
    const sprite_info* pad = &pad_hint_art();
    const sprite_info* pad_rim = &sprite_of(effect_sprite::hint_pad_rim);
    const auto swap = [&](const sprite_info*& s) {
        if (s == keys)
            s = pad;
        else if (s == keys_rim)
            s = pad_rim;
    };
    for (world_item& it : f.items) swap(it.sprite);
    for (overlay_item& item : f.overlay)
        if (auto* s = std::get_if<overlay_sprite>(&item)) swap(s->sprite);
}

} // namespace gyre
