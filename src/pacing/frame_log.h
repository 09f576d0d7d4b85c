#pragma once
// The frame log: one line per presented frame, `T STEPS F`: milliseconds since the first
// presented frame, the steps run before the frame, and the in-between (0 to 1) it was drawn at.
#include "core/result.h"
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace gyre {

/// One line of a frame log.
struct frame_log_line {
    double ms = 0;       ///< milliseconds since the first presented frame
    int steps = 0;       ///< steps run before the frame
    double fraction = 1; ///< where between the last two steps it was drawn
};

/// Writes the frame log of a window run.
class frame_log {
  public:
    /// Writes to `out`, which must outlive the log.
    explicit frame_log(std::ostream& out) : out_(out) {}
    /// A frame whose present returned at `presented` (nanoseconds of a monotonic clock).
    void frame(std::int64_t presented, int steps, double fraction);

  private:
    std::ostream& out_;
    bool any_ = false;
    std::int64_t first_ = 0;
};

/// Reads a frame log's text back, for tests and the frame benchmark: its lines in order, or
/// the first line that is not three numbers, named.
result<std::vector<frame_log_line>> parse_frame_log(const std::string& text);

} // namespace gyre
