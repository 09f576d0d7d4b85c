#pragma once
// The display's refresh, measured from the times the presents return: systems that cannot
// tell it report 0, and some report a rounded or a wrong one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gyre {

/// Measures the period between refreshes from a few seconds of presents.
class refresh_meter {
  public:
    /// Intervals kept: four seconds of a 60 Hz display.
    static constexpr std::size_t kept = 240;
    /// Intervals it takes to tell a refresh.
    static constexpr std::size_t needed = 30;

    /// A present returned at `now` (nanoseconds of a monotonic clock).
    void presented(std::int64_t now);
    /// Forgets what it measured: the window moved to another display.
    void reset();
    /// The refresh period in nanoseconds while most presents come a whole number of
    /// refreshes apart, at a rate a display can have; 0 before that or otherwise.
    double period_ns() const { return period_; }
    /// The measured refresh in Hz, 0 when there is none.
    double hz() const { return period_ > 0 ? 1e9 / period_ : 0; }

  private:
    void measure();

    std::vector<double> intervals_; // a ring of the last `kept`
    std::size_t next_ = 0;
    std::int64_t last_ = 0;
    bool any_ = false;
    double period_ = 0;
    std::vector<double> scratch_;
};

/// The period in nanoseconds of a run of intervals between presents (oldest first) that
/// mostly keep to a whole number of refreshes of a display's rate; 0 when they do not.
double steady_period(const std::vector<double>& intervals);

} // namespace gyre
