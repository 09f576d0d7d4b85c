#include "pacing/frame_pacer.h"

namespace gyre {

frame_pacer::frame_pacer(std::optional<double> fps_cap, double reported_hz) : cap_(fps_cap) {
    cap_.set_reported_hz(reported_hz);
}

void frame_pacer::presented(std::int64_t now) {
    // The game's time begins when its first picture is up.
    if (!any_presented_) clock_.count_from(now);
    any_presented_ = true;
    meter_.presented(now);
    cap_.presented(now, meter_.period_ns());
}

void frame_pacer::display_changed(double reported_hz) {
    cap_.set_reported_hz(reported_hz);
    cap_.try_again();
    meter_.reset();
}

} // namespace gyre
