#include "music/music_director.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include <algorithm>

namespace gyre {

namespace {

// Where in its bar a step falls. The sphere starts an attack when its countdown runs out and
// plays the attack's first moment one step later; every cooldown is a whole number of bars,
// and the end of a run cuts it by whole bars, so that step is always a bar line.
int step_in_bar_of(const evilsphere& sphere) {
    const int to_next_start = sphere.can_attack + 1;
    return ((-to_next_start) % bar_steps + bar_steps) % bar_steps;
}

music_section run_section(int phase) {
    switch (std::clamp(phase, 1, 4)) {
    case 1:
        return music_section::phase_1;
    case 2:
        return music_section::phase_2;
    case 3:
        return music_section::phase_3;
    default:
        return music_section::phase_4;
    }
}

} // namespace

music_frame music_director::observe(world& w) {
    music_frame f;
    f.step = w.step_number();
    const camera* cam = w.first<camera>();
    const evilsphere* sphere = w.first<evilsphere>();
    if (!cam || !sphere) {
        section_ = music_section::silent;
        f.section = section_;
        return f;
    }
    // A camera never seen before: the field was built anew, by the launch or by R. Whatever
    // was playing stops, and the title waits for the new field's first bar line.
    const bool rebuilt = cam->id != camera_id_;
    camera_id_ = cam->id;
    const bool running = w.run().on();
    f.death = was_running_ && !running && !rebuilt;
    was_running_ = running;
    if (rebuilt) section_ = music_section::silent;
    if (f.death) {
        section_ = music_section::silent;
        title_from_ = f.step + quiet_after_death;
    }

    f.step_in_bar = step_in_bar_of(*sphere);
    if (f.step_in_bar == 0) {
        // Layers change only here. A run's phrase starts with its first attack, so the loop's
        // four bars follow the director's four-bar cycle of attacks.
        const music_section before = section_;
        if (running)
            section_ = run_section(sphere->phase);
        else if (f.step >= title_from_)
            section_ = music_section::title;
        bar_ = is_run_section(section_) && !is_run_section(before) ? 0 : (bar_ + 1) % phrase_bars;
    }
    f.section = section_;
    f.bar = bar_;
    return f;
}

} // namespace gyre
