#include "session/play_stack.h"
#include "director/launch_field.h"

namespace gyre {

namespace {

// The world, started: the session's first picture is of the field as it launched.
world& started(world& w) {
    w.start();
    return w;
}

} // namespace

play_stack::play_stack(play_plan p)
    : world_(p.ports, launch_field_builder(p.only_attack, p.played)),
      pilot_(p.autopilot ? std::make_unique<autopilot>(p.settings) : nullptr),
      demo_seeds_(p.attract ? std::move(p.attract->seeds) : nullptr),
      session_(session_services{started(world_), p.settings, p.cues, p.names, p.warnings}) {
    // The autopilot steers in place of the arrow keys, in every step the world takes.
    if (pilot_)
        session_.set_steering(
            [this](world& w, const input_frame& in) { return pilot_->next(w, in); });
    if (demo_seeds_)
        session_.enable_attract(attract_services{launch_field_builder(p.only_attack, p.played),
                                                 *demo_seeds_, p.attract->out, p.only_attack,
                                                 p.attract->steering});
}

} // namespace gyre
