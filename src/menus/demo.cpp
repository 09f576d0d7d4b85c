#include "menus/demo.h"
#include "playfield/camera.h"
#include "settings/keys.h"
#include "title/play_button.h"
#include <string>

namespace gyre {

demo_run::demo_run(const demo_start& s)
    : out_(s.out), cues_(&out_), storage_(nothing_), fixed_(s.seed), seeds_(fixed_),
      w_(services{cues_, storage_, seeds_}, s.launch), pilot_(s.launch, seeds_, storage_) {
    // Seeded as numbers and as texts, whichever way the field reads them.
    storage_.write(settings_section, hiscore_key, demo_record);
    storage_.write_text(settings_section, hiscore_key,
                        std::to_string(static_cast<long long>(demo_record)));
    storage_.write(settings_section, sound_key, s.sound);
    storage_.write_text(settings_section, sound_key, std::to_string(s.sound));
    w_.start();
}

input_frame demo_run::clicking() const {
    // A player's click: the button held over the play button in the first step and let go
    // over it in the second.
    input_frame in;
    const std::uint64_t n = w_.step_number();
    if (n >= 2) return in;
    for (const entity* e : w_.entities())
        if (!e->dead && e->kind == kind_id::play_button) in.pointer = e->pos();
    in.button = n == 0;
    in.released = n == 1;
    return in;
}

void demo_run::step() {
    cues_.begin_step(w_.step_number() + 1);
    w_.step(pilot_.next(w_, clicking()));
    const camera* cam = w_.first<camera>();
    const bool running = cam && cam->timer0 >= 0;
    if (!run_from_ && running) run_from_ = w_.step_number();
    if (run_from_ && !hit_at_ && !running) hit_at_ = w_.step_number();
}

bool demo_run::over() const {
    const std::uint64_t n = w_.step_number();
    if (w_.quit_requested()) return true;
    if (!run_from_) return n >= demo_start_steps;
    if (hit_at_) return n >= hit_at_ + demo_steps_after_hit;
    return n >= run_from_ + demo_run_steps;
}

} // namespace gyre
