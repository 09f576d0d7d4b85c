/*
 * Lays out the title's links, draws them with the pack, check and note lines, and finds the link
 * under a point. Drawing and link_at both build their boxes from the view through boxes(), so a
 * click matches the picture as long as both get the same view. A pointer in display pixels goes
 * through display_to_overlay first, since the boxes are in overlay units.
 */
#include "menus/title_links.h"
#include "core/field.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/labels.h"
#include "presentation/pad_glyphs.h"
#include "presentation/text_measure.h"
#include <algorithm>

namespace gyre {

namespace {

constexpr double height = 92, gap = 24, left = 56, bottom = 56, text_size = 42;

struct link_box {
    title_link link;
    overlay_rect r;
    // Shown when no pad is in use.
    std::string key;                 // the keyboard's key
    std::optional<pad_glyph> button; // the pad's, or a bumper named in words
    std::string text;
};

// Side by side along the bottom, or in the fixed view one above the other in the corner,
// where the orbit does not reach.
std::vector<link_box> boxes(const title_links_view& v) {
    std::vector<link_box> out;
    // The bottom row. Stacked links climb from here by taking away from y.
    double y = view_height - bottom - height;
    double x = left;
    auto add = [&](title_link l, std::string key, std::optional<pad_glyph> button, std::string text,
                   double width) {
        out.push_back({l, overlay_rect{x, y, width, height, black, 0.5, 20}, std::move(key), button,
                       std::move(text)});
        // Moves on only for links that are added, so an absent one leaves no hole. Side by side,
        // Stats takes 56 to 306 and the next link starts at 330, whether that is Daily or the
        // record run.
        if (v.stacked)
            y -= height + gap;
        else
            x += width + gap;
    };
    add(title_link::stats, "S", pad_glyph::x, "Stats", 250);
    if (v.boards) {
        add(title_link::daily, daily_key_label, std::nullopt, "Daily", 300);
        add(title_link::all_time, all_time_key_label, std::nullopt, "All time", 380);
    }
    if (v.best_score)
        add(title_link::watch, "W", pad_glyph::y,
            "Watch the record run, " + std::to_string(*v.best_score) + " s", 820);
    // The Packs and Practice pages' links stand apart in the other corner.
    constexpr double packs_width = 280, practice_width = 330;
    // Measured from the right edge and set apart from x and y, so these two stay in the bottom row
    // in both layouts.
    const double right_x = view_width - left - packs_width;
    out.push_back(
        {title_link::packs,
         overlay_rect{right_x, view_height - bottom - height, packs_width, height, black, 0.5, 20},
         "K", std::nullopt, "Packs"});
    out.push_back({title_link::practice,
                   overlay_rect{right_x - gap - practice_width, view_height - bottom - height,
                                practice_width, height, black, 0.5, 20},
                   "T", std::nullopt, "Practice"});
    return out;
}

} // namespace

bool title_showing(world& w) {
    return w.exists(kind_id::play_button) && !w.run().on();
}

void draw_title_links(const title_links_view& v, frame& f) {
    const std::vector<link_box> links = boxes(v);
    if (!v.note.empty()) {
        // Over the topmost link, no wider than the links leave clear of the orbit.
        double top = view_height - bottom - height;
        // Packs and Practice are passed over because they stand in the other corner, away from the
        // note. The smallest y is the highest box.
        for (const link_box& b : links)
            if (b.link != title_link::packs && b.link != title_link::practice)
                top = std::min(top, b.r.y);
        // Stacked, the room is 820, the width of the widest link.
        const double room = v.stacked ? 820 : view_width - 2 * left;
        // The width at size 1 divides the room to give the largest size that fits: 41 in a room of
        // 820 gives 20. Short notes stop at 36, and the floor of 1 keeps an estimate near zero
        // from being divided by.
        const double size = std::min(36.0, room / std::max(1.0, estimated_text_width(v.note, 1)));
        f.add(outlined_text(v.note, {left, top - gap}, size, colour{255, 190, 160},
                            text_align::left));
    }
    constexpr colour ink{245, 245, 240};
    if (!v.pack.empty())
        f.add(outlined_text("Pack: " + v.pack, {left, 96}, 48, ink, text_align::left,
                            text_valign::middle));
    if (!v.checking.empty()) {
        // The check of the pack asked for, with its bar: it plays once the check passes.
        const double p = std::clamp(v.check_progress, 0.0, 1.0);
        constexpr double bar_w = 560, bar_h = 22, bar_y = 150;
        // The percentage is cut, not rounded, so 100% appears only when the progress is full.
        f.add(outlined_text("Checking " + v.checking + "\u2026  " +
                                std::to_string(static_cast<int>(p * 100)) + "%",
                            {left, 96}, 44, ink, text_align::left, text_valign::middle));
        f.add(overlay_rect{left, bar_y, bar_w, bar_h, black, 0.5, bar_h / 2});
        f.add(overlay_rect{left, bar_y, bar_w * p, bar_h, colour{120, 190, 235}, 1, bar_h / 2});
    }
    for (const link_box& b : links) {
        f.add(b.r);
        const vec2 at{b.r.x + 34, b.r.y + b.r.height / 2};
        // The pad's button or the keyboard's key is shown, not both, while the boxes stay the
        // same, so changing device does not move the links.
        if (v.pad) {
            // The button on the box's dark ground, then the words where the keys' stand.
            if (b.button)
                f.add(glyph_sprite(*b.button, {at.x + text_size * 0.55, at.y}, text_size * 1.45,
                                   ink));
            else // the bumpers, which have no glyph of their own
                f.add(outlined_text(b.link == title_link::daily      ? daily_pad_label
                                    : b.link == title_link::all_time ? all_time_pad_label
                                    : b.link == title_link::packs    ? packs_pad_label
                                                                     : practice_pad_label,
                                    {at.x + text_size * 0.55, at.y}, text_size * 0.8, ink,
                                    text_align::centre, text_valign::middle));
            // Starts at a fixed distance from the button, so the words line up whether a glyph or
            // a bumper's label stands before them.
            f.add(outlined_text(b.text, {at.x + text_size * 1.6, at.y}, text_size, ink,
                                text_align::left, text_valign::middle));
        } else {
            f.add(outlined_text(b.key + "   " + b.text, at, text_size, ink, text_align::left,
                                text_valign::middle));
        }
    }
}

// The edges count as inside. The note, the pack's name and the progress bar are not links and give
// nothing.
std::optional<title_link> link_at(const title_links_view& v, vec2 p) {
    for (const link_box& b : boxes(v))
        if (p.x >= b.r.x && p.x <= b.r.x + b.r.width && p.y >= b.r.y && p.y <= b.r.y + b.r.height)
            return b.link;
    return std::nullopt;
}

// Undoes the fit of the view on the display. With the picture at x 100 and 800 wide, pixel 500 in
// a view 1600 wide becomes 800. A pixel in the margins falls outside the view's range and is not
// clamped.
vec2 display_to_overlay(const fit_rect& fit, double view_w, double view_h, vec2 px) {
    // A picture without size, which would divide by zero, gives a point off the view's top left
    // corner.
    if (fit.width <= 0 || fit.height <= 0) return {-1, -1};
    return {(px.x - fit.x) * view_w / fit.width, (px.y - fit.y) * view_h / fit.height};
}

} // namespace gyre
