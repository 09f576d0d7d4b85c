/*
 * Turns the menu's state into rectangles, texts and glyphs added to a frame's overlay, reading the
 * options, keys and world without changing them. One entry point picks a page by the state's
 * current page; the page takes its geometry from a shared layout, puts down a panel, then its
 * rows, then its footer lines. What is added later covers what was added earlier, so backgrounds
 * go in before the texts on them. The other entry point works only while no menu is open, and
 * places a start key relative to a hint it looks up in the frame, so that hint must have been
 * added first.
 */
#include "menus/view.h"
#include "core/field.h"
#include "core/world.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "menus/layout.h"
#include "menus/style.h"
#include "playfield/player.h"
#include "presentation/contrast.h"
#include "presentation/screen_layout.h"
#include "presentation/sprites.h"
#include "presentation/text_measure.h"
#include "presentation/view.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

using namespace menu_style;

// The position's y is the vertical middle of the text, so callers pass a row's or a pill's centre
// and need no offset for the text's size. Only `align` decides what x means: left edge, centre or
// right edge.
overlay_text text(std::string s, vec2 at, double size, colour tint, text_align align,
                  double alpha = 1) {
    overlay_text t;
    t.text = std::move(s);
    t.pos = at;
    t.size = size;
    t.tint = tint;
    t.alpha = alpha;
    t.align = align;
    t.valign = text_valign::middle;
    return t;
}

overlay_rect rect(const area& b, colour fill, double alpha, double corner) {
    return overlay_rect{b.x, b.y, b.width, b.height, fill, alpha, corner};
}

// Option rows take their label from the option table; the switch names only the others. The two
// marker values, first_option and count, have no name of their own here and fall through to the
// empty string unless option_of claims them.
std::string row_label(main_row r) {
    if (const auto o = option_of(r)) return std::string(info(*o).label);
    switch (r) {
    case main_row::resume:
        return "Resume";
    case main_row::controls:
        return "Controls";
    case main_row::boards:
        return "Online boards";
    case main_row::stats:
        return "Stats";
    case main_row::quit:
        return "Quit";
    case main_row::first_option:
    case main_row::count:
        break;
    }
    return "";
}

// Dims the whole view first, then adds a rim, the panel, its heading and a thin rule under it. The
// rim is a larger rectangle showing from behind the panel: 3 units wider on each side, with a
// corner of 43 against the panel's 40, so both curves share a centre.
void panel(frame& f, const page_layout& l, const char* heading, double dim) {
    f.add(overlay_rect{0, 0, view_width, view_height, black, dim, 0});
    area edge = l.panel;
    edge.x -= 3;
    edge.y -= 3;
    edge.width += 6;
    edge.height += 6;
    f.add(rect(edge, white, 0.10, 43));
    f.add(rect(l.panel, panel_colour, 0.95, 40));
    f.add(text(heading, l.heading, heading_size, white, text_align::centre));
    f.add(overlay_rect{l.panel.x + 80, l.heading.y + 78, l.panel.width - 160, 3, white, 0.12, 1});
}

// The row's bar when focused, and the colour its texts take.
colour row_back(frame& f, const area& row, bool focused) {
    if (!focused) return ink;
    // The bar is opaque, so a row's texts must be added after this call, in the colour it returns.
    f.add(rect(row, bar_colour, 1, 22));
    return bar_ink;
}

// The value is a percentage from 0 to 100. At 0 the left arrow fades to 0.25, at 100 the right one
// does, and anywhere between both stand at 0.9.
void level_value(frame& f, const area& row, int value, colour tone) {
    const area v = value_area(row);
    const vec2 c = v.centre();
    f.add(text(std::to_string(value) + "%", c, row_text_size, tone, text_align::centre));
    // The arrows say which way the row turns; at an end the one that cannot is faint.
    f.add(text("\u25C0", {v.x + 28, c.y}, row_text_size * 0.62, tone, text_align::centre,
               value > 0 ? 0.9 : 0.25));
    f.add(text("\u25B6", {v.x + v.width - 28, c.y}, row_text_size * 0.62, tone, text_align::centre,
               value < 100 ? 0.9 : 0.25));
}

