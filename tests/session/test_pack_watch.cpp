// Hot reload's watcher: a saved change to the practised pack gives its new version, a change
// that breaks it gives its first errors, and a file touched without a change gives nothing.
#include "session/pack_watch.h"
#include "support/pack_folder.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace gyre::testing {
namespace {

TEST(pack_reload, a_changed_pack_reloads_or_says_why_not) {
    pack_folder f;
    const struct {
        const char* what;
        std::string text;
        const char* error; // found in the first error; empty: it reloads
    } cases[] = {
        {"good", ring_pack_text("r", gap_ring), ""},
        {"unreadable",
         ring_pack_text("r", gap_ring) + "\n[[attack]]\nname = \"x\"\n"
                                         "moments = [{ at = 0, do = [\"boom\"] }]\n",
         "p.gyre-pack:"},
        {"practised attack gone",
         "[pack]\nid = \"r\"\nname = \"R\"\nversion = \"1\"\nauthor = \"t\"\nformat = 1\n"
         "[director]\nheartbeat = \"beat\"\n[[director.phase]]\nfrom = 0\nattacks = [\"other\"]\n"
         "[[attack]]\nname = \"beat\"\nmoments = [{ at = 0, do = [\"particle\"] }]\n"
         "[[attack]]\nname = \"other\"\nmoments = [{ at = 0, do = [{ ring = [0, 90], speed = 4 "
         "}] }]\n",
         "the attack ring is no longer in the pack"},
        {"no path left", ring_pack_text("r", full_ring), "ring from start angle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = f.put("p.gyre-pack", c.text);
        const pack_reload r = reload_pack(file, "ring");
        if (!*c.error) {
            ASSERT_TRUE(r.read);
            EXPECT_TRUE(r.errors.empty());
            EXPECT_EQ(r.read->hash, pack_hash(c.text));
        } else {
            EXPECT_FALSE(r.read);
            ASSERT_FALSE(r.errors.empty());
            EXPECT_LE(r.errors.size(), reload_errors_shown);
            EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        }
    }
}

// What the watcher gives within a while, if anything.
std::optional<pack_reload>
within_a_while(pack_watch& w, std::chrono::milliseconds a_while = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + a_while;
    while (std::chrono::steady_clock::now() < until) {
        if (auto r = w.take()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST(pack_watch, a_saved_change_gives_the_new_version_or_its_errors_and_a_touch_nothing) {
    pack_folder f;
    const std::string first = ring_pack_text("r", gap_ring);
    const auto file = f.put("p.gyre-pack", first);
    pack_watch w(file, "ring", std::nullopt, std::chrono::milliseconds(20));
    // The same bytes written again: the time moves, the content does not.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    f.put("p.gyre-pack", first);
    EXPECT_FALSE(within_a_while(w, std::chrono::milliseconds(300))) << "nothing changed";
    const std::string second = first + "# a comment\n";
    f.put("p.gyre-pack", second);
    auto r = within_a_while(w);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->read) << (r->errors.empty() ? "" : r->errors[0]);
    EXPECT_EQ(r->read->hash, pack_hash(second));
    f.put("p.gyre-pack", "[pack\n");
    r = within_a_while(w);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->read);
    EXPECT_FALSE(r->errors.empty());
    // Watching from a version the file no longer holds: the file is read at the first look.
    f.put("p.gyre-pack", second);
    pack_watch from(file, "ring", pack_hash(first), std::chrono::milliseconds(20));
    r = within_a_while(from);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->read);
    EXPECT_EQ(r->read->hash, pack_hash(second));
    pack_watch same(file, "ring", pack_hash(second), std::chrono::milliseconds(20));
    EXPECT_FALSE(within_a_while(same, std::chrono::milliseconds(300)));
}

} // namespace
} // namespace gyre::testing
