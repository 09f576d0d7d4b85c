#pragma once
// The window's music: the bed brought in once it is made, and the bar lines it plays drawn
// step by step from whichever world the player sees, the play, a demo or a replay, each
// with a director of its own so that none of them hears another's steps.
#include "music/music_director.h"
#include "sound/synth_music.h"
#include <cstdint>
#include <future>

namespace gyre {

class sdl_audio;
class world;

/// Follows the world shown with the music, for the audio device's thread to play in time.
class window_music {
  public:
    /// Plays on `audio` (nothing when null), the bed coming from `bed` when it is made.
    window_music(sdl_audio* audio, std::future<music_bed> bed)
        : audio_(audio), bed_(std::move(bed)) {}

    /// The bed while it is still being made, for a game that takes the window over; once
    /// brought in, it plays on in the device and nothing is left to hand on.
    std::future<music_bed> take_bed() { return std::move(bed_); }

    /// Brings the bed in once it is made; without threads it is made in the game's own turn,
    /// after `shown_any` says the title has been shown.
    void bring_in_bed(bool shown_any);
    /// The play stepped.
    void follow_play(world& w);
    /// A demo stepped: the `demo`-th, whose music starts afresh, as its world does.
    void follow_demo(world& w, std::uint64_t demo);
    /// A replay watched begins: its music starts afresh.
    void replay_began() { replay_ = music_director{}; }
    /// The replay watched stepped: followed even while unheard (the play before its run,
    /// skipped), and the bed silent while it is hurried.
    void follow_replay(world& w, bool heard, bool hurried);

  private:
    // Hands a frame to the bed, numbered by the steps handed so far, whichever world's.
    void hand(music_frame f);

    sdl_audio* audio_;
    std::future<music_bed> bed_;
    music_director play_;
    music_director demo_;        // the music of the demo that shows
    std::uint64_t demo_for_ = 0; // which demo it follows, by the count of demos
    music_director replay_;      // the music of a replay watched
    std::uint64_t steps_ = 0;    // steps handed to the bed
};

} // namespace gyre
