#pragma once
// What the window asks of the desktop around it as play goes: the pointer hidden while a run
// plays and the mouse rests, and the screensaver held off only while a run or a replay plays,
// so it still comes over a title, a menu or a pause left alone.
#include <cstdint>

namespace gyre {

/// How long the mouse rests in a run before the pointer hides: two seconds.
inline constexpr std::int64_t pointer_rest_ns = 2'000'000'000;

/// What the desktop is asked for.
struct desktop_wishes {
    bool pointer_shown = true;       ///< the mouse pointer over the window
    bool screensaver_allowed = true; ///< the screensaver and the display's sleep may come
    bool operator==(const desktop_wishes&) const = default;
};

/// Follows the play and the mouse, frame by frame, on the monotonic clock.
class desktop_watch {
  public:
    /// The mouse moved at `now_ns`.
    void mouse_moved(std::int64_t now_ns);
    /// What to ask for at `now_ns`, with a run playing (not paused, no menu or page over it)
    /// or a replay playing. The pointer hides two seconds after the mouse last moved or the
    /// playing began, whichever came later, so it never vanishes the moment a run starts.
    desktop_wishes update(std::int64_t now_ns, bool run_playing, bool replay_playing);

  private:
    std::int64_t moved_ = 0;
    std::int64_t playing_since_ = 0;
    bool playing_ = false;
};

} // namespace gyre
