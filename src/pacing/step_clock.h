#pragma once
// The game's clock: how many fixed steps each frame runs so that the steps keep to wall time,
// and where between the pictures of the last two steps the frame is drawn.
//
// Time is counted in steps. `pending` is the wall time not yet stepped: the world runs ahead
// of the wall by up to one step, so a frame stands a fraction `1 + pending` of the way from
// the picture of the step before the newest to the newest one, and the pictures of a run of
// frames are the wall's own moments, however the frames fall. Near 60 Hz every refresh counts
// as exactly one step, so each frame shows a whole step; the little the display is off 60 Hz
// is owed to the wall and paid back an eighth of a step a frame, gliding, before it reaches
// a step.
#include <cstdint>

namespace gyre {

/// What one frame does before it is drawn.
struct frame_plan {
    int steps = 0;        ///< steps to run
    double fraction = 1;  ///< 0: the picture of the step before the newest; 1: the newest's
    bool stalled = false; ///< the machine stalled since the last frame: a run pauses
};

/// Counts the steps that fall due frame by frame; pure arithmetic on the frames' start times.
class step_clock {
  public:
    /// At most this many steps catch up in one frame; a longer stall drops the rest.
    static constexpr int most_steps_a_frame = 5;
    /// A frame that starts more than this long after the last (a quarter of a second, in
    /// nanoseconds) follows a stall of the machine (a suspend, a swap storm): nothing of the
    /// time is caught up, the frame runs one step as the first does, and a run pauses, so
    /// the world never moves on unseen.
    static constexpr std::int64_t stall_ns = 250'000'000;
    /// A display this close to one refresh a step (as a share of the step) snaps onto it.
    static constexpr double snap_within = 0.005;

    /// The steps of the frame starting at `now` (nanoseconds of a monotonic clock). The
    /// first frame runs exactly one step. `refresh_ns` is the display's refresh period when
    /// the presents show a steady one, 0 when they do not.
    frame_plan advance(std::int64_t now, double refresh_ns = 0);

    /// Counts the wall as if the last frame had begun a step before `now`, however long ago
    /// it did: what the first frame took to be drawn and shown is the game starting, not
    /// time to catch up, and its picture stands for one step.
    void count_from(std::int64_t now);

  private:
    double credit_snapped(std::int64_t delta, double wall, double refresh_ns);
    void switch_mode(bool snap);

    bool started_ = false;
    bool snap_ = false;
    std::int64_t last_ = 0;
    double pending_ = 0;
    double owed_ = 0;    // snapped: wall time not yet credited, in steps
    double payback_ = 0; // snapped: what is being paid back, a little each frame
};

} // namespace gyre
