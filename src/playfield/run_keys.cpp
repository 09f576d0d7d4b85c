#include "playfield/run_keys.h"
#include "core/world.h"
#include "playfield/run_record.h"

namespace gyre {

void run_keys::held(world& w, const input_frame& in, const run_record& record) {
    const bool restart = in.is_held(key::r), quit = in.is_held(key::backspace);
    if (!restart && !quit) return;
    // A run left by R or Backspace keeps the record it set, as a run that ends at a hit does.
    if (w.run().on()) record.keep(w);
    w.run().ended(w.step_number(), quit ? run_end::quit : run_end::restart);
    if (restart) w.request_restart();
    if (quit) w.request_quit();
}

void run_keys::pressed(const input_frame& in) {
    if (in.is_pressed(key::c)) cheatmode = cheatmode == 0 ? 1 : 0;
}

} // namespace gyre
