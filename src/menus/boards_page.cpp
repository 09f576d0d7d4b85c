// The Online boards page: the boards turned on or off, the server they go to (set in
// gamedata.ini), the player's name typed with the keyboard or made up with the pad's Y, and
// "Delete my runs", asked twice.
#include "menus/layout.h"
#include "menus/menu.h"

namespace gyre {

namespace {

// The row `by` rows on from `row`, round the page.
int moved(int row, int by, int rows) {
    return ((row + by) % rows + rows) % rows;
}

// Drops the last character of UTF-8 text, never half of one.
void drop_last(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xc0) != 0x80) break;
    }
}

// Whether typed text may go into a name: printable, no line breaks.
bool typeable(const std::string& text) {
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
    return true;
}

} // namespace

void menu::choose_boards(boards_row r, menu_outcome& out) {
    switch (r) {
    case boards_row::enabled:
        if (!boards_.available) {
            say("The online boards need a data folder to keep your runs in.");
        } else if (!boards_.on && boards_.service.empty()) {
            say("Set the server first: [boards] url in gamedata.ini.");
        } else {
            out.boards_on = !boards_.on;
        }
        break;
    case boards_row::service:
        say("The server is set in gamedata.ini, [boards] url.");
        break;
    case boards_row::name:
        if (!boards_.available) {
            say("The online boards need a data folder to keep your name in.");
            break;
        }
        typed_ = boards_.name;
        page_ = menu_page::boards_name;
        break;
    case boards_row::remove:
        if (!boards_.available || boards_.service.empty()) {
            say("There is no server to delete runs from.");
            break;
        }
        page_ = menu_page::boards_delete;
        focus_ = static_cast<int>(delete_row::keep);
        break;
    case boards_row::back:
    case boards_row::count:
        page_ = menu_page::main;
        focus_ = static_cast<int>(main_row::boards);
        break;
    }
}

menu_outcome menu::update_boards(const menu_moves& m, int pointed) {
    menu_outcome out;
    if (m.pointer_moved && pointed >= 0) focus_ = pointed;
    if (m.press) pressed_row_ = pointed;
    if (m.release) {
        if (pointed >= 0 && pointed == pressed_row_) {
            focus_ = pointed;
            choose_boards(static_cast<boards_row>(pointed), out);
        }
        pressed_row_ = -1;
        return out;
    }
    focus_ = moved(focus_, m.down - m.up, boards_rows);
    const auto r = static_cast<boards_row>(focus_);
    if (m.pad_y && r == boards_row::name && boards_.available) {
        out.boards_made_up_name = true;
    } else if (m.accept || (r == boards_row::enabled && (m.left || m.right))) {
        choose_boards(r, out);
    } else if (m.back) {
        page_ = menu_page::main;
        focus_ = static_cast<int>(main_row::boards);
    }
    return out;
}

menu_outcome menu::update_boards_name(const menu_moves& m) {
    menu_outcome out;
    // Only the keyboard types: its Return keeps the name, its Escape (or the pad's B) keeps
    // the old one; a pad's Y makes one up.
    if (m.enter) {
        out.boards_name = typed_;
        page_ = menu_page::boards;
        return out;
    }
    if (m.escape || m.pad_b) {
        page_ = menu_page::boards;
        return out;
    }
    if (m.pad_y) {
        out.boards_made_up_name = true;
        page_ = menu_page::boards;
        return out;
    }
    if (m.erase) drop_last(typed_);
    if (!m.text.empty() && typeable(m.text) && typed_.size() + m.text.size() <= longest_typed_name)
        typed_ += m.text;
    return out;
}

menu_outcome menu::update_boards_delete(const menu_moves& m, int pointed) {
    menu_outcome out;
    if (m.pointer_moved && pointed >= 0) focus_ = pointed;
    if (m.press) pressed_row_ = pointed;
    bool chosen = m.accept;
    if (m.release) {
        chosen = pointed >= 0 && pointed == pressed_row_;
        if (chosen) focus_ = pointed;
        pressed_row_ = -1;
    } else {
        focus_ = moved(focus_, m.down - m.up, delete_rows);
    }
    if (chosen && focus_ == static_cast<int>(delete_row::confirm)) out.boards_delete = true;
    if (chosen || (m.back && !m.release)) {
        page_ = menu_page::boards;
        focus_ = static_cast<int>(boards_row::remove);
    }
    return out;
}

} // namespace gyre
