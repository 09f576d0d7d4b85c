#pragma once
// The game as it is played, built in one place for every way of playing it: the world on the
// ports it is given, launched as the pack and practice mode say, the autopilot when it steers,
// the session round the world, and the demos of an idle title when they play. The window and
// a run without one both play through it.
#include "attacks/pack.h"
#include "core/keys.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "search/autopilot.h"
#include "session/session.h"
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace gyre {

class demo_steering;

/// The demos of an idle title, when they play.
struct attract_plan {
    std::unique_ptr<seed_port> seeds;  ///< the demos' own seeds, apart from the world's
    sound_port* out = nullptr;         ///< where their cues play; nowhere when null
    demo_steering* steering = nullptr; ///< where their steered copies run without threads
};

/// What a played game is built from; every port must outlive the game.
struct play_plan {
    services ports;                         ///< the world's sounds, settings and seeds
    recording_sound& cues;                  ///< the world's sounds as the session hears them
    storage_port& settings;                 ///< the options and controls; the autopilot reads it
    const key_names& names;                 ///< the names of keys, for the controls
    std::ostream* warnings = nullptr;       ///< where unreadable settings are reported
    std::optional<std::string> only_attack; ///< practice mode
    std::shared_ptr<const pack> played;     ///< the pack played; null for the built-in
    bool autopilot = false;                 ///< the survival search steers the marker
    std::optional<attract_plan> attract;    ///< the demos of an idle title, if they play
};

/// A game being played: the world started, the session round it.
class play_stack {
  public:
    /// Builds the game `p` asks for and starts its world.
    explicit play_stack(play_plan p);
    play_stack(const play_stack&) = delete;
    play_stack& operator=(const play_stack&) = delete;

    /// The world played.
    world& game() { return world_; }
    /// The world played, to look at.
    const world& game() const { return world_; }
    /// The session round it.
    game_session& session() { return session_; }
    /// The session round it, to look at.
    const game_session& session() const { return session_; }

  private:
    // The world first: the autopilot and the session work on it, and go before it does.
    world world_;
    std::unique_ptr<autopilot> pilot_;
    std::unique_ptr<seed_port> demo_seeds_; // before the session, whose demos draw from it
    game_session session_;
};

} // namespace gyre
