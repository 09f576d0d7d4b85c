#pragma once
// The run's lifecycle as the world tells it: a run started, ended (and how), its phase rose,
// an attack started, the record was beaten. The kinds that make these happen say so here;
// everything that follows a run (effects, music, history, replays, the autopilot, the session,
// the demo, the title's links) listens rather than working it out from entities' fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// How a run ended.
enum class run_end { hit, restart, quit };

/// One thing that happened to the run, in the step it happened.
struct run_event {
    /// What happened.
    enum class type {
        run_started,
        run_ended,
        phase_rose,
        attack_started,
        record_beaten
    } what = type::run_started;
    std::uint64_t step = 0;     ///< the world step it happened in
    run_end how = run_end::hit; ///< for run_ended
    int phase = 0;              ///< for phase_rose: the phase risen to
    std::string attack;         ///< for attack_started: the attack's name
    double record = 0;          ///< for record_beaten: the record the run beat
    bool operator==(const run_event&) const = default;
};

/// Whether a run is on and what happened to it in the world's last step.
class run_log {
  public:
    /// Whether a run is on: from its start to its end.
    bool on() const { return on_; }
    /// What happened in the last step (or the running one), in order.
    const std::vector<run_event>& last_step() const { return events_; }
    /// Whether a run ended this way in the last step.
    bool ended_by(run_end how) const;

    /// A run starts in step `step`.
    void started(std::uint64_t step);
    /// The run ends in step `step`, this way; nothing when no run is on.
    void ended(std::uint64_t step, run_end how);
    /// The phase rose to `phase`.
    void phase_rose(std::uint64_t step, int phase);
    /// An attack of the run started.
    void attack_started(std::uint64_t step, std::string_view name);
    /// The run beat the record `record` for the first time.
    void record_beaten(std::uint64_t step, double record);

    /// A new step begins: the last one's events are over.
    void next_step() { events_.clear(); }
    /// The field is built anew (a launch or a restart): no run is on.
    void relaunch() { on_ = false; }

  private:
    bool on_ = false;
    std::vector<run_event> events_;
};

} // namespace gyre