void switch_value(frame& f, const area& row, bool on) {
    const area v = value_area(row);
    // 92 is half of 184, which centres the pill in the value area; it keeps 12 units clear above
    // and below. The corner of half its height gives it round ends.
    const area pill{v.centre().x - 92, v.y + 12, 184, v.height - 24};
    f.add(rect(pill, on ? on_colour : off_colour, 1, pill.height / 2));
    f.add(text(on ? "On" : "Off", pill.centre(), row_text_size * 0.82, white, text_align::centre));
}

// The first living entity of T's kind in a world that is only looked at.
template <class T> const T* first_seen(const world& w) {
    // Dead entities can still be in the list, so they are passed over. The match on kind is what
    // makes the static_cast to T valid.
    for (const entity* e : w.entities())
        if (!e->dead && e->kind == T::kind_of) return static_cast<const T*>(e);
    // Null when the world holds no living T; each caller checks for it before reading.
    return nullptr;
}

// A world without the sound toggle counts as not muted.
bool sound_muted(const world& w) {
    const sound_option* toggle = first_seen<sound_option>(w);
    return toggle && toggle->state == 1;
}

// Serves both the title and a paused run: the pause changes the heading, the dimming, the first
// row's label and whether a way back is offered in the footer.
void main_page(const menu_scene& s, frame& f) {
    const page_layout l = layout_of(menu_page::main, view_width, view_height);
    const bool paused = s.state.over_pause();
    panel(f, l, paused ? "Paused" : "Options", paused ? 0.62 : 0.5);
    // The loop index is at once the main_row value, the index into the layout's rows and the
    // number compared with the focus, so the three must keep the same order.
    for (int i = 0; i < main_rows; ++i) {
        const auto r = static_cast<main_row>(i);
        const area& row = l.rows[static_cast<std::size_t>(i)];
        const colour tone = row_back(f, row, s.state.focus() == i);
        // The first row's words depend on the pause, so they bypass row_label.
        std::string label = r == main_row::resume ? first_row_label(paused) : row_label(r);
        // The volume keeps its own percentage while the toggle mutes the sound; the suffix
        // explains why a level such as 80% is not heard.
        if (r == row_of(option::volume) && sound_muted(s.game)) label += "  (sound off)";
        f.add(text(label, {row.x + 36, row.centre().y}, row_text_size, tone, text_align::left));
        if (const auto o = option_of(r)) {
            // An option is either a level, shown as a percentage between arrows, or a switch,
            // shown as On or Off.
            if (info(*o).level)
                level_value(f, row, s.options[*o], tone);
            else
                switch_value(f, row, s.options.on(*o));
        } else if (r == main_row::controls || r == main_row::boards || r == main_row::stats) {
            // The chevron marks rows that open a further page; Resume and Quit get none.
            f.add(text("\u203A", {row.x + row.width - 44, row.centre().y}, row_text_size * 1.3,
                       tone, text_align::centre));
        }
    }
    if (s.device == prompt_device::pad) {
        const pad_prompt prompts[] = {{{pad_glyph::dpad}, "choose and change"},
                                      {{pad_glyph::a}, "select"},
                                      {{pad_glyph::b}, "back"}};
        // "back" stands last in the array so that taking the first two drops it when paused,
        // matching the keyboard hint, which leaves out Esc then.
        add_prompt_line(f, std::span(prompts).first(paused ? 2 : 3), l.footer, hint_size, dim_ink);
    } else {
        const std::string hint =
            paused ? "\u2191 \u2193  choose     \u2190 \u2192  change     Enter  select"
                   : "\u2191 \u2193  choose     \u2190 \u2192  change     Enter  "
                     "select     Esc  back";
        f.add(text(hint, l.footer, hint_size, dim_ink, text_align::centre));
    }
    if (paused)
        f.add(text("The run waits until you choose Resume.",
                   {l.footer.x, l.footer.y + l.footer_step}, footer_size, dim_ink,
                   text_align::centre));
}

