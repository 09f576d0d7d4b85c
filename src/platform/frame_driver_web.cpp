// The browser's animation frames drive the game: one frame of it on each, the step clock
// deciding as on the desktop how many steps each runs. The page goes on between them.
#ifdef __EMSCRIPTEN__
#include "platform/frame_driver.h"
#include <emscripten.h>
#include <string>

// The page hears of the game's end: a quit, or a failure with its reason.
EM_JS(void, gyre_page_ended, (const char* failure), {
    if (Module.gyreEnded) Module.gyreEnded(UTF8ToString(failure));
});

// The page's view of the game after each frame, in Module.gyreState.
EM_JS(void, gyre_page_state,
      (double frames, double ticks, int running, double marker, int seconds, double record,
       int paused, int demo, int watching, int watched_score, int watched_as_recorded,
       double frame_ms),
      {
          const s = Module.gyreState || (Module.gyreState = {});
          // When the first frame showed, and how long the game took over each of the last
          // frames, for whoever measures the page.
          if (!s.firstFrameAt) s.firstFrameAt = performance.now();
          const times = Module.gyreFrameTimes || (Module.gyreFrameTimes = {ms : [], next : 0});
          times.ms[times.next] = frame_ms;
          times.next = (times.next + 1) % 7200;
          s.frames = frames;
          s.ticks = ticks;
          s.running = !!running;
          s.marker = marker;
          s.seconds = seconds;
          s.record = record;
          s.paused = !!paused;
          s.demo = !!demo;
          s.watching = !!watching;
          s.watched = watched_score < 0
                          ? null
                          : {score : watched_score, asRecorded : !!watched_as_recorded};
      });

namespace gyre {

namespace {

void tell_page(const page_state& p, std::int64_t frame_ns) {
    gyre_page_state(static_cast<double>(p.frames), static_cast<double>(p.ticks), p.running,
                    p.marker, p.seconds, p.record, p.paused, p.demo, p.watching, p.watched_score,
                    p.watched_as_recorded, static_cast<double>(frame_ns) / 1e6);
}

// How much of an animation frame the game may spend on work that can wait, counted from the
// frame's start: the rest is the browser's, to draw the page.
constexpr std::int64_t spare_until_ns = 10'000'000;

void one_frame(void* context) {
    auto* game = static_cast<frame_source*>(context);
    const std::int64_t start = now_ns();
    auto going = game->run_frame(start);
    tell_page(game->state(), now_ns() - start);
    if (going && *going) {
        game->spare_time(start + spare_until_ns);
        return;
    }
    emscripten_cancel_main_loop();
    const std::string why = going ? std::string() : going.error();
    if (!going) emscripten_log(EM_LOG_ERROR, "gyre: %s", why.c_str());
    // The game is let go here, its settings and runs written on the way out.
    delete game;
    gyre_page_ended(why.c_str());
}

} // namespace

result<void> drive_frames(std::unique_ptr<frame_source> game) {
    // The loop owns the game from here: this call does not return (the browser's own loop
    // takes over, as an endless loop here would have it), so nothing on the stack outlives
    // it. The step clock, not the browser's frame rate, decides the steps.
    emscripten_set_main_loop_arg(one_frame, game.release(), 0, 1);
    return {};
}

} // namespace gyre
#endif
