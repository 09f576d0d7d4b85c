#pragma once
// The autopilot: steers a world's marker by the survival search. It looks ahead in a copy
// of the world, run from the same launch, seeds and input frames up to the present and on
// past it; entities are not copied, so the copy is re-simulated, which the simulation makes
// exact. It only steers: the player or the input script starts runs.
#include "core/input.h"
#include "core/ports.h"
#include "search/field.h"
#include "search/flights.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace gyre {

class world;

/// Hands out another seed port's seeds and keeps them, so that a copy of a world can be
/// launched and restarted as it was.
class seed_log final : public seed_port {
  public:
    /// Passes on the seeds of `from`.
    explicit seed_log(seed_port& from) : from_(from) {}
    std::uint64_t seed() override;
    /// Every seed handed out so far, in order.
    const std::vector<std::uint64_t>& seeds() const { return seeds_; }

  private:
    seed_port& from_;
    std::vector<std::uint64_t> seeds_;
};

/// What the autopilot has done, for tests and measurements.
struct autopilot_counts {
    std::size_t plans = 0;    ///< searches made
    std::size_t rebuilds = 0; ///< copies of the world re-simulated from the launch
    std::size_t doomed = 0;   ///< plans that found no way to last to their end
};

/// Steers the marker of one world, from its launch on.
class autopilot {
  public:
    /// For a world launched by `launch` whose cameras take their seeds through `seeds`;
    /// its copy reads the settings through `reads` and never writes them.
    autopilot(std::function<void(world&)> launch, const seed_log& seeds, storage_port& reads);
    ~autopilot();
    autopilot(const autopilot&) = delete;
    autopilot& operator=(const autopilot&) = delete;

    /// The input for w's next step: `given`, with the arrow keys the plan wants in place of
    /// its own. Call it before every step of w from the first, and feed w what it returns.
    input_frame next(world& w, const input_frame& given);
    /// What it has done so far.
    const autopilot_counts& counts() const { return counts_; }

  private:
    struct scout;
    void observe(world& w);
    void plan(world& w);
    bool plan_covers(std::uint64_t step) const;

    std::function<void(world&)> launch_;
    const seed_log& seeds_;
    storage_port& reads_;
    shape_tables tables_;
    std::vector<input_frame> frames_; // every frame fed so far: frames_[k] to step k + 1
    std::vector<double> angles_;      // the marker's angle after each step, from step 0
    std::unique_ptr<scout> scout_;    // the copy that looks ahead; null when stale
    std::vector<double> plan_;        // the marker's angle wanted after each step...
    std::uint64_t plan_from_ = 0;     // ...from this one
    std::uint64_t camera_id_ = 0;     // the camera seen last: a restart makes a new one
    bool running_ = false;            // whether the run's clock was running
    autopilot_counts counts_;
};

} // namespace gyre