// Waiting wins over focus for the fill, and an empty name shows as a dash. The text's width is
// estimated at size 1, so dividing the room by it gives the largest size that fits: a cap 240 wide
// and a name 9 wide give (240 - 24) / 9 = 24. The floor of 1.0 on the width guards the division.
void key_cap(frame& f, const area& place, const std::string& name, bool focused, bool waiting) {
    const colour fill = waiting ? wait_colour : focused ? bar_colour : cap_colour;
    f.add(rect(place, fill, 1, 16));
    const std::string shown = waiting ? "Press a key" : name.empty() ? "\u2014" : name;
    const colour tone = waiting || focused ? bar_ink : name.empty() ? dim_ink : ink;
    // A long name shrinks to stay inside its cap.
    const double size = std::min(
        row_text_size * 0.8, (place.width - 24) / std::max(1.0, estimated_text_width(shown, 1)));
    f.add(text(shown, place.centre(), size, tone, text_align::centre));
}

// Also draws the capture page, with the layout of the controls page, so nothing moves when a key
// is awaited.
void controls_page(const menu_scene& s, frame& f) {
    const page_layout l = layout_of(menu_page::controls, view_width, view_height);
    panel(f, l, "Controls", s.state.over_pause() ? 0.62 : 0.5);
    const bool waiting = s.state.page() == menu_page::capture;
    for (int i = 0; i < controls_rows; ++i) {
        const area& row = l.rows[static_cast<std::size_t>(i)];
        const bool focused = s.state.focus() == i;
        // The first action_count rows are actions, indexed by their enum value; the rows after
        // them are the page's own commands.
        if (i < static_cast<int>(action_count)) {
            const auto a = static_cast<action>(i);
            // Here the focus lies on one key of the row, so the row gets only a faint wash and the
            // strong bar colour is left to the cap.
            if (focused) f.add(rect(row, white, 0.08, 22));
            f.add(text(action_label(a), {row.x + 36, row.centre().y}, row_text_size,
                       focused ? white : ink, text_align::left));
            // The caps lie in one flat list, row by row. With two keys to an action, the second
            // key of row 3 is place 3 * 2 + 1 = 7.
            for (std::size_t k = 0; k < keys_per_action; ++k) {
                const key_code code = s.keys.of(a)[k];
                const bool here = focused && s.state.place() == k;
                // The focused cap is passed as either focused or waiting, not both, since
                // `waiting` splits the two flags.
                key_cap(f, l.places[static_cast<std::size_t>(i) * keys_per_action + k],
                        code == keys::none ? "" : key_label(code, s.names), here && !waiting,
                        here && waiting);
            }
        } else {
            // These rows have no caps, so they take the full focus bar.
            const colour tone = row_back(f, row, focused);
            const char* label =
                i == static_cast<int>(controls_row::reset) ? "Reset to defaults" : "Back";
            f.add(text(label, {row.x + 36, row.centre().y}, row_text_size, tone, text_align::left));
        }
    }
    const bool pad = s.device == prompt_device::pad;
    // The keys are the keyboard's: while one is awaited the footer speaks of the keyboard.
    if (pad && !waiting) {
        // Unlike the main page, this list is shown whole: B leads back whether or not a run is
        // paused.
        const pad_prompt prompts[] = {{{pad_glyph::a}, "change a key"},
                                      {{pad_glyph::dpad}, "first or second key"},
                                      {{pad_glyph::b}, "back"}};
        add_prompt_line(f, prompts, l.footer, hint_size, dim_ink);
    } else {
        const std::string hint = waiting ? "Press the new key     Esc  keep the old one     "
                                           "Delete  clear this place"
                                         : "Enter  change a key     \u2190 \u2192  first or "
                                           "second key     Esc  back";
        f.add(text(hint, l.footer, hint_size, dim_ink, text_align::centre));
    }
    f.add(text("Always:  R (held) restart   Backspace quit   C invulnerability   F11 fullscreen",
               {l.footer.x, l.footer.y + l.footer_step}, hint_size, dim_ink, text_align::centre));
    const vec2 pad_line{l.footer.x, l.footer.y + 2 * l.footer_step};
    // Tests the device alone, not `waiting`: the pad's own controls stay on show while a keyboard
    // key is awaited.
    if (pad) {
        const pad_prompt prompts[] = {{{pad_glyph::dpad, pad_glyph::stick}, "steer"},
                                      {{pad_glyph::a}, "start"},
                                      {{pad_glyph::start}, "pause"},
                                      {{pad_glyph::back}, "controls"}};
        add_prompt_line(f, prompts, pad_line, hint_size, dim_ink);
    } else {
        f.add(text("Pad:  d-pad or stick steer   A start   Start pause   B back", pad_line,
                   hint_size, dim_ink, text_align::centre));
    }
    if (!s.state.note().empty())
        f.add(text(s.state.note(), l.note, footer_size, note_colour, text_align::centre));
}

