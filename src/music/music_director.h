#pragma once
// The music's conductor: it watches the world after every step and says which layers of the
// bed play, where the bed's loop stands and when the death sound sounds. It reads the camera
// and the sphere and writes to nothing, so the game plays exactly as it does without music.
#include <cstdint>

namespace gyre {

class world;

/// Which layers of the music bed play.
enum class music_section { silent, title, phase_1, phase_2, phase_3, phase_4 };

/// Steps in a bar of the music: the grid on which the sphere starts its heartbeat and attacks.
inline constexpr int bar_steps = 100;
/// Steps in a beat: four to a bar, 144 beats a minute at 60 steps a second.
inline constexpr int beat_steps = 25;
/// Bars in the bed's phrase, after which its loop starts again: one attack of a run.
inline constexpr int phrase_bars = 4;
/// Steps after a death before the title's layers come back, so the death sound ends alone.
inline constexpr int quiet_after_death = 75;

/// What the music does in one step.
struct music_frame {
    std::uint64_t step = 0;                        ///< the step (from 1)
    music_section section = music_section::silent; ///< the layers heard in this step
    int bar = 0;                                   ///< bar of the phrase, 0 to phrase_bars - 1
    int step_in_bar = 0;                           ///< 0 on a bar line, up to bar_steps - 1
    bool death = false;                            ///< a hit ended the run in this step
    /// Steps into the phrase: where the bed's loop stands in this step.
    int phrase_step() const { return bar * bar_steps + step_in_bar; }
};

/// Follows the game's state onto the music's bar lines; one per world, fed every step.
class music_director {
  public:
    /// The music of the step the world has just run.
    music_frame observe(world& w);

  private:
    std::uint64_t camera_id_ = 0; // the camera seen last: a new one means a launch or restart
    bool was_running_ = false;    // whether the run clock ran after the last step
    music_section section_ = music_section::silent;
    int bar_ = phrase_bars - 1;    // so the first bar line opens the phrase
    std::uint64_t title_from_ = 0; // the first step whose bar line may bring the title back
};

/// Whether a section is one of a run's (phases 1 to 4).
inline bool is_run_section(music_section s) {
    return s >= music_section::phase_1;
}

} // namespace gyre
