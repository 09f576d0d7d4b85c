#pragma once
// Runs one attack on a quiet field and records what each moment made.
#include "attacks/catalogue.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "support/fixture.h"
#include <vector>

namespace gyre::testing {

/// A field with no play button and no director interference, running one attack.
struct attack_run {
    game g;
    std::vector<int> created_per_moment;     ///< hazards created in each step that ran a moment
    std::vector<std::uint64_t> moment_steps; ///< the steps in which a moment ran

    attack_run() {
        g.w.remove_all(kind_id::play_button);
        g.w.first<evilsphere>()->can_attack = 1 << 30; // the director stays quiet
        g.w.first<camera>()->keys.cheatmode = 1;       // a still marker would be hit
        g.run(1);
    }
    evilsphere& sphere() { return *g.w.first<evilsphere>(); }
    player& marker() { return *g.w.first<player>(); }

    /// Starts attack `name` and runs `steps` steps.
    void play(std::string_view name, int steps) {
        sphere().start_attack(attack_by_name(name)->number);
        const attack* a = attack_by_name(name);
        for (int i = 0; i < steps; ++i) {
            const int position = sphere().attack_position;
            bool moment_now = false;
            for (const moment& m : a->moments) moment_now = moment_now || m.offset == position;
            g.run(1);
            if (moment_now && sphere().attack_running) {
                int n = 0;
                for (kind_id k : {kind_id::projectile_basic, kind_id::projectile_rotator,
                                  kind_id::projectile_reverse, kind_id::projectile_generator_1})
                    n += g.w.created_in_step()[index_of(k)];
                created_per_moment.push_back(n);
                moment_steps.push_back(g.w.step_number());
            }
        }
    }
};

} // namespace gyre::testing