// A value written at the right of its row, shrunk to fit the room it has.
void row_value(frame& f, const area& row, const std::string& value, colour tone) {
    // The value may take 62% of the row, leaving the rest to the label at the left. On a row 1000
    // wide the room is 620, so a value 31 wide at size 1 is drawn at size 20 at most.
    const double room = row.width * 0.62;
    const double size =
        std::min(row_text_size * 0.8, room / std::max(1.0, estimated_text_width(value, 1)));
    f.add(text(value, {row.x + row.width - 36, row.centre().y}, size, tone, text_align::right));
}

// Covers three states: the list of rows, the same list while a name is typed, and the question
// before deleting, which has its own rows and returns early.
void boards_page(const menu_scene& s, frame& f) {
    const menu_page page = s.state.page();
    const page_layout l = layout_of(page, view_width, view_height);
    panel(f, l, page == menu_page::boards_delete ? "Delete my runs?" : "Online boards",
          s.state.over_pause() ? 0.62 : 0.5);
    const boards_page_info& b = s.state.boards();
    if (page == menu_page::boards_delete) {
        for (int i = 0; i < delete_rows; ++i) {
            const area& row = l.rows[static_cast<std::size_t>(i)];
            const colour tone = row_back(f, row, s.state.focus() == i);
            f.add(text(i == static_cast<int>(delete_row::confirm) ? "Delete them" : "Keep them",
                       {row.x + 36, row.centre().y}, row_text_size, tone, text_align::left));
        }
        // Names the service, so the player sees which server the deletion concerns.
        f.add(text("Your runs and your name leave " + b.service + " for good.", l.footer,
                   footer_size, dim_ink, text_align::centre));
        f.add(text("\u2191 \u2193  choose     Enter  select     Esc  back",
                   {l.footer.x, l.footer.y + l.footer_step}, hint_size, dim_ink,
                   text_align::centre));
        // The question shows neither the status nor the note that the list draws below.
        return;
    }
    // Typing changes only the name row and the hint; the rest of the page is drawn as before.
    const bool typing = page == menu_page::boards_name;
    for (int i = 0; i < boards_rows; ++i) {
        const auto r = static_cast<boards_row>(i);
        const area& row = l.rows[static_cast<std::size_t>(i)];
        const colour tone = row_back(f, row, s.state.focus() == i);
        const char* label = r == boards_row::enabled   ? "Online boards"
                            : r == boards_row::service ? "Server"
                            : r == boards_row::name    ? "Name"
                            : r == boards_row::remove  ? "Delete my runs"
                                                       : "Back";
        f.add(text(label, {row.x + 36, row.centre().y}, row_text_size, tone, text_align::left));
        if (r == boards_row::enabled) switch_value(f, row, b.on);
        if (r == boards_row::service)
            row_value(f, row, b.service.empty() ? "none set" : b.service, tone);
        if (r == boards_row::name) {
            // While typing, the row shows the unfinished text with an underscore as its caret; the
            // stored name comes back into view once typing ends. An empty stored name shows as a
            // dash.
            if (typing && s.state.focus() == i)
                row_value(f, row, s.state.typed_name() + "_", tone);
            else
                row_value(f, row, b.name.empty() ? "\u2014" : b.name, tone);
        }
    }
    if (!s.state.note().empty())
        f.add(text(s.state.note(), l.note, footer_size, note_colour, text_align::centre));
    // The status takes the footer's first line, so the key hint moves one step down.
    f.add(text(b.status, l.footer, footer_size, dim_ink, text_align::centre));
    const std::string hint = typing ? "Type your name     Enter  keep it     Esc  the old one     "
                                      "Pad Y  make one up"
                                    : "\u2191 \u2193  choose     Enter  select     Pad Y on Name  "
                                      "make one up     Esc  back";
    f.add(text(hint, {l.footer.x, l.footer.y + l.footer_step}, hint_size, dim_ink,
               text_align::centre));
}

