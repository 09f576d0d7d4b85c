#pragma once
// The autopilot: steers a world's marker by the survival search. It looks ahead in a copy of
// the world as it stands, entity for entity, run on past the present with no input and
// nothing that ends its run. It only steers: the player or the input script starts runs.
#include "core/input.h"
#include "core/ports.h"
#include "search/field.h"
#include "search/flights.h"
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace gyre {

class world;

/// What the autopilot has done, for tests and measurements.
struct autopilot_counts {
    std::size_t plans = 0;   ///< searches made
    std::size_t copies = 0;  ///< copies of the world made to look ahead in
    std::size_t doomed = 0;  ///< plans that found no way to last to their end
    std::size_t renewed = 0; ///< times its shapes and flights were begun afresh
};

/// Steers the marker of one world. What it keeps is bounded by its look-ahead, however long
/// the world runs: a plan's worth of steps ahead, as many behind, and the marker's shapes and
/// flights up to a limit past which they are begun afresh.
class autopilot {
  public:
    /// Its copies of the world read the settings through `reads` and never write them.
    explicit autopilot(storage_port& reads);
    ~autopilot();
    autopilot(const autopilot&) = delete;
    autopilot& operator=(const autopilot&) = delete;

    /// The input for w's next step: `given`, with the arrow keys the plan wants in place of
    /// its own. Call it before every step of w, and feed w what it returns.
    input_frame next(world& w, const input_frame& given);
    /// What it has done so far.
    const autopilot_counts& counts() const { return counts_; }

  private:
    struct scout;
    void observe(world& w);
    void plan(world& w);
    bool plan_covers(std::uint64_t step) const;
    double angle_after(std::uint64_t step) const;

    storage_port& reads_;
    std::unique_ptr<shape_tables> tables_;
    std::optional<input_frame> last_frame_; // the frame fed in the step before
    // The marker's angle after each of the last steps, by step: as far back as a ring aimed
    // at it can have been fired and still matter.
    std::deque<std::pair<std::uint64_t, double>> angles_;
    std::unique_ptr<scout> scout_; // the copy that looks ahead; null when stale
    std::vector<double> plan_;     // the marker's angle wanted after each step...
    std::uint64_t plan_from_ = 0;  // ...from this one
    std::uint64_t camera_id_ = 0;  // the camera seen last: a restart makes a new one
    bool running_ = false;         // whether the run's clock was running
    autopilot_counts counts_;
};

} // namespace gyre
