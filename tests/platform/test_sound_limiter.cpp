// The soft ceiling over the mix.
#include "platform/limiter.h"
#include "platform/synth.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

TEST(soft_limit, passes_a_single_sound_and_bends_piles_under_full_scale) {
    struct level {
        float in;
        float low, high; // where the output must land
    };
    const level levels[] = {
        {0.0f, 0.0f, 0.0f},
        {0.3f, 0.3f, 0.3f},
        {sound_peak, sound_peak, sound_peak}, // one sound at its peak is untouched
        {1.0f, 0.85f, 0.9f},                  // two at their peaks bend, well under full scale
        {1.5f, 0.95f, 0.99f},
        {8.0f, 0.999f, 1.0f}, // however many pile up, never past full scale
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.in);
        EXPECT_GE(soft_limit(l.in), l.low);
        EXPECT_LE(soft_limit(l.in), l.high);
        EXPECT_EQ(soft_limit(-l.in), -soft_limit(l.in)) << "both halves of a wave bend alike";
    }
}

TEST(soft_limit, never_turns_a_louder_mix_quieter) {
    float previous = soft_limit(0.0f);
    for (float x = 0.001f; x < 4.0f; x += 0.001f) {
        const float y = soft_limit(x);
        ASSERT_GE(y, previous) << x;
        previous = y;
    }
}

} // namespace
} // namespace gyre
