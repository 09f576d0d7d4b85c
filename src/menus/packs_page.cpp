/*
 * Answers and draws the list of packs from one packs_view, which holds the rows, the focus, the
 * first row in sight and a note. `answer_packs_page` moves the focus, scrolls the list to it and
 * reports a wish to play, check or leave; it starts nothing itself. `draw_packs_page` only reads
 * the view. Both take their rows from the same boxes, so pointing follows what is drawn.
 */
#include "menus/packs_page.h"
#include "core/field.h"
#include "menus/list_scroll.h"
#include "menus/style.h"
#include "playfield/run_record.h"
#include "presentation/labels.h"
#include "presentation/screen_layout.h"
#include <algorithm>

namespace gyre {

namespace {

constexpr colour ink = menu_style::ink;
constexpr colour faint = menu_style::dim_ink;
constexpr colour refused{255, 150, 130};
constexpr colour passed_tint{120, 214, 150};
constexpr colour bar_track{60, 66, 84};
constexpr colour bar_fill{120, 190, 235};

constexpr double panel_x = 200, panel_y = 110;
constexpr double rows_top = 380, row_h = 92, rows_x = 300, rows_w = view_width - 600;

overlay_text label(std::string text, vec2 at, double size, colour tint = ink,
                   text_align align = text_align::centre) {
    return outlined_text(std::move(text), at, size, tint, align);
}

// A row's cell, centred on the row's middle.
overlay_text cell_text(std::string text, vec2 at, double size, colour tint, text_align align) {
    return outlined_text(std::move(text), at, size, tint, align, text_valign::middle);
}

overlay_text on_bar(std::string text, vec2 at, double size, text_align align) {
    overlay_text t = cell_text(std::move(text), at, size, menu_style::bar_ink, align);
    t.outline_width = 0;
    return t;
}

// Rows are placed from the first in sight: with `first` at 3, row 5 stands at 380 + 2 * 92 = 564.
// The box is 8 shorter than the step, and a point in that gap hits no row.
overlay_box row_box(const packs_view& v, int row) {
    return {rows_x, rows_top + (row - v.first) * row_h, rows_w, row_h - 8};
}

int rows_of(const packs_view& v) {
    return static_cast<int>(v.rows.size());
}

// The focus always in sight: the list scrolls to it.
void follow_focus(packs_view& v) {
    // An empty list comes out with focus 0, which is no row, so code that indexes by the focus
    // must still test it against the row count.
    keep_in_sight(v.focus, v.first, rows_of(v), packs_rows_shown);
}

// A state's words cut to fit beside the other columns.
std::string cut(std::string text, std::size_t longest) {
    if (text.size() <= longest) return text;
    // `longest` counts bytes, not characters. A cut that falls inside a UTF-8 character moves back
    // to its start: with a two-byte letter on bytes 21 and 22, a cut at 22 keeps bytes 0 to 20 and
    // then adds the ellipsis.
    std::size_t at = longest;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return text.substr(0, at) + "\u2026";
}

colour tint_of(pack_state s) {
    switch (s) {
    case pack_state::passed:
        return passed_tint;
    case pack_state::failed:
    case pack_state::unreadable:
        return refused;
    default:
        return faint;
    }
}

// Turns the focused row into an answer by its state. Only a passed pack sets `play` and only an
// unchecked one sets `check`; the other states just leave a note saying why nothing starts.
void choose(packs_view& v, packs_answer& out) {
    if (v.focus < 0 || v.focus >= rows_of(v)) return;
    const pack_entry& e = v.rows[static_cast<std::size_t>(v.focus)];
    switch (e.state) {
    case pack_state::passed:
        out.play = v.focus;
        v.note.clear();
        return;
    case pack_state::unchecked:
        out.check = v.focus;
        v.note = e.name + " is being checked: it plays once every attack is proven survivable";
        return;
    case pack_state::checking:
        v.note = e.name + " is still being checked";
        return;
    case pack_state::failed:
        v.note = e.name + " cannot be played: " + (e.reason.empty() ? "it failed" : e.reason);
        return;
    case pack_state::unreadable:
        v.note = e.reason.empty() ? e.name + " does not read" : e.reason;
        return;
    }
}

} // namespace

std::optional<int> packs_row_at(const packs_view& v, vec2 p) {
    // Rows scrolled out of sight are left out, since row_box would give them a box above or below
    // the list.
    const int last = std::min(rows_of(v), v.first + packs_rows_shown);
    for (int i = v.first; i < last; ++i)
        if (row_box(v, i).contains(p)) return i;
    return std::nullopt;
}

packs_answer answer_packs_page(packs_view& v, const menu_moves& m) {
    packs_answer out;
    if (m.back) {
        out.back = true;
        return out;
    }
    const int before = v.focus;
    // This can step off the list, as from 0 to -1. follow_focus clamps it below, so the list stops
    // at its ends where the main menu goes round.
    v.focus += (m.down ? 1 : 0) - (m.up ? 1 : 0);
    if (m.pointer_moved && m.pointer)
        if (const auto r = packs_row_at(v, *m.pointer)) v.focus = *r;
    follow_focus(v);
    // The note belonged to the row just left. Clearing it before the choice below lets a note set
    // in this tick stay.
    if (v.focus != before) v.note.clear();
    if (m.release && m.pointer) {
        // The row is looked up again because follow_focus may have scrolled the list under the
        // pointer.
        if (const auto r = packs_row_at(v, *m.pointer)) {
            v.focus = *r;
            choose(v, out);
        }
    } else if (m.accept) {
        choose(v, out);
    }
    return out;
}

void draw_packs_page(const packs_view& v, frame& f) {
    const double cx = view_width / 2;
    f.add(overlay_rect{0, 0, view_width, view_height, black, 0.72, 0});
    f.add(overlay_rect{panel_x, panel_y, view_width - 2 * panel_x, view_height - 2 * panel_y,
                       menu_style::panel_colour, 0.92, 36});
    f.add(label("Packs", {cx, 220}, 110));
    if (!v.folder.empty()) f.add(label("Put packs in " + v.folder, {cx, 310}, 36, faint));

    const int last = std::min(rows_of(v), v.first + packs_rows_shown);
    for (int i = v.first; i < last; ++i) {
        const pack_entry& e = v.rows[static_cast<std::size_t>(i)];
        const overlay_box b = row_box(v, i);
        const bool focused = i == v.focus;
        if (focused)
            f.add(
                overlay_rect{b.x - 16, b.y, b.width + 32, b.height, menu_style::bar_colour, 1, 12});
        const double mid = b.y + b.height / 2;
        const auto cell = [&](std::string text, double x, double size, colour tone,
                              text_align align) {
            // On the focused row the bar's ink replaces the column's tone, so a state's own colour
            // shows only on the other rows.
            f.add(focused ? on_bar(std::move(text), {x, mid}, size, align)
                          : cell_text(std::move(text), {x, mid}, size, tone, align));
        };
        cell(cut(e.name, 22), b.x, 42, ink, text_align::left);
        if (!e.author.empty())
            cell("by " + cut(e.author, 24), b.x + 560, 34, faint, text_align::left);
        if (e.state != pack_state::unreadable)
            cell(std::to_string(e.attacks) + (e.attacks == 1 ? " attack" : " attacks"), b.x + 1050,
                 34, faint, text_align::left);
        if (e.state == pack_state::checking) {
            // The check's bar, with its figure beside.
            const double bx = b.x + 1290, bw = 150, bh = 18;
            f.add(overlay_rect{bx, mid - bh / 2, bw, bh, bar_track, 1, bh / 2});
            f.add(overlay_rect{bx, mid - bh / 2, bw * std::clamp(e.progress, 0.0, 1.0), bh,
                               bar_fill, 1, bh / 2});
            // The cast drops the fraction, so 0.996 reads 99% and 100% appears only once the
            // progress reaches 1.
            cell(std::to_string(static_cast<int>(std::clamp(e.progress, 0.0, 1.0) * 100)) + "%",
                 bx + bw + 20, 34, faint, text_align::left);
        } else {
            const std::string words = e.state == pack_state::failed       ? "failed"
                                      : e.state == pack_state::unreadable ? "does not read"
                                                                          : state_text(e);
            cell(words, b.x + 1290, 34, tint_of(e.state), text_align::left);
        }
        if (e.state != pack_state::unreadable)
            cell(e.record ? "record " + whole_number_text(*e.record) + " s" : "no record yet",
                 b.x + b.width, 34, faint, text_align::right);
    }
    if (v.first > 0) f.add(label("\u25b2", {cx, rows_top - 34}, 32, faint));
    if (last < rows_of(v))
        f.add(label("\u25bc", {cx, rows_top + packs_rows_shown * row_h + 10}, 32, faint));

    // What the focused pack's verdict says, or the note of the last choice.
    std::string line = v.note;
    colour tone = menu_style::note_colour;
    if (v.focus >= 0 && v.focus < rows_of(v)) {
        const pack_entry& e = v.rows[static_cast<std::size_t>(v.focus)];
        const bool refused_row = e.state == pack_state::failed || e.state == pack_state::unreadable;
        // A note comes before the verdict, but the line takes the refused tint for such a row
        // either way.
        if (line.empty() && refused_row) line = state_text(e);
        if (refused_row) tone = refused;
    }
    // The listing's problem comes last, so a note or a verdict hides it while there is one.
    if (line.empty() && !v.problem.empty()) {
        line = "The packs cannot be listed: " + v.problem;
        tone = refused;
    }
    if (!line.empty()) f.add(label(cut(line, 110), {cx, view_height - 230}, 36, tone));
    // The hint shows for a single row as well as for none. It stands at 380 + 3 * 92 = 656, clear
    // of that row, whose box ends at 464. After a failed listing it is left out, as a short list
    // then says nothing of the packs there are.
    if (rows_of(v) <= 1 && v.problem.empty())
        f.add(label("No packs of your own yet: a pack is a .gyre-pack file (see docs/packs.md).",
                    {cx, rows_top + 3 * row_h}, 40, faint));
    f.add(label("\u2191 \u2193  choose     Enter or A: play     Escape or B: back",
                {cx, view_height - 150}, 40, faint));
}

} // namespace gyre
