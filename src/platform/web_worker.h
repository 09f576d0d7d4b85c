#pragma once
// The web build's worker (gyre-worker.js beside the page): a web worker with a simulation and
// a synthesiser of its own, for what the desktop does on threads and the page cannot do on
// its one thread without holding its frames: the demos' steered copies, whose autopilot plans
// a few hundred milliseconds at a time, and the music bed. The desktop needs none of this.
#include "session/demo.h"
#include "sound/synth_music.h"
#include <future>
#include <memory>

namespace gyre {

/// The web build's worker for the demos' copies; null on the desktop, which steps them on
/// threads, and when the page cannot start one (the copies then step in spare time).
std::unique_ptr<demo_steering> open_demo_steering();

/// The music bed, made in a worker of its own and ready once it arrives; an invalid future
/// on the desktop and where the page cannot start a worker.
std::future<music_bed> bed_from_worker();

/// What a page asks the worker for: a demo's copy, from its start.
struct demo_copy_request {
    std::uint32_t generation = 0;  ///< which demo: answers for an earlier one are dropped
    std::int32_t sound = 0;        ///< the sound toggle's state
    std::uint64_t seed = 0;        ///< the seed of its cameras
    std::int32_t only_attack = -1; ///< practice mode's attack, -1 for none
    std::int32_t unused = 0;
};

/// The head of each answer of the worker, the inputs of the copy's steps after it.
struct demo_copy_answer {
    std::uint32_t generation = 0; ///< the demo the inputs are of
    std::uint32_t over = 0;       ///< 1 in the last answer: the copy has ended
};

} // namespace gyre
