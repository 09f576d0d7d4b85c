// The Packs page at work over a real folder: a new pack is checked beside the game with its
// bar coming on, then plays; closing the page stops a check under way and keeps nothing.
#include "attacks/pack_verdicts.h"
#include "session/packs_shelf.h"
#include "support/fixture.h"
#include "support/pack_folder.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace gyre::testing {
namespace {

menu_moves pressed(bool down, bool accept) {
    menu_moves m;
    m.down = down;
    m.accept = accept;
    return m;
}

TEST(packs_shelf, a_new_pack_is_checked_with_its_bar_and_then_plays) {
    pack_folder data;
    std::filesystem::create_directories(data.dir() / "packs");
    const std::string text = ring_pack_text("fresh", gap_ring);
    data.put("packs/fresh.gyre-pack", text);
    memory_storage settings;
    packs_shelf shelf(data.dir(), settings, data.dir());
    ASSERT_EQ(shelf.view().rows.size(), 2u);
    EXPECT_EQ(shelf.view().rows[0].id, "gyre") << "the built-in game comes first";
    EXPECT_EQ(shelf.view().folder, "~/packs");
    EXPECT_EQ(shelf.view().rows[1].state, pack_state::unchecked);

    shelf.answer(pressed(true, false));
    EXPECT_FALSE(shelf.answer(pressed(false, true)).play) << "not proven yet";
    EXPECT_TRUE(shelf.checking());
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (shelf.checking() && std::chrono::steady_clock::now() < until) {
        shelf.answer({});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(shelf.checking());
    EXPECT_EQ(shelf.view().rows[1].state, pack_state::passed);
    EXPECT_NE(shelf.view().note.find("passed"), std::string::npos) << shelf.view().note;
    const shelf_answer a = shelf.answer(pressed(false, true));
    ASSERT_TRUE(a.play);
    EXPECT_EQ(a.play->id, "fresh");
    ASSERT_TRUE(a.play->read);
    EXPECT_EQ(a.play->read->hash, pack_hash(text));

    // The verdict stays: the page opened again shows it passed at once.
    packs_shelf again(data.dir(), settings);
    EXPECT_EQ(again.view().rows[1].state, pack_state::passed);
}

TEST(packs_shelf, closing_the_page_stops_the_check_and_keeps_no_verdict) {
    pack_folder data;
    std::filesystem::create_directories(data.dir() / "packs");
    // The built-in game's every sequence takes long enough to be stopped in the middle.
    data.put("packs/long.gyre-pack", std::string(builtin_pack_text()));
    memory_storage settings;
    {
        packs_shelf shelf(data.dir(), settings);
        shelf.answer(pressed(true, false));
        shelf.answer(pressed(false, true));
        ASSERT_TRUE(shelf.checking());
        EXPECT_EQ(shelf.view().rows[1].state, pack_state::checking);
    }
    EXPECT_FALSE(kept_verdict_of(verdicts_file(data.dir() / "packs"), builtin_pack()->hash));
    packs_shelf again(data.dir(), settings);
    EXPECT_EQ(again.view().rows[1].state, pack_state::unchecked);
}

TEST(packs_shelf, folders_read_from_home_as_a_player_writes_them) {
    const struct {
        const char* folder;
        const char* home;
        const char* shown;
    } cases[] = {{"/home/ann/.local/share/gyre/packs", "/home/ann", "~/.local/share/gyre/packs"},
                 {"/home/annie/packs", "/home/ann", "/home/annie/packs"},
                 {"/srv/gyre/packs", "", "/srv/gyre/packs"}};
    for (const auto& c : cases) {
        std::optional<std::filesystem::path> home;
        if (*c.home) home = c.home;
        EXPECT_EQ(folder_text(c.folder, home), c.shown);
    }
}

} // namespace
} // namespace gyre::testing
