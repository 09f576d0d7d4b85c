// Packs from the command line: --check-pack proves a pack or names what cannot be survived,
// --pack plays one, and --only-attack and --list-attacks take its attacks.
#include "e2e/support.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

// Not a whole pack by itself: the director's phase draws on an attack called "ring", which
// ring_pack must append. The heartbeat's attack, "beat", is already here.
const std::string head = R"([pack]
id = "ring_test"
name = "Ring test"
version = "1"
author = "tests"
format = 1

[director]
heartbeat = "beat"
[[director.phase]]
from = 0
attacks = ["ring"]

[[attack]]
name = "beat"
moments = [{ at = 0, do = ["particle"] }]
)";

// A pack of one attack: a ring of straight projectiles every half degree over the angle
// list given, aimed at the marker.
std::string ring_pack(const std::string& list) {
    // The list goes into the text unquoted, so it must already be a valid value, either an array
    // such as [0, 30] or an inline table with start, step, end and skip.
    return head + "\n[[attack]]\nname = \"ring\"\nmoments = [{ at = 0, do = [{ ring = " + list +
           ", speed = 4, aim = \"marker\" }] }]\n";
}

TEST(packs_cli, both_example_packs_pass_the_check) {
    for (const char* name : {"training", "hard"}) {
        SCOPED_TRACE(name);
        // The macro is a string literal, joined to its neighbours at compile time.
        const auto r =
            run_gyre("--check-pack " GYRE_EXAMPLE_PACKS "/" + std::string(name) + ".gyre-pack");
        EXPECT_EQ(r.status, 0) << r.output;
        // The space after the name ends it, so a longer name with the same beginning would not
        // match.
        EXPECT_NE(r.output.find("passed: " + std::string(name) + " "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("every start"), std::string::npos) << r.output;
    }
}

TEST(packs_cli, a_full_ring_is_refused_naming_the_attack_and_a_narrow_gap_passes) {
    const auto dir = temp_dir("packs_cli");
    write_file(dir / "full.gyre-pack", ring_pack("[0, 0.5]"));
    // The skip leaves out the angles from -6 to 6, a gap of twelve degrees about the aim at the
    // marker.
    write_file(dir / "gap.gyre-pack",
               ring_pack("{ start = -180, step = 0.5, end = 180, skip = [[-6, 6]] }"));
    const auto full = run_gyre("--check-pack " + (dir / "full.gyre-pack").string());
    // Status 1 means the pack was read but cannot be survived; a pack that cannot be read gives 2.
    EXPECT_EQ(full.status, 1) << full.output;
    // The text stops before the angle, so the test does not depend on which start fails first.
    EXPECT_NE(full.output.find("unsurvivable: ring from start angle "), std::string::npos)
        << full.output;
    EXPECT_NE(full.output.find("no path remains at step "), std::string::npos) << full.output;
    const auto gap = run_gyre("--check-pack " + (dir / "gap.gyre-pack").string());
    EXPECT_EQ(gap.status, 0) << gap.output;
}

TEST(packs_cli, a_pack_that_does_not_read_exits_2_with_each_fault_at_its_place) {
    const auto dir = temp_dir("packs_cli_bad");
    const auto file = dir / "bad.gyre-pack";
    const std::string text = ring_pack("[0, 30]") +
                             "\n[[attack]]\nname = \"two\"\nmoments = [{ at = "
                             "0, do = [\"explode\", { sound = \"boom\" }] }]\n";
    write_file(file, text);
    int line = 1;
    for (std::size_t i = 0; i < text.find("explode"); ++i) line += text[i] == '\n';
    const auto r = run_gyre("--check-pack " + file.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(file.string() + ":" + std::to_string(line) + ":"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("unknown operation \"explode\""), std::string::npos) << r.output;
    // Both faults must come from the same run, so reading has to go on after the first.
    EXPECT_NE(r.output.find("unknown sound \"boom\""), std::string::npos) << r.output;
    const auto missing = run_gyre("--check-pack " + (dir / "none.gyre-pack").string());
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot open"), std::string::npos) << missing.output;
}

TEST(packs_cli, a_pack_plays_headless_and_practises_its_own_attacks) {
    const std::string training = GYRE_EXAMPLE_PACKS "/training.gyre-pack";
    const auto listed = run_gyre("--list-attacks --pack " + training);
    EXPECT_EQ(listed.status, 0) << listed.output;
    // Compared whole, so an extra attack, a missing one or another order fails.
    EXPECT_EQ(listed.output, "train_rings\ntrain_turning_rings\ntrain_walls\n");
    const auto dir = temp_dir("packs_cli_play");
    write_file(dir / "start.txt", "30 click play_button\n");
    const auto r = run_gyre("--headless --steps 600 --seed 3 --pack " + training +
                            " --only-attack train_walls --input " + (dir / "start.txt").string() +
                            " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    bool walls = false;
    // One traced step with the chosen attack is enough.
    for (const json& line : read_trace(dir / "t.jsonl"))
        walls = walls || (line["attack"].is_string() && line["attack"] == "train_walls");
    EXPECT_TRUE(walls);
    // This name is not among the three listed above, so the game must refuse it and name the
    // pack's own attacks.
    const auto unknown =
        run_gyre("--headless --steps 10 --pack " + training + " --only-attack att_flower_1");
    EXPECT_EQ(unknown.status, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("train_rings"), std::string::npos) << unknown.output;
}

} // namespace
} // namespace gyre::testing
