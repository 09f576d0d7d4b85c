// A pack's check on a thread beside the game: it ends with the verdict and keeps it, a
// failing one with its first reason, and a cancelled one stops soon and keeps nothing.
#include "attacks/pack_reader.h"
#include "attacks/pack_verdicts.h"
#include "session/pack_checker.h"
#include "support/pack_folder.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace gyre::testing {
namespace {

std::shared_ptr<const pack> read_ok(const std::string& text) {
    const pack_reading r = read_pack(text, "test.gyre-pack", builtin_pack().get());
    EXPECT_TRUE(r.read) << (r.errors.empty() ? "" : r.errors[0].message);
    return r.read;
}

// Waits, for at most a minute, until the check has ended.
bool ended(const pack_checker& c) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!c.done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return c.done();
}

TEST(pack_checker, a_check_run_to_its_end_gives_and_keeps_its_verdict) {
    pack_folder f;
    const auto verdicts = verdicts_file(f.dir());
    const struct {
        const char* list;
        bool passed;
    } cases[] = {{gap_ring.c_str(), true}, {full_ring.c_str(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto p = read_ok(ring_pack_text("ring", c.list));
        ASSERT_TRUE(p);
        pack_checker check(p, verdicts, 2);
        ASSERT_TRUE(ended(check));
        EXPECT_FALSE(check.cancelled());
        EXPECT_EQ(check.progress(), 1.0);
        const auto v = check.verdict();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->passed, c.passed);
        if (!c.passed) {
            EXPECT_NE(v->reason.find("ring from start angle"), std::string::npos);
        }
        const auto kept = kept_verdict_of(verdicts, p->hash);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->passed, c.passed);
        EXPECT_EQ(kept->reason, v->reason);
    }
}

TEST(pack_checker, a_cancelled_check_stops_soon_and_keeps_no_verdict) {
    pack_folder f;
    const auto verdicts = verdicts_file(f.dir());
    // The built-in game's every sequence takes long enough to be stopped in the middle.
    pack_checker check(builtin_pack(), verdicts, 1);
    check.cancel();
    ASSERT_TRUE(ended(check));
    EXPECT_TRUE(check.cancelled());
    EXPECT_FALSE(check.verdict());
    EXPECT_LT(check.progress(), 1.0);
    EXPECT_FALSE(kept_verdict_of(verdicts, builtin_pack()->hash));
    // Dropping a checker under way cancels it and waits for its thread.
    { pack_checker dropped(builtin_pack(), verdicts, 1); }
    EXPECT_FALSE(kept_verdict_of(verdicts, builtin_pack()->hash));
}

} // namespace
} // namespace gyre::testing
