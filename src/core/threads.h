#pragma once
// Whether the game has threads to run work beside its own. The desktop has; the web build
// runs on the browser's main thread alone (docs/web.md tells why), and does such work in
// the game's own turn instead.
#include <future>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define GYRE_THREADS 0
#else
#define GYRE_THREADS 1
#endif

namespace gyre {

/// Whether work can run on threads beside the game.
inline constexpr bool have_threads = GYRE_THREADS;

/// How work that needs nothing of the game's own thread starts: on a thread of its own
/// where there are threads, else when its result is first asked for.
inline constexpr std::launch beside_the_game =
    have_threads ? std::launch::async : std::launch::deferred;

} // namespace gyre
