// What changes the pack a window plays: a pack asked for is checked first and plays only on a
// free title, practising the attack asked for; one that fails is refused with why.
#include "attacks/pack_reader.h"
#include "session/pack_switch.h"
#include "support/pack_folder.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace gyre::testing {
namespace {

// Follows the switcher until it has something other than progress to say (at most a minute).
pack_switch_step settled(pack_switcher& s, bool title_free) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        pack_switch_step step = s.follow(title_free);
        if (!step.checking || std::chrono::steady_clock::now() > until) return step;
        EXPECT_GE(step.checking->second, 0.0);
        EXPECT_LE(step.checking->second, 1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(pack_switch, a_pack_asked_for_plays_once_it_passes_on_a_free_title_or_is_refused) {
    pack_folder f;
    for (const bool passes : {true, false}) {
        SCOPED_TRACE(passes);
        const pack_reading r =
            read_pack(ring_pack_text("asked", passes ? gap_ring : full_ring), "asked.gyre-pack");
        ASSERT_TRUE(r.read);
        pack_switcher s;
        s.check_first(r.read, verdicts_file(f.dir()), "ring");
        // Under a run (the title not free) a pack that passed waits.
        pack_switch_step step = settled(s, false);
        if (passes) {
            EXPECT_FALSE(step.play) << "it waits for the title";
            step = s.follow(true);
            ASSERT_TRUE(step.play);
            EXPECT_EQ(step.play->read, r.read);
            EXPECT_EQ(step.attack, "ring");
            EXPECT_TRUE(step.refused.empty());
        } else {
            EXPECT_FALSE(step.play);
            EXPECT_NE(step.refused.find("Pack asked cannot be played: unsurvivable: ring"),
                      std::string::npos)
                << step.refused;
            ASSERT_EQ(step.said.size(), 1u);
        }
        EXPECT_FALSE(s.follow(true).play) << "once only";
    }
}

} // namespace
} // namespace gyre::testing
