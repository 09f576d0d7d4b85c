/*
 * Writes each presented frame as a text line timed from the first one, and parses such text back,
 * giving up at the first malformed line.
 */
#include "pacing/frame_log.h"
#include <cmath>
#include <cstdio>
#include <sstream>

namespace gyre {

void frame_log::frame(std::int64_t presented, int steps, double fraction) {
    if (!any_) {
        any_ = true;
        first_ = presented;
    }
    // Microseconds and millionths: finer than any display's timing, and a line stays short.
    char line[64];
    // Nanoseconds become milliseconds: a frame 16,666,667 ns after the first is written as 16.667.
    std::snprintf(line, sizeof line, "%.3f %d %.6f\n",
                  static_cast<double>(presented - first_) / 1e6, steps, fraction);
    out_ << line;
}

result<std::vector<frame_log_line>> parse_frame_log(const std::string& text) {
    std::vector<frame_log_line> out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Skipped empty lines still count, so a failure names the line's real position.
        if (line.empty()) continue;
        std::istringstream words(line);
        frame_log_line l;
        std::string rest;
        // Reading a fourth word must fail, so "16.667 1 0.5 x" is refused.
        if (!(words >> l.ms >> l.steps >> l.fraction) || (words >> rest) || !std::isfinite(l.ms) ||
            !std::isfinite(l.fraction)) {
            return failure{"frame log line " + std::to_string(number) + ": expected 'T STEPS F'"};
        }
        out.push_back(l);
    }
    return out;
}

} // namespace gyre