void countdown(const menu_scene& s, frame& f) {
    const int left = s.state.countdown_left();
    // The veil thins as the count falls: with countdown_ticks - 1 left the share is 1 and the
    // alpha 0.45. The added 1 keeps a trace of it on the last tick, when 0 are left.
    const double share = static_cast<double>(left + 1) / countdown_ticks;
    f.add(overlay_rect{0, 0, view_width, view_height, black, 0.45 * share, 0});
    // Where the marker is, ringed, so the hands find it before the field moves.
    if (const player* p = first_seen<player>(s.game)) {
        // The marker's position is in field coordinates; the conversion takes the frame, so the
        // ring lands where that frame shows the marker.
        const vec2 at = field_to_overlay(f, p->pos());
        // Swings the ring's size between 0.88 and 1.12 of 230, one swing in about 18 ticks (2 pi /
        // 0.35). It follows the ticks left, not a clock.
        const double pulse = 1 + 0.12 * std::sin(left * 0.35);
        overlay_text ring = text("\u25EF", at, 230 * pulse, white, text_align::centre, 0.95);
        ring.outline = black;
        ring.outline_width = 6;
        f.add(ring);
    }
    // Splits the countdown into three equal parts. With 180 ticks, 179 to 120 left show 3, 119 to
    // 60 show 2 and 59 to 0 show 1. A tick count that is not a multiple of three can show a 4 at
    // first: with 181, 180 / 60 + 1.
    overlay_text digit = text(std::to_string(left / (countdown_ticks / 3) + 1),
                              {view_width / 2, view_height * 0.42}, 320, white, text_align::centre);
    digit.outline = black;
    digit.outline_width = 10;
    f.add(digit);
}

