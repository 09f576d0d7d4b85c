#pragma once
// The JSON-lines trace of a headless run: one object per tick, a step's or a paused tick's.
#include "headless/observed_loop.h"
#include <ostream>
#include <string>
#include <string_view>

namespace gyre {

class world;
class recording_sound;
class game_session;

/// Writes one trace line per step.
class trace_writer {
  public:
    /// Writes to out; with `entities`, every living entity and its fields too.
    trace_writer(std::ostream& out, bool entities) : out_(out), entities_(entities) {}
    /// The line of the step just run.
    void write_step(world& w, const recording_sound& sound);
    /// The line of a tick in which the world stood still: its step as it stands, "paused"
    /// true, the tick and the menu page.
    void write_paused(const world& w, const game_session& s);
    /// The line of a tick that showed a demo: the world's step as it stands, "demo" true,
    /// the tick, and the demo's own step and seconds.
    void write_demo(const world& w, const game_session& s);

  private:
    std::ostream& out_;
    bool entities_;
    std::string line_;
};

/// Writes a run's trace as its loop goes: a line per step and, in a game's run, one per tick
/// that left the world standing; a stream that fails ends the run, which would be for nothing.
class trace_observer final : public step_observer {
  public:
    /// Writes to out; with `entities`, every living entity and its fields too.
    trace_observer(std::ostream& out, bool entities) : out_(out), writer_(out, entities) {}
    bool after_step(world& w, const recording_sound& sound) override;
    bool after_tick(world& w, const game_session& s, bool stepped) override;

  private:
    std::ostream& out_;
    trace_writer writer_;
};

/// A real as JSON: the shortest text that reads back the same, null when not finite.
void append_json_number(std::string& out, double v);

/// A text as a JSON string: quotes, backslashes and control characters escaped, and any byte
/// that is not part of well-formed UTF-8 written as U+FFFD, so every line is valid JSON.
void append_json_string(std::string& out, std::string_view s);

} // namespace gyre
