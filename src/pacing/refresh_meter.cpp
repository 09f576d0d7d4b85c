#include "pacing/refresh_meter.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// Displays refresh between these rates; presents outside them are not a display's rhythm.
constexpr double fastest_display_hz = 500;
constexpr double slowest_display_hz = 20;
// An interval this close to a whole number of refreshes (as a share of one) keeps time.
constexpr double on_grid = 0.2;
// The share of intervals that must keep time for the presents to tell a refresh.
constexpr double steady_share = 0.8;

} // namespace

void refresh_meter::presented(std::int64_t now) {
    if (any_ && now > last_) {
        const double interval = static_cast<double>(now - last_);
        if (intervals_.size() < kept) {
            intervals_.push_back(interval);
        } else {
            intervals_[next_] = interval;
            next_ = (next_ + 1) % kept;
        }
        measure();
    }
    last_ = now;
    any_ = true;
}

void refresh_meter::reset() {
    intervals_.clear();
    next_ = 0;
    any_ = false;
    period_ = 0;
}

void refresh_meter::measure() {
    period_ = 0;
    if (intervals_.size() < needed) return;
    const std::size_t oldest = intervals_.size() < kept ? 0 : next_;
    scratch_.assign(intervals_.begin() + static_cast<std::ptrdiff_t>(oldest), intervals_.end());
    scratch_.insert(scratch_.end(), intervals_.begin(),
                    intervals_.begin() + static_cast<std::ptrdiff_t>(oldest));
    period_ = steady_period(scratch_);
}

double steady_period(const std::vector<double>& intervals) {
    if (intervals.empty()) return 0;
    // The commonest interval is one refresh: a stall or a missed refresh cannot move the
    // median far, while a mean would follow them.
    std::vector<double> sorted = intervals;
    const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), mid, sorted.end());
    const double typical = *mid;
    if (typical < 1e9 / fastest_display_hz || typical > 1e9 / slowest_display_hz) return 0;
    // Then the whole time of the presents that keep to that rhythm over the refreshes they
    // span: a long span tells the rate far finer than one interval. A present that came
    // early (a queued picture) joins the next, so the refresh it did not wait for counts.
    double time = 0, refreshes = 0, carried = 0;
    std::size_t keeping = 0, in_carry = 0;
    for (const double i : intervals) {
        carried += i;
        ++in_carry;
        const double n = std::round(carried / typical);
        if (n < 1) continue;
        if (std::fabs(carried - n * typical) <= on_grid * typical) {
            time += carried;
            refreshes += n;
            keeping += in_carry;
        }
        carried = 0;
        in_carry = 0;
    }
    if (static_cast<double>(keeping) < steady_share * static_cast<double>(intervals.size()))
        return 0;
    return time / refreshes;
}

} // namespace gyre
