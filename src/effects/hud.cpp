#include "effects/hud.h"
#include "presentation/effect_art.h"
#include "presentation/screen_layout.h"
#include "presentation/text_measure.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace gyre {

namespace {

// Each text of the overlay with a plate of its own; the two lines of the score share one.
enum plate_group : int { score_plate = 1, notice_plate, summary_plate, badge_plate };

// Room round the letters on a plate, in overlay units.
constexpr double plate_pad = 14;

overlay_text plated(std::string text, vec2 at, double size, const hud_state& h, int group,
                    double alpha, const plate_look& look) {
    overlay_text t;
    t.text = std::move(text);
    t.pos = at;
    t.size = size;
    t.tint = h.ink;
    t.alpha = alpha;
    t.align = text_align::centre;
    t.valign = text_valign::top;
    t.plate = text_plate{group, look.fill, look.alpha, plate_pad};
    return t;
}

// A size at which the text keeps inside `width`, at most `size`.
double fitting(const std::string& text, double size, double width) {
    return std::min(size, width / std::max(1.0, estimated_text_width(text, 1)));
}

// The words of `text` in lines no wider than `width` at `size`, as far as single words allow.
std::vector<std::string> wrapped(const std::string& text, double size, double width) {
    std::vector<std::string> lines;
    std::string line, word;
    const auto flush_word = [&] {
        if (word.empty()) return;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && estimated_text_width(longer, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ')
            flush_word();
        else
            word += c;
    }
    flush_word();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string seconds_text(double s) {
    return std::to_string(static_cast<long long>(std::llround(s))) + " s";
}

void score(const hud_state& h, hud_view view, bool with_record, const plate_look& look, frame& f) {
    if (!h.score) return;
    const vec2 counter = view == hud_view::fixed ? fixed_counter_at : h.counter_at;
    const vec2 record = view == hud_view::fixed ? fixed_record_at : h.record_at;
    if (with_record) {
        overlay_text best =
            plated(h.record, record, font_size(font_id::record), h, score_plate, 1, look);
        best.caption = "BEST";
        best.caption_size = font_size(font_id::caption);
        f.add(std::move(best));
    }
    overlay_text time =
        plated(h.seconds, counter, font_size(font_id::counter), h, score_plate, 1, look);
    time.caption = "TIME";
    time.caption_size = font_size(font_id::caption);
    f.add(std::move(time));
}

void notice(const hud_state& h, hud_view view, const plate_look& look, frame& f) {
    if (h.notice_phase == 0 || h.notice_alpha <= 0) return;
    f.add(plated("PHASE " + std::to_string(h.notice_phase),
                 view == hud_view::fixed ? fixed_notice_at : turning_notice_at,
                 font_size(font_id::announcement), h, notice_plate, h.notice_alpha, look));
}

void summary(const hud_state& h, hud_view view, bool with_record, const plate_look& look,
             frame& f) {
    if (!h.summary || h.summary_alpha <= 0) return;
    const summary_lines said = describe(*h.summary);
    const double a = h.summary_alpha;
    if (view == hud_view::turning) {
        // Under the play button, above the marker: where the eyes are as the run ends.
        f.add(plated(said.time + "   \u00b7   " + said.phase, {1280, turning_summary_top},
                     summary_size, h, summary_plate, a, look));
        double y = turning_summary_top + turning_summary_step;
        if (with_record && !said.margin.empty()) {
            f.add(plated(said.margin, {1280, y}, margin_size, h, summary_plate, a, look));
            y += turning_summary_step;
        }
        if (!h.standing.empty())
            f.add(plated(h.standing, {1280, y}, margin_size, h, summary_plate, a, look));
        return;
    }
    // Under the title in the right margin, a line each, each as wide as the margin allows.
    const double x = fixed_right_margin.middle();
    const double room = fixed_right_margin.width - 2 * plate_pad - 16;
    double y = fixed_summary_top;
    const auto line = [&](const std::string& text, double size) {
        overlay_text t = plated(text, {x, y}, size, h, summary_plate, a, look);
        t.max_width = room;
        f.add(std::move(t));
        y += std::min(size, fitting(text, size, room) * 1.25) * 1.2;
    };
    line(said.time, summary_size * 1.25);
    line(said.phase, summary_size);
    if (with_record)
        for (const std::string& part : wrapped(said.margin, margin_size, room))
            line(part, margin_size);
    for (const std::string& part : wrapped(h.standing, margin_size, room)) line(part, margin_size);
}

void badge(const hud_state& h, const plate_look& look, frame& f) {
    if (!h.badge) return;
    // The plate is measured round its words, with room on the left for the shield.
    overlay_text t = plated("INVULNERABLE (C)", {124, 68}, 34, h, badge_plate, 1, look);
    t.align = text_align::left;
    t.valign = text_valign::middle;
    t.plate.pad = 22;
    t.plate.reach_left = 72;
    t.plate.min_height = 80;
    f.add(std::move(t));
    f.add(overlay_sprite{&sprite_of(effect_sprite::shield), 0, {78, 68}, 0.85, h.ink, 1});
}

} // namespace

summary_lines describe(const run_summary& s) {
    summary_lines out;
    out.time = "TIME " + std::to_string(s.seconds);
    out.phase = "PHASE " + std::to_string(s.phase);
    const double before = std::floor(s.record_before);
    if (s.seconds > before) {
        out.margin = before > 0
                         ? "New record, " + seconds_text(s.seconds - before) + " past the old one"
                         : "New record";
    } else if (std::floor(s.record) > 0) {
        // With no record yet, and none made, there is nothing to measure the run against.
        const double short_by = std::floor(s.record) - s.seconds;
        out.margin =
            short_by > 0 ? seconds_text(short_by) + " short of your best" : "Level with your best";
    }
    return out;
}

void draw_hud(const hud_state& h, hud_view view, bool with_record, frame& f) {
    const plate_look look = plate_for(h.ink);
    score(h, view, with_record, look, f);
    notice(h, view, look, f);
    summary(h, view, with_record, look, f);
    badge(h, look, f);
}

} // namespace gyre
