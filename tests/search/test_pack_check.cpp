// The sequence proof's parts: the director's sequences as long as its fields overlap, and
// the overlay of fields started a cooldown apart.
#include "attacks/pack_reader.h"
#include "search/pack_check.h"
#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace gyre {
namespace {

std::shared_ptr<const pack> two_phase_pack() {
    const pack_reading r = read_pack(R"([pack]
id = "seq"
name = "Sequences"
version = "1"
author = "tests"
format = 1
[director]
heartbeat = "beat"
cooldown = 100
[[director.phase]]
from = 0
attacks = ["a", "b"]
[[director.phase]]
from = 10
attacks = ["c"]
[[attack]]
name = "beat"
moments = [{ at = 0, do = ["particle"] }]
[[attack]]
name = "a"
moments = [{ at = 0, do = [{ offset = 0 }, { ring = [0, 90], speed = 4 }] }]
[[attack]]
name = "b"
moments = [{ at = 0, do = [{ offset = 0 }, { ring = [45, 90], speed = 4 }] }]
[[attack]]
name = "c"
moments = [{ at = 0, do = [{ offset = 0 }, { ring = [0, 30], speed = 4 }] }]
)",
                                     "seq.gyre-pack");
    EXPECT_TRUE(r.read);
    return r.read;
}

TEST(pack_check, sequences_are_as_long_as_the_fields_reach_and_cross_each_phase_rise) {
    const auto p = two_phase_pack();
    ASSERT_TRUE(p);
    const attack *a = p->by_name("a"), *b = p->by_name("b"), *c = p->by_name("c");
    // Fields of a, b and c: a and b end within one cooldown, c reaches into the second.
    const auto short_fields = director_sequences(*p, {90, 90, 150});
    using seq = std::vector<const attack*>;
    const std::set<seq> got(short_fields.begin(), short_fields.end());
    // Phase 1 draws no overlaps; phase 2 draws c after c; across the rise a or b before c.
    const std::set<seq> want{{c, c}, {a, c}, {b, c}};
    EXPECT_EQ(got, want);
    // Every field reaching two cooldowns on: triples of every phase and across.
    const auto long_fields = director_sequences(*p, {250, 250, 250});
    const std::set<seq> triples(long_fields.begin(), long_fields.end());
    EXPECT_EQ(triples.size(), 8u + 1u + 2u * 1u + 4u * 1u) << "2^3 + 1 + (a|b)cc + (a|b)(a|b)c";
    EXPECT_TRUE(triples.count({a, b, a}));
    EXPECT_TRUE(triples.count({b, c, c}));
    EXPECT_TRUE(triples.count({a, b, c}));
    EXPECT_FALSE(triples.count({c, a, a})) << "phases never fall back";
}

TEST(pack_check, an_overlay_starts_each_field_a_spacing_after_the_one_before) {
    hazard_field one, two;
    one.steps.resize(5);
    two.steps.resize(3);
    hazard_shape h;
    h.angle = 10;
    one.steps[4].hazards.push_back(h);
    h.angle = 20;
    two.steps[0].hazards.push_back(h);
    two.rings.push_back({2, {0, 90}, 4, 33.0});
    const hazard_field both = overlay({&one, &two}, 4);
    ASSERT_EQ(both.length(), 7);
    // Step 5 of the first and step 1 of the second are the same step of the run.
    ASSERT_EQ(both.steps[4].hazards.size(), 2u);
    EXPECT_EQ(both.steps[4].hazards[0].angle, 10);
    EXPECT_EQ(both.steps[4].hazards[1].angle, 20);
    ASSERT_EQ(both.rings.size(), 1u);
    EXPECT_EQ(both.rings[0].fire_step, 6);
    EXPECT_FALSE(both.rings[0].aim)
        << "the aim is the marker's in the overlay, not the recording's";
}

TEST(pack_check, a_cancel_stops_the_sequences_the_threads_are_on_and_takes_no_more) {
    const auto p = two_phase_pack();
    ASSERT_TRUE(p);
    const std::size_t attacks = p->playable().size();
    constexpr unsigned threads = 2;
    std::atomic<bool> cancel{false};
    std::mutex m;
    std::vector<std::size_t> told;
    std::size_t total = 0;
    const pack_verdict v = check_pack(
        *p, true,
        [&](std::size_t done, std::size_t of) {
            const std::lock_guard<std::mutex> lock(m);
            told.push_back(done);
            total = of;
            if (done > attacks) cancel = true; // the first sequence is done
        },
        &cancel, threads);
    EXPECT_FALSE(v.survivable());
    EXPECT_EQ(v.over_limit, "the check was stopped");
    ASSERT_GT(total, attacks + threads + 1) << "enough sequences to stop short of";
    // Past the sequence that set it, each thread ends at most the one it was on.
    EXPECT_LE(told.size(), attacks + 1 + threads);
}

// A pack of one attack that fires `count` rings aimed at the marker, five steps apart, with the
// director's draws a cooldown apart.
std::shared_ptr<const pack> aimed_volley_pack(int count, int cooldown) {
    const pack_reading r =
        read_pack(R"([pack]
id = "volley"
name = "Volley"
version = "1"
author = "tests"
format = 1
[director]
heartbeat = "beat"
cooldown = )" + std::to_string(cooldown) +
                      R"(
[[director.phase]]
from = 0
attacks = ["volley"]
[[attack]]
name = "beat"
moments = [{ at = 0, do = ["particle"] }]
[[attack]]
name = "volley"
moments = [{ at = 0, every = 5, count = )" +
                      std::to_string(count) +
                      R"(, do = [{ ring = [0, 90], speed = 4, aim = "marker" }] }]
)",
                  "volley.gyre-pack");
    EXPECT_TRUE(r.read);
    return r.read;
}

TEST(pack_check, more_aimed_rings_in_flight_than_the_search_follows_are_refused_by_the_limit) {
    struct row {
        const char* name;
        int count, cooldown;
        std::string refusal; // empty: it passes
    };
    const row rows[] = {
        {"as many as it follows", 8, 1000, ""},
        {"one more, in one attack", 9, 1000,
         "volley has 9 rings aimed at the marker in flight at once, more than the limit of 8"},
        {"two attacks of five a cooldown apart, overlapping", 5, 150,
         "the sequence volley, volley has 10 rings aimed at the marker in flight at once, more "
         "than the limit of 8"},
        {"three, with a shorter cooldown", 5, 100,
         "the sequence volley, volley, volley has 15 rings aimed at the marker in flight at once, "
         "more than the limit of 8"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto p = aimed_volley_pack(r.count, r.cooldown);
        ASSERT_TRUE(p);
        const pack_verdict v = check_pack(*p, true, {}, nullptr, 2);
        EXPECT_EQ(v.over_limit, r.refusal);
        EXPECT_EQ(v.survivable(), r.refusal.empty()) << verdict_text(v);
        if (!r.refusal.empty()) {
            EXPECT_EQ(verdict_text(v), "refused: " + r.refusal + "\n");
        }
    }
}

} // namespace
} // namespace gyre