// The first start key in a key cap beside the hint's arrows, while a run waits to start.
void start_key(const menu_scene& s, frame& f) {
    const play_button* button = first_seen<play_button>(s.game);
    // State 0 is the button waiting for a start; in any other state, or with no button at all,
    // there is nothing to prompt for.
    if (!button || button->state != 0) return;
    const bool pad = s.device == prompt_device::pad;
    const key_code k = s.keys.of(action::start)[0];
    // Only the first key of the action is shown, so an empty first place hides the cap on the
    // keyboard. The pad's A needs no binding and is drawn regardless.
    if (k == keys::none && !pad) return;
    const std::optional<hint_on_screen> hint = find_hint(f);
    // Scale, place, tint and alpha all come from the hint, so without one the cap has nothing to
    // follow.
    if (!hint) return;
    // The hint hangs upright below the marker: its arrows' caps stand 45 to 155 of its 200
    // high, from 70 left of its middle; this cap stands left of them.
    const double k_units = hint->scale;
    const vec2 origin = hint->origin;
    const colour tint = hint->tint;
    const double alpha = hint->alpha;
    // In the hint's units the cap is centred 480 left of its origin and 170 below. At 190 wide it
    // ends 385 left, which leaves a gap of 35 before the stroke that begins 350 left.
    const vec2 centre{origin.x + (-480) * k_units, origin.y + 170 * k_units};
    const double w = 190 * k_units, h = 110 * k_units;
    const area outer{centre.x - w / 2, centre.y - h / 2, w, h};
    const area inner{outer.x + 8 * k_units, outer.y + 8 * k_units, w - 16 * k_units,
                     h - 16 * k_units};
    // Drawn as the hint's own caps are: a rim in its colour round an 18% fill of it, and
    // round that the outline that makes the hint stand out from the field.
    const colour edge = rim_colour(f.background);
    // The width of the outline, added on each side of the key cap and to the radius of the pad's
    // disc.
    const double r = 4 * k_units;
    // A stroke between starting and steering, like the hint's between keys and mouse.
    const overlay_rect stroke{origin.x - 350 * k_units,
                              centre.y - 30 * k_units,
                              6 * k_units,
                              60 * k_units,
                              tint,
                              0.45 * alpha,
                              3 * k_units};
    if (pad) {
        // The pad's A drawn as the hint's caps are: its ring in the hint's colour round an
        // 18% fill of it, and round that the outline that makes it stand out from the field.
        const double d = h * 1.1;
        // A square whose corner radius is half its side comes out as a circle.
        const auto disc = [&](double radius, colour c) {
            f.add(rect(area{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, c, alpha,
                       radius));
        };
        // Largest first: the outline disc, then the smaller fill, then the glyph with its ring on
        // top. In the hint's units d is 121, so the radii are about 62 and 54.
        disc(d * 0.48 + r, edge);
        disc(d * 0.45, blend(f.background, tint, 0.18));
        f.add(glyph_sprite(pad_glyph::a, centre, d, tint, alpha));
        f.add(stroke);
        return;
    }
    // Three rectangles stacked from the outside in: outline, rim, fill. The corners of 28, 24 and
    // 16 shrink by the same 4 and 8 as the edges do, which keeps the rim even round the bends.
    f.add(rect(area{outer.x - r, outer.y - r, outer.width + 2 * r, outer.height + 2 * r}, edge,
               alpha, 28 * k_units));
    f.add(rect(outer, tint, alpha, 24 * k_units));
    f.add(rect(inner, blend(f.background, tint, 0.18), alpha, 16 * k_units));
    const std::string name = key_label(k, s.names);
    // Leaves 18 units free at each side: a name 7 wide at size 1 gets (190 - 36) / 7 = 22 units,
    // while a short one stops at 44.
    const double size = std::min(44 * k_units, (w - 36 * k_units) / estimated_text_width(name, 1));
    overlay_text label = text(name, centre, size, tint, text_align::centre, alpha);
    label.outline = edge;
    label.outline_width = 3 * k_units;
    f.add(label);
    f.add(stroke);
}

} // namespace

const char* first_row_label(bool paused) {
    return paused ? "Resume" : "Back";
}

void draw_scene_marks(const menu_scene& s, frame& f) {
    // Any open page, the countdown included, suppresses the start key.
    if (s.state.page() == menu_page::closed) start_key(s, f);
}

// A closed menu adds nothing. Pages that are steps of another, such as capture within controls,
// share its function, which reads the page again to tell them apart. With no default case, a new
// page value needs its own case here to be drawn.
void draw_menus(const menu_scene& s, frame& f) {
    switch (s.state.page()) {
    case menu_page::closed:
        break;
    case menu_page::main:
        main_page(s, f);
        break;
    case menu_page::controls:
    case menu_page::capture:
        controls_page(s, f);
        break;
    case menu_page::countdown:
        countdown(s, f);
        break;
    case menu_page::boards:
    case menu_page::boards_name:
    case menu_page::boards_delete:
        boards_page(s, f);
        break;
    }
}

} // namespace gyre
