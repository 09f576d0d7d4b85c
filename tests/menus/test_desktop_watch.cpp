// The pointer and the screensaver as play goes: the pointer hides in a run once the mouse has
// rested two seconds, and the screensaver is held off only while a run or a replay plays.
#include "menus/desktop_watch.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

constexpr std::int64_t second = 1'000'000'000;

TEST(desktop_watch, the_pointer_hides_in_a_resting_run_and_the_screensaver_waits_for_no_play) {
    enum class what { title, run, replay, move };
    struct moment {
        std::int64_t at;    // nanoseconds
        what happens;       // what the frame shows, or a mouse move just before it
        bool pointer_shown; // after the frame
        bool screensaver_allowed;
    };
    const moment script[] = {
        {0, what::title, true, true},
        {10 * second, what::title, true, true}, // a title left alone keeps its pointer
        // The run begins long after the mouse last moved: two seconds more all the same.
        {11 * second, what::run, true, false},
        {13 * second - 1, what::run, true, false},
        {13 * second, what::run, false, false},
        {14 * second, what::move, true, false}, // a move shows it at once
        {15 * second, what::run, true, false},
        {16 * second, what::run, false, false},
        // A menu or a pause over the run: the pointer and the screensaver come back.
        {17 * second, what::title, true, true},
        // Back in the run, the rest counts from there.
        {18 * second, what::run, true, false},
        {20 * second, what::run, false, false},
        // Watched from the title, a replay holds the screensaver off and hides a resting
        // pointer as a run does.
        {21 * second, what::title, true, true},
        {22 * second, what::replay, true, false},
        {24 * second, what::replay, false, false},
        {25 * second, what::title, true, true},
    };
    desktop_watch watch;
    for (const moment& m : script) {
        SCOPED_TRACE(m.at);
        if (m.happens == what::move) watch.mouse_moved(m.at);
        const bool run = m.happens == what::run || m.happens == what::move;
        const desktop_wishes w = watch.update(m.at, run, m.happens == what::replay);
        EXPECT_EQ(w.pointer_shown, m.pointer_shown);
        EXPECT_EQ(w.screensaver_allowed, m.screensaver_allowed);
    }
}

} // namespace
} // namespace gyre
