// The packs folder as the Packs page lists it: each pack read with its kept verdict and its
// record, the files that do not read listed with their first error, and the verdicts kept by
// content so that a changed pack is checked again.
#include "attacks/pack.h"
#include "attacks/pack_library.h"
#include "attacks/pack_verdicts.h"
#include "settings/keys.h"
#include "settings/pack_records.h"
#include "support/fixture.h"
#include "support/pack_folder.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

// Eight things are put in the folder and six entries are expected back. The text file and the bare
// extension are passed over, while a folder named like a pack is still listed, as unreadable.
TEST(pack_library, lists_each_pack_with_its_verdict_record_or_first_error) {
    pack_folder f;
    f.put("a_good.gyre-pack", ring_pack_text("good", gap_ring));
    // The added attack is well-formed TOML, so the pack is refused for its operation word and not
    // for its syntax.
    f.put("b_broken.gyre-pack", ring_pack_text("broken", gap_ring) +
                                    "\n[[attack]]\nname = \"x\"\n"
                                    "moments = [{ at = 0, do = [\"explode\"] }]\n");
    const auto failing = f.put("c_failing.gyre-pack", ring_pack_text("failing", full_ring));
    f.put("d_recorded.gyre-pack", ring_pack_text("recorded", gap_ring));
    // 2 << 20 is 2097152 bytes of '#', which TOML takes as one long comment, so the refusal looked
    // for below is the one that speaks of a limit.
    f.put("e_huge.gyre-pack", std::string(2 << 20, '#'));
    f.put("notes.txt", "not a pack");
    // To std::filesystem a name that is only a leading dot and letters has no extension: its stem
    // is the whole ".gyre-pack".
    f.put(".gyre-pack", "a name with no pack in it");
    std::filesystem::create_directories(f.dir() / "f_folder.gyre-pack");

    const auto verdicts = verdicts_file(f.dir());
    // The hash is taken from the same text that was put in the file, so the listing can find the
    // verdict only while the two texts stay byte for byte alike.
    ASSERT_TRUE(keep_verdict(verdicts, pack_hash(ring_pack_text("good", gap_ring)), {true, {}}));
    ASSERT_TRUE(keep_verdict(verdicts, pack_hash(ring_pack_text("failing", full_ring)),
                             {false, "unsurvivable: ring from start angle 0"}));
    memory_storage settings;
    settings.write(records_section, "recorded", 42);
    settings.write(records_section, "good", -3); // a spoilt record is none

    const pack_listing l = list_packs(f.dir(), settings);
    EXPECT_TRUE(l.problem.empty()) << l.problem;
    ASSERT_EQ(l.packs.size(), 6u);
    // The rows stand in file name order and are matched to the listing by index, so a new file
    // needs its row at its sorted place and the count above raised.
    const struct {
        const char* file;
        pack_state state;
        const char* name;   // empty when it does not read
        const char* reason; // found in the reason
        std::optional<double> record;
    } want[] = {
        {"a_good.gyre-pack", pack_state::passed, "Pack good", "", std::nullopt},
        {"b_broken.gyre-pack", pack_state::unreadable, "", "unknown operation \"explode\"",
         std::nullopt},
        {"c_failing.gyre-pack", pack_state::failed, "Pack failing", "ring from start angle 0",
         std::nullopt},
        {"d_recorded.gyre-pack", pack_state::unchecked, "Pack recorded", "", 42.0},
        {"e_huge.gyre-pack", pack_state::unreadable, "", "", std::nullopt},
        {"f_folder.gyre-pack", pack_state::unreadable, "", "", std::nullopt},
    };
    for (std::size_t i = 0; i < l.packs.size(); ++i) {
        const pack_entry& e = l.packs[i];
        SCOPED_TRACE(want[i].file);
        EXPECT_EQ(e.file.filename(), want[i].file);
        EXPECT_EQ(e.state, want[i].state) << state_text(e);
        // Searching for an empty string gives position 0, so rows with no expected reason pass
        // here whatever the entry says. The unreadable ones must still give some reason, which is
        // checked below.
        EXPECT_NE(e.reason.find(want[i].reason), std::string::npos) << e.reason;
        EXPECT_EQ(e.record, want[i].record);
        if (e.state == pack_state::unreadable) {
            EXPECT_FALSE(e.read);
            EXPECT_FALSE(e.reason.empty()) << "a file that does not read says why";
            // A pack that does not read has no name to show, so the file's stem stands in:
            // "b_broken" for b_broken.gyre-pack.
            EXPECT_EQ(e.name, e.file.stem().string());
        } else {
            ASSERT_TRUE(e.read);
            EXPECT_EQ(e.name, want[i].name);
            EXPECT_EQ(e.author, "tests");
            EXPECT_EQ(e.attacks, 1u) << "the heartbeat is not one a run draws";
        }
    }
    // The first error of a file names its line.
    EXPECT_NE(l.packs[1].reason.find("b_broken.gyre-pack:"), std::string::npos);
    EXPECT_NE(l.packs[4].reason.find("limit"), std::string::npos) << l.packs[4].reason;

    // A pack saved with another content is a pack not yet checked.
    f.put("a_good.gyre-pack", ring_pack_text("good", gap_ring) + "# changed\n");
    // The added comment line changes the hash and nothing the pack plays. The verdict kept for the
    // old content no longer applies, so the state falls back from passed to unchecked.
    EXPECT_EQ(list_packs(f.dir(), settings).packs[0].state, pack_state::unchecked);
}

TEST(pack_library, a_missing_folder_holds_no_packs_and_the_built_in_game_comes_with_hiscore) {
    memory_storage settings;
    // The built-in game's record comes from the hiscore key in the settings section, not from the
    // records section that the other packs use.
    settings.write(settings_section, hiscore_key, 61);
    const pack_listing none = list_packs("/nonexistent/gyre/packs", settings);
    EXPECT_TRUE(none.packs.empty());
    EXPECT_TRUE(none.problem.empty());
    const pack_entry b = builtin_entry(settings);
    EXPECT_EQ(b.id, "gyre");
    // No verdict was kept in this test, so the built-in entry has to count as passed without one.
    EXPECT_EQ(b.state, pack_state::passed);
    EXPECT_EQ(b.record, 61.0);
    EXPECT_EQ(b.attacks, builtin_pack()->playable().size());
}

TEST(pack_verdicts, a_verdict_is_kept_by_content_hash_and_replaced_not_repeated) {
    pack_folder f;
    const auto file = verdicts_file(f.dir() / "packs");
    EXPECT_FALSE(kept_verdict_of(file, "00ff")) << "no file keeps nothing";
    ASSERT_TRUE(keep_verdict(file, "00ff", {false, "first line\nsecond line"}));
    ASSERT_TRUE(keep_verdict(file, "11ee", {true, {}}));
    auto v = kept_verdict_of(file, "00ff");
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->passed);
    EXPECT_EQ(v->reason, "first line") << "a reason keeps to its own line";
    // The same hash now gets the opposite verdict, so reading back a pass shows that the newer one
    // took the older one's place.
    ASSERT_TRUE(keep_verdict(file, "00ff", {true, {}}));
    v = kept_verdict_of(file, "00ff");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->passed);
    EXPECT_TRUE(kept_verdict_of(file, "11ee")->passed) << "other packs' verdicts stay";
    // "00f" is the start of the kept "00ff", so a lookup that compared only prefixes would wrongly
    // find it.
    EXPECT_FALSE(kept_verdict_of(file, "00f")) << "a hash is matched whole";
}

} // namespace
} // namespace gyre::testing
