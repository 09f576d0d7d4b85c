// The Online boards page of the menu: turning the boards on stores it and asks the window once,
// but not without a server or a data folder; a name is typed with the keyboard (Backspace
// erasing, not quitting, and a bound key typing, not steering) or made up with the pad's Y;
// "Delete my runs" goes only when confirmed.
#include "settings/board_settings.h"
#include "support/session.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using namespace testing;

// The page open, with the boards as the window would show them.
void open_page(session_game& t, boards_page_info info) {
    t.s->set_boards(std::move(info));
    to_row(t, main_row::boards);
    t.tap(keys::enter);
    ASSERT_EQ(t.s->menus().page(), menu_page::boards);
}

boards_page_info with_server() {
    boards_page_info b;
    b.available = true;
    b.service = "http://127.0.0.1:8080";
    b.name = "Ada";
    return b;
}

TEST(boards_page, turning_the_boards_on_is_stored_and_asked_once_but_only_with_a_server) {
    struct row {
        const char* what;
        boards_page_info info;
        bool asked;
    };
    boards_page_info no_folder;
    boards_page_info no_server = with_server();
    no_server.service.clear();
    const row rows[] = {
        {"a server", with_server(), true},
        {"no server", no_server, false},
        {"no data folder", no_folder, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        session_game t;
        open_page(t, r.info);
        t.press(keys::enter);
        t.tick();
        ASSERT_EQ(t.s->boards_asked().boards_on.has_value(), r.asked);
        if (r.asked) {
            EXPECT_TRUE(*t.s->boards_asked().boards_on);
            EXPECT_DOUBLE_EQ(t.g.storage.values.at("boards/enabled"), 1);
        } else {
            EXPECT_FALSE(t.g.storage.values.count("boards/enabled"));
            EXPECT_FALSE(t.s->menus().note().empty()) << "the page says why";
        }
        t.release(keys::enter);
        t.tick();
        EXPECT_FALSE(t.s->boards_asked().boards_on) << "one ask for one choice";
    }
}

TEST(boards_page, a_name_is_typed_with_backspace_erasing_and_kept_with_return) {
    session_game t;
    open_page(t, with_server());
    t.tap(keys::down);
    t.tap(keys::down);
    t.tap(keys::enter);
    ASSERT_EQ(t.s->menus().page(), menu_page::boards_name);
    EXPECT_EQ(t.s->menus().typed_name(), "Ada");
    t.tap(keys::backspace);
    t.tap(keys::backspace);
    EXPECT_FALSE(t.s->quit_requested()) << "Backspace erases here";
    // A key bound to steering or pausing types its letter, and Space a space.
    for (const char* part : {"s", "p", " ", "Zo\xc3\xab"}) {
        t.typed = part;
        t.tap(static_cast<key_code>(part[0] == ' ' ? keys::space : part[0]));
    }
    EXPECT_EQ(t.s->menus().page(), menu_page::boards_name);
    t.tap(keys::backspace); // the ë goes whole
    EXPECT_EQ(t.s->menus().typed_name(), "Asp Zo");
    t.press(keys::enter);
    t.tick();
    ASSERT_TRUE(t.s->boards_asked().boards_name);
    EXPECT_EQ(*t.s->boards_asked().boards_name, "Asp Zo");
    EXPECT_EQ(t.s->menus().page(), menu_page::boards);
    t.release(keys::enter);

    // Escape lets the typed name go; the pad's Y asks for a made-up one.
    t.tap(keys::enter);
    t.typed = "x";
    t.tap('x');
    t.tap(keys::escape);
    EXPECT_EQ(t.s->menus().page(), menu_page::boards);
    EXPECT_FALSE(t.s->boards_asked().boards_name);
    t.pad_press(pad_button::y);
    t.tick();
    EXPECT_TRUE(t.s->boards_asked().boards_made_up_name);
}

TEST(boards_page, delete_my_runs_goes_only_when_confirmed) {
    struct row {
        const char* what;
        std::vector<key_code> keys; // after the row is chosen
        bool deleted;
    };
    const row rows[] = {
        {"chosen at once keeps them", {keys::enter}, false},
        {"Escape keeps them", {keys::escape}, false},
        {"up to Delete them", {keys::up, keys::enter}, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        session_game t;
        open_page(t, with_server());
        for (int i = 0; i < 3; ++i) t.tap(keys::down);
        t.tap(keys::enter);
        ASSERT_EQ(t.s->menus().page(), menu_page::boards_delete);
        bool deleted = false;
        for (key_code k : r.keys) {
            t.tap(k);
            deleted = deleted || t.s->boards_asked().boards_delete;
        }
        EXPECT_EQ(deleted, r.deleted);
        EXPECT_EQ(t.s->menus().page(), menu_page::boards);
    }
}

} // namespace
} // namespace gyre
