#include "effects/presenter.h"
#include "core/world.h"
#include "director/play_button.h"
#include "effects/run_effects.h"
#include "playfield/camera.h"
#include "presentation/contrast.h"
#include "presentation/controls_card.h"
#include "presentation/effect_art.h"
#include "presentation/fixed_view.h"
#include "presentation/view.h"
#include <algorithm>

namespace gyre {

namespace {

// Rims follow their bodies between steps under ids of their own.
constexpr std::uint64_t rim_id_bit = std::uint64_t{1} << 63;

std::uint64_t rim_id(std::uint64_t body) {
    return body == 0 ? 0 : body | rim_id_bit;
}

// How far a flash has lifted a tint from its slot colour toward white: 0 at rest, 1 white.
// Read from the channel with the most room, so it is exact for any slot but white itself.
double whiteness(colour tint, colour slot) {
    const double room[3] = {255 - slot.r, 255 - slot.g, 255 - slot.b};
    const double lift[3] = {tint.r - slot.r, tint.g - slot.g, tint.b - slot.b};
    const int c = static_cast<int>(std::max_element(room, room + 3) - room);
    if (room[c] <= 0) return 0;
    return std::clamp(lift[c] / room[c], 0.0, 1.0);
}

} // namespace

void presenter::present(world& w, const recording_sound& cues) {
    present(w, cues, w.picture());
}

void presenter::present(world& w, const recording_sound& cues, const frame& in) {
    watch_.observe(w, cues);
    if (watch_.run_started) card_ = false;
    out_.background = in.background;
    out_.view = in.view;
    // The world's texts are the score, which the texts over the play write on its plate.
    out_.texts.clear();
    out_.overlay = in.overlay;
    draw_items(w, in);
    hud_ = hud_state{};
    if (const camera* cam = w.first<camera>()) {
        const run_look look{in.background, rim_colour(in.background), cam->slot(slot_marker)};
        if (settings_.hit_effect) {
            draw_hit(watch_, look, out_);
            draw_hit_mark(watch_, look, out_);
        }
        read_hud(w, *cam, in);
    }
    hud_from_ = out_.overlay.size();
    draw_hud(hud_, hud_view::turning, true, out_);
    build_screen();
}

void presenter::read_hud(world& w, const camera& cam, const frame& in) {
    hud_.ink = cam.slot(slot_marker);
    for (const text_item& t : in.texts) {
        // Upright on the display, so the anchor alone places them.
        if (t.font == font_id::counter) {
            hud_.score = true;
            hud_.seconds = t.text;
            hud_.counter_at = field_to_overlay(in, t.anchor);
            hud_.ink = t.tint;
        } else if (t.font == font_id::record) {
            hud_.record = t.text;
            hud_.record_at = field_to_overlay(in, t.anchor);
        }
    }
    if (!settings_.announcements) return;
    hud_.notice_phase = watch_.notice_phase;
    hud_.notice_alpha = notice_alpha(watch_);
    if (const play_button* button = w.first<play_button>(); button && watch_.hit) {
        hud_.summary = run_summary{watch_.run_seconds, watch_.run_phase, watch_.record_before,
                                   cam.record.best};
        hud_.summary_alpha = summary_alpha(watch_, button->alpha);
        hud_.standing = standing_;
    }
    hud_.badge = cam.keys.cheatmode == 1;
}

void presenter::compose(frame& f, hud_view view, bool with_record) const {
    f.overlay.resize(std::min(f.overlay.size(), hud_from_));
    if (view == hud_view::fixed) fix_view(f);
    draw_hud(hud_, view, with_record, f);
}

void presenter::toggle_controls_card() {
    card_ = !card_;
    build_screen();
}

void presenter::set_controls_lines(std::vector<control_line> lines, bool glyphs) {
    card_lines_ = std::move(lines);
    card_glyphs_ = glyphs;
    build_screen();
}

void presenter::build_screen() {
    screen_.clear();
    if (!card_) return;
    if (card_lines_.empty())
        add_controls_card(screen_);
    else
        add_controls_card(screen_, card_lines_, card_glyphs_);
}

void presenter::draw_items(world& w, const frame& in) {
    const camera* cam = w.first<camera>();
    const colour rim = rim_colour(in.background);
    const bool rims = settings_.contrast_rims;
    // The hexagons at rest stay this faint; a flash brightens them toward full white as
    // before, so the beat still shows.
    double rest_alpha = 1;
    colour hexagon_slot = white;
    if (settings_.ambient_hexagons && cam) {
        hexagon_slot = cam->slot(slot_hexagon);
        rest_alpha =
            std::min(hexagon_rest_alpha,
                     ambient_alpha(hexagon_slot, cam->slot(slot_background), hexagon_contrast));
    }
    const sprite_info* sphere = art_of(kind_id::evilsphere);
    const sprite_info* hexagon = art_of(kind_id::hexagon_particle);
    const double swell = settings_.sphere_pulse ? watch_.swell() : 0;

    // The pictures come kind by kind: the last sprite's rim is nearly always the next one's.
    const sprite_info* last_sprite = nullptr;
    const sprite_info* last_rim = nullptr;
    const auto rim_for = [&](const sprite_info* s) {
        if (s != last_sprite) {
            last_sprite = s;
            last_rim = rim_of(s);
        }
        return last_rim;
    };

    std::vector<world_item>& items = out_.items;
    items.clear();
    items.reserve(in.items.size() * 2 + 64);
    for (std::size_t i = 0; i < in.items.size(); ++i) {
        const world_item& it = in.items[i];
        if (it.sprite == sphere) {
            // Drawn under every threat, the sphere can swell without covering one.
            items.push_back(it);
            items.back().scale_x *= 1 + swell;
            items.back().scale_y *= 1 + swell;
            continue;
        }
        const sprite_info* outline = rims ? rim_for(it.sprite) : nullptr;
        if (outline) {
            // A run of outlined pictures: every rim first, then every body, so a cluster of
            // bolts reads as one outlined group and no rim cuts into a neighbour.
            std::size_t end = i;
            while (end < in.items.size() && rim_for(in.items[end].sprite)) ++end;
            for (std::size_t k = i; k < end; ++k) {
                world_item r = in.items[k];
                r.sprite = rim_for(r.sprite);
                r.tint = rim;
                r.id = rim_id(r.id);
                items.push_back(r);
            }
            items.insert(items.end(), in.items.begin() + static_cast<std::ptrdiff_t>(i),
                         in.items.begin() + static_cast<std::ptrdiff_t>(end));
            i = end - 1;
            continue;
        }
        items.push_back(it);
        if (it.sprite == hexagon && rest_alpha < 1)
            items.back().alpha *= rest_alpha + (1 - rest_alpha) * whiteness(it.tint, hexagon_slot);
    }
}

} // namespace gyre
