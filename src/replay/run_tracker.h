#pragma once
// Watches a world from step to step for the start and the end of its runs, and keeps what a
// run's history line and replay say of it.
#include <cstdint>
#include <optional>
#include <string>

namespace gyre {

class world;

/// What a run was, once it has ended.
struct run_facts {
    std::uint64_t first_step = 0; ///< the step of the start click
    std::uint64_t last_step = 0;  ///< the step of the hit
    int score = 0;                ///< whole seconds survived
    int phase = 0;                ///< the highest phase the run reached
    std::string attack;           ///< the attack running at the hit (empty: none yet)
    bool invulnerable = false;    ///< whether C mode was on in any step of the run
    std::string pack = "gyre";    ///< the id of the pack the run was played in
    double record_before = 0;     ///< the record as the run began
    /// The steps the run lasted, from its start click to its hit.
    std::uint64_t steps() const { return last_step - first_step; }
    /// Whether the run beat the record it began with.
    bool set_record() const { return score > record_before; }
};

/// Follows one world's clock: a run starts when the clock starts and ends when a hit stops
/// it; a restart (a new camera) abandons the run it interrupts. The phase of a run is the
/// highest the sphere showed after any of its steps.
class run_tracker {
  public:
    /// The world has just begun (a launch or a restart): no run is under way.
    void world_began(world& w);
    /// Looks at the world after a step; the facts of the run that ended in it, if one did.
    std::optional<run_facts> after_step(world& w);
    /// Whether a run is under way.
    bool running() const { return running_; }
    /// The facts so far of the run under way.
    const run_facts& current() const { return run_; }

  private:
    void take_in(world& w);

    bool running_ = false;
    std::uint64_t camera_ = 0; // the camera of the world watched, by its number
    run_facts run_;
};

} // namespace gyre
