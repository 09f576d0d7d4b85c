#pragma once
// The one line a session with no data folder says: at the first thing it cannot keep,
// whichever part of the game that is.
#include "core/warning.h"
#include <atomic>
#include <ostream>
#include <string>

namespace gyre {

/// Says once why nothing is kept and what goes unkept; the settings and the runs' files
/// share one, so a session without a folder costs one warning line. Safe to say from any
/// thread.
class no_folder_notice {
  public:
    /// Says that `lost` cannot be saved because of `why`, on `out`.
    no_folder_notice(std::string why, std::string lost, std::ostream& out)
        : why_(std::move(why)), lost_(std::move(lost)), out_(out) {}

    /// Says the line, the first time only.
    void say() {
        if (said_.exchange(true)) return;
        warn(out_, "cannot save " + lost_ + ": " + why_ +
                       "; playing on with the record and settings kept in memory");
    }

  private:
    std::string why_;
    std::string lost_;
    std::ostream& out_;
    std::atomic<bool> said_{false};
};

} // namespace gyre
