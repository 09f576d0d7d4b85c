/*
 * Runs the menus one tick at a time: `update` lays out the current page, finds the row under the
 * pointer and hands the moves to that page's handler. Handlers write straight into the caller's
 * options and keys, and the outcome they return says what changed. The focus outlives a change of
 * page: capture reads the row left by the controls page as the action to rebind. A click spans
 * ticks, so the press remembers its row and the release counts only on the same one.
 */
#include "menus/menu.h"
#include "menus/layout.h"
#include <algorithm>

namespace gyre {

namespace {

// The row `by` rows on from `row`, round the page.
int moved(int row, int by, int rows) {
    // The second remainder mends a negative one: from row 0 by -1 of 7 rows, the first gives -1
    // and the second 6.
    return ((row + by) % rows + rows) % rows;
}

} // namespace

const char* action_label(action a) {
    switch (a) {
    case action::left:
        return "Left";
    case action::right:
        return "Right";
    case action::pause:
        return "Pause";
    case action::start:
        return "Start";
    case action::count:
        break;
    }
    return "";
}

// A row above the options gives a negative index and one below them an index past the last, so
// both give no option.
std::optional<option> option_of(main_row r) {
    const int i = static_cast<int>(r) - static_cast<int>(main_row::first_option);
    if (i < 0 || i >= static_cast<int>(option_count)) return std::nullopt;
    return static_cast<option>(i);
}

void menu::open_main(bool over_pause) {
    page_ = menu_page::main;
    over_pause_ = over_pause;
    focus_ = static_cast<int>(main_row::resume);
    pressed_row_ = -1;
}

void menu::close() {
    page_ = menu_page::closed;
    over_pause_ = false;
    countdown_ = 0;
    pressed_row_ = -1;
    note_.clear();
    note_left_ = 0;
}

// Outside the countdown this does nothing. over_pause_ is left as it was, so choosing Resume again
// starts a full countdown.
void menu::hold() {
    if (page_ != menu_page::countdown) return;
    page_ = menu_page::main;
    focus_ = static_cast<int>(main_row::resume);
    countdown_ = 0;
}

void menu::say(std::string text) {
    note_ = std::move(text);
    note_left_ = note_ticks;
}

menu_outcome menu::update(const menu_moves& m, game_options& options, controls& keys,
                          const key_names& names, double width, double height) {
    // Testing before the decrement keeps a spent note at 0 rather than letting the count run below
    // it.
    if (note_left_ > 0 && --note_left_ == 0) note_.clear();
    const page_layout layout = layout_of(page_, width, height);
    std::size_t place = 0;
    const int pointed = m.pointer ? layout.row_at(*m.pointer, place) : -1;
    switch (page_) {
    case menu_page::closed:
        return {};
    case menu_page::countdown: {
        menu_outcome out;
        // Back is tested first, so it wins even on the tick in which the count has run out.
        if (m.back) {
            hold();
        } else if (countdown_ == 0) {
            close();
            out.resumed = true;
        } else {
            --countdown_;
        }
        return out;
    }
    case menu_page::main:
        return update_main(m, options, layout, pointed);
    case menu_page::controls:
        return update_controls(m, keys, pointed, place);
    case menu_page::capture:
        return update_capture(m, keys, names);
    case menu_page::boards:
        return update_boards(m, pointed);
    case menu_page::boards_name:
        return update_boards_name(m);
    case menu_page::boards_delete:
        return update_boards_delete(m, pointed);
    }
    return {};
}

// `direction` is -1 or 1 for a turn and 0 for a plain choice. A toggle flips whichever it is; only
// levels tell the three apart.
void menu::choose_main(main_row r, int direction, game_options& options, menu_outcome& out) {
    if (const auto o = option_of(r)) {
        int& value = options[*o];
        const int before = value;
        if (!info(*o).level) {
            value = value ? 0 : 1;
        } else {
            // Levels move in steps of ten, from wherever a hand-edited file left them.
            const int up = (value / level_step + 1) * level_step;
            // Both go to the nearest ten beyond the value: 47 gives 50 up and 40 down, while 50
            // gives 60 and 40.
            const int down = ((value + level_step - 1) / level_step - 1) * level_step;
            if (direction > 0)
                value = std::min(100, up);
            else if (direction < 0)
                value = std::max(0, down);
            else // chosen at the top, a level goes round to silence
                value = value >= 100 ? 0 : std::min(100, up);
        }
        // A level already at its end does not move, as 100 turned up stays 100, and is then not
        // reported.
        if (value != before) out.options_changed[static_cast<std::size_t>(*o)] = true;
        return;
    }
    if (direction != 0) return; // the other rows are chosen, not turned
    switch (r) {
    case main_row::resume:
        if (over_pause_) {
            page_ = menu_page::countdown;
            // The tick of the choice counts as the first of the countdown.
            countdown_ = countdown_ticks - 1;
        } else {
            close();
        }
        break;
    case main_row::controls:
        page_ = menu_page::controls;
        focus_ = 0;
        place_ = 0;
        break;
    case main_row::boards:
        page_ = menu_page::boards;
        focus_ = 0;
        break;
    case main_row::stats:
        out.stats = true;
        break;
    case main_row::quit:
        out.quit = true;
        break;
    default:
        break;
    }
}

menu_outcome menu::update_main(const menu_moves& m, game_options& options,
                               const page_layout& layout, int pointed) {
    menu_outcome out;
    if (m.pointer_moved && pointed >= 0) focus_ = pointed;
    if (m.press) pressed_row_ = pointed;
    if (m.release) {
        // A press off the rows is remembered as -1, so the first test is needed to keep a second
        // miss from matching it.
        if (pointed >= 0 && pointed == pressed_row_) {
            focus_ = pointed;
            const auto r = static_cast<main_row>(pointed);
            int direction = 0;
            // A level is turned down or up by the side of its value the click lands on.
            if (const auto o = option_of(r); o && info(*o).level && m.pointer)
                direction =
                    m.pointer->x <
                            value_area(layout.rows[static_cast<std::size_t>(pointed)]).centre().x
                        ? -1
                        : 1;
            choose_main(r, direction, options, out);
        }
        pressed_row_ = -1;
        // Returning here leaves the focus moves, the choice and Back of the same tick unread.
        return out;
    }
    focus_ = moved(focus_, m.down - m.up, main_rows);
    const auto r = static_cast<main_row>(focus_);
    if (option_of(r)) {
        // Each count is a move of its own: two lefts take a level from 47 to 40 and then to 30.
        for (int i = 0; i < m.left; ++i) choose_main(r, -1, options, out);
        for (int i = 0; i < m.right; ++i) choose_main(r, 1, options, out);
    }
    if (m.accept) {
        choose_main(r, 0, options, out);
    } else if (m.back) {
        // Only an explicit choice of Resume ends a pause; Back shows where it is.
        if (over_pause_)
            focus_ = static_cast<int>(main_row::resume);
        else
            close();
    }
    return out;
}

// Pointer and keys both end in one `chosen` flag, acted on once below: an action row opens capture
// for its focused place, while the other two rows act at once.
menu_outcome menu::update_controls(const menu_moves& m, controls& keys, int pointed,
                                   std::size_t pointed_place) {
    menu_outcome out;
    const auto action_row = [](int row) { return row < static_cast<int>(action_count); };
    if (m.pointer_moved && pointed >= 0) {
        focus_ = pointed;
        if (action_row(pointed)) place_ = pointed_place;
    }
    if (m.press) {
        pressed_row_ = pointed;
        pressed_place_ = pointed_place;
    }
    bool chosen = m.accept;
    if (m.release) {
        // A release replaces m.accept, so a click that misses also drops a key's choice in the
        // same tick. On an action row the place must match too: pressing on one and letting go on
        // the other chooses nothing.
        chosen = pointed >= 0 && pointed == pressed_row_ &&
                 (!action_row(pointed) || pointed_place == pressed_place_);
        if (chosen) {
            focus_ = pointed;
            if (action_row(pointed)) place_ = pointed_place;
        }
        pressed_row_ = -1;
    } else {
        focus_ = moved(focus_, m.down - m.up, controls_rows);
        if (action_row(focus_) && m.left != m.right) place_ = m.left > m.right ? 0 : 1;
    }
    if (chosen) {
        if (action_row(focus_)) {
            // A second place is filled from the first free one, never past a gap.
            const action a = static_cast<action>(focus_);
            if (keys.of(a)[0] == keys::none) place_ = 0;
            page_ = menu_page::capture;
        } else if (focus_ == static_cast<int>(controls_row::reset)) {
            keys = default_controls();
            out.controls_changed = true;
            say("Every key is back to its default.");
        } else {
            page_ = menu_page::main;
            focus_ = static_cast<int>(main_row::controls);
        }
    } else if (m.back && !m.release) {
        page_ = menu_page::main;
        focus_ = static_cast<int>(main_row::controls);
    }
    return out;
}

menu_outcome menu::update_capture(const menu_moves& m, controls& keys, const key_names& names) {
    menu_outcome out;
    const action a = static_cast<action>(focus_);
    if (!m.key) {
        // A pad's B or a click anywhere gives up waiting.
        if (m.back || m.release) page_ = menu_page::controls;
        return out;
    }
    const key_code k = *m.key;
    // Escape and Delete come before the fixed-key test, so they act here whatever that test says
    // of them.
    if (k == keys::escape) {
        page_ = menu_page::controls;
        return out;
    }
    if (k == keys::del) {
        if (keys.clear(a, place_)) {
            out.controls_changed = true;
            place_ = 0;
        } else if (keys.of(a)[place_] != keys::none) {
            say(std::string(action_label(a)) + " keeps one key at least.");
        }
        page_ = menu_page::controls;
        return out;
    }
    if (is_fixed_key(k)) {
        // The page stays on capture here, so the next key is tried for the same place.
        say(names.name(k) + " keeps its own meaning; choose another key.");
        return out;
    }
    // Read before bind changes the keys, since the notes below name the action that held this key
    // until now.
    const auto before = keys.action_of(k);
    const std::size_t slot = keys.of(a)[0] == keys::none ? 0 : place_;
    // The note reads `before` without a test, so it relies on bind refusing only a key that some
    // action holds.
    if (!keys.bind(a, slot, k)) {
        say(names.name(k) + " is the only key of " + action_label(*before) + ".");
        page_ = menu_page::controls;
        return out;
    }
    out.controls_changed = true;
    if (before && *before != a)
        say(names.name(k) + " moved here from " + action_label(*before) + ".");
    page_ = menu_page::controls;
    return out;
}

} // namespace gyre
