#pragma once
// A game played from a script and recorded as it goes, with a trace line for every step.
#include "attacks/catalogue.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "headless/trace.h"
#include "replay/play_recorder.h"
#include "scripts/frame_script.h"
#include "settings/keys.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre::testing {

/// A new seed each time one is asked for, as the clock gives.
class counting_seeds final : public seed_port {
  public:
    std::uint64_t seed() override { return next_ += 1000; }

  private:
    std::uint64_t next_ = 7;
};

/// A player scripted in the world's own input, recorded as it goes, with a trace line for
/// every step; `odd` may change a step's input as no script would.
struct recorded_play {
    recording_sound sound;
    memory_storage storage;
    counting_seeds seeds;
    play_recorder recorder;
    world w;
    std::vector<std::string> trace; // the line of each step, by step from 1
    std::vector<ended_run> runs;

    /// A game of the director's own attacks, or in practice mode of the attack named.
    explicit recorded_play(std::optional<std::string> practice = std::nullopt)
        : recorder("test", practice, storage, seeds),
          w(services{sound, recorder.storage(), recorder.seeds()},
            launch_field_builder(practice ? std::optional<int>(attack_by_name(*practice)->number)
                                          : std::nullopt)) {
        storage.values[std::string(settings_section) + "/" + hiscore_key] = 3;
        w.start();
        recorder.world_began(w);
    }

    // Plays a script until it has seen `wanted` runs end (or `limit` steps); `odd` may change
    // the input of a step.
    template <class F>
    void play(const std::string& script, std::size_t wanted, std::uint64_t limit, F odd) {
        auto events = parse_replay_events(script, "script");
        ASSERT_TRUE(events) << events.error();
        frame_driver driver(*events);
        std::ostringstream out;
        trace_writer writer(out, true);
        while (runs.size() < wanted && w.step_number() < limit) {
            const std::uint64_t s = w.step_number() + 1;
            input_frame in = driver.next(s);
            odd(s, in);
            sound.begin_step(s);
            w.step(in);
            writer.write_step(w, sound);
            if (auto ended = recorder.after_step(w, in)) runs.push_back(std::move(*ended));
        }
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) trace.push_back(line);
    }
};

} // namespace gyre::testing
