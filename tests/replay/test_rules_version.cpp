// The rules version stands beside the traces of two reference plays: the game's recorded run
// and a long steered run on another seed. When a change to the simulation moves either trace,
// this fails until the rules version is raised and its fingerprint written here, so a
// leaderboard never re-plays a run under rules other than the ones it was recorded under.
#include "core/rules.h"
#include "headless/replay_run.h"
#include "headless/runner.h"
#include "scripts/input_script.h"
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

// Every rules version and the fingerprint of its reference traces; the last is this build's.
struct rules_fingerprint {
    int rules;
    std::uint64_t fingerprint;
};
constexpr rules_fingerprint fingerprints[] = {
    {1, 0x970847999dbf8f90ull},
};

std::uint64_t fnv1a(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

std::uint64_t reference_fingerprint() {
    std::ifstream in(GYRE_REPLAY_FIXTURES "/record_run.gyre-replay", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto r = parse_replay(text.str());
    EXPECT_TRUE(r) << r.error();
    std::ostringstream first;
    replay_run_options o;
    o.trace = &first;
    o.trace_entities = true;
    if (r) (void)run_replay_headless(*r, o);

    // A run steered by the autopilot reaches every phase and most attacks.
    headless_options h;
    h.steps = 3000;
    h.seed = 424242;
    h.autopilot = true;
    const game_key_names names;
    auto events = parse_input_script("2 click play_button\n", names);
    EXPECT_TRUE(events) << events.error();
    if (events) h.input = *events;
    std::ostringstream second;
    h.trace = &second;
    run_headless(h);
    return fnv1a(second.str(), fnv1a(first.str()));
}

TEST(rules_version, fingerprint_of_the_rules) {
    const auto& newest = fingerprints[std::size(fingerprints) - 1];
    ASSERT_EQ(newest.rules, rules_version) << "the table's last row is this build's rules";
    const std::uint64_t now = reference_fingerprint();
    std::ostringstream hex;
    hex << "0x" << std::hex << now << "ull";
    EXPECT_EQ(now, newest.fingerprint)
        << "the reference traces moved: the simulation plays differently. Raise rules_version in "
           "src/core/rules.h and add the row {"
        << rules_version + 1 << ", " << hex.str() << "} here.";
}

} // namespace
} // namespace gyre
