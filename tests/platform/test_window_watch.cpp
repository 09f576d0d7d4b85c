// A replay watched in the window: each replay is presented and heard from its own start,
// even the next one watched where the last one stood in memory.
#include "platform/window_music.h"
#include "platform/window_watch.h"
#include "support/recorded_play.h"
#include <gtest/gtest.h>
#include <optional>

namespace gyre {
namespace {

using testing::recorded_play;

// The window's picture of the replay and the viewer's own over the bare world: the same
// marks, so they differ only where the window presents the field.
bool presented(window_watch& watch, replay_viewer& v) {
    frame shown;
    watch.draw(v, shown);
    frame bare = v.game().picture();
    v.draw(bare);
    return shown.items.size() != bare.items.size() || shown.overlay.size() != bare.overlay.size();
}

TEST(window_watch, a_replay_watched_where_the_last_stood_is_presented_afresh) {
    recorded_play p{"att_basic_wall_spam"};
    p.play("2 key start down\n3 key start up\n", 1, 20000, [](std::uint64_t, input_frame&) {});
    ASSERT_EQ(p.runs.size(), 1u);
    const replay& r = p.runs[0].recording;
    silent_sound speakers;
    window_music music(nullptr, {});
    window_watch watch;
    std::optional<replay_viewer> v;
    for (int round = 0; round < 2; ++round) {
        v.emplace(r, speakers, nullptr);
        int frames = 0;
        bool done = false;
        bool shown = false;
        for (; frames < 100'000 && !done; ++frames) {
            done = watch.run(*v, 1, music);
            if (!done && v->state() == viewing::playing) shown |= presented(watch, *v);
        }
        ASSERT_TRUE(done) << "round " << round;
        EXPECT_TRUE(shown) << "round " << round << ": its run shown as the play is";
        ASSERT_TRUE(watch.watched());
        EXPECT_TRUE(watch.watched()->as_recorded);
        v.reset(); // the next viewer stands where this one stood
    }
}

} // namespace
} // namespace gyre
