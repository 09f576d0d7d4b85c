#pragma once
// Records a game as it is played: the seed its world began from, the settings the world read,
// and every input frame that reached it; when a run ends, that run's replay.
#include "core/ports.h"
#include "replay/frame_recorder.h"
#include "replay/replay.h"
#include "replay/run_tracker.h"
#include <optional>
#include <string>

namespace gyre {

class world;

/// A run that has just ended and the replay of the game up to its end.
struct ended_run {
    run_facts facts;    ///< what the run was
    std::uint64_t seed; ///< the seed its world began from
    replay recording;   ///< the replay, from the world's beginning to the hit
};

/// Stands between a world and its storage and seed ports, and sees each of its steps. A
/// restart begins a new recording: a replay holds the play since the last launch or restart.
class play_recorder {
  public:
    /// Records a game of this version over these ports; `only_attack` names practice mode's
    /// attack when it is on.
    play_recorder(std::string version, std::optional<std::string> only_attack,
                  storage_port& storage, seed_port& seeds);
    play_recorder(const play_recorder&) = delete;
    play_recorder& operator=(const play_recorder&) = delete;

    /// The storage the world is to be given: the real one, its reads noted.
    storage_port& storage() { return storage_; }
    /// The seeds the world is to be given: the real ones, each noted.
    seed_port& seeds() { return seeds_; }

    /// After the world's first start.
    void world_began(world& w);
    /// After each step, with the input it ran on; the run that ended in it, if one did.
    std::optional<ended_run> after_step(world& w, const input_frame& in);

    /// The seed the world under way began from.
    std::uint64_t seed() const { return recording_.seed; }
    /// The run under way, if any.
    const run_tracker& runs() const { return runs_; }

  private:
    // The storage port that notes what the world reads first.
    class noting_storage final : public storage_port {
      public:
        noting_storage(play_recorder& r, storage_port& inner) : r_(r), inner_(inner) {}
        std::optional<double> read(std::string_view section, std::string_view key) override;
        bool write(std::string_view section, std::string_view key, double value) override {
            return inner_.write(section, key, value);
        }
        // Texts are the session's options and controls, which the world never reads.
        std::optional<std::string> read_text(std::string_view section,
                                             std::string_view key) override {
            return inner_.read_text(section, key);
        }
        bool write_text(std::string_view section, std::string_view key,
                        std::string_view value) override {
            return inner_.write_text(section, key, value);
        }

      private:
        play_recorder& r_;
        storage_port& inner_;
    };
    // The seed port that notes each seed: a new world begins with it.
    class noting_seeds final : public seed_port {
      public:
        noting_seeds(play_recorder& r, seed_port& inner) : r_(r), inner_(inner) {}
        std::uint64_t seed() override;

      private:
        play_recorder& r_;
        seed_port& inner_;
    };

    void begin(world& w);

    noting_storage storage_;
    noting_seeds seeds_;
    replay recording_;
    frame_recorder frames_;
    run_tracker runs_;
    bool world_beginning_ = false; // a seed was handed out since the last step was seen
};

} // namespace gyre
