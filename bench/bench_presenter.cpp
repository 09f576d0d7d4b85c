// What the presentation pass costs a step: outlining, swelling and ordering the picture of a
// field of straight projectiles by the thousand, on top of the step itself.
#include "core/field.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/launch_field.h"
#include "effects/presenter.h"
#include "field_layouts.h"
#include "playfield/camera.h"
#include "projectiles/projectile_basic.h"
#include <benchmark/benchmark.h>

namespace gyre {
namespace {

using bench::drift;
using bench::report_per_entity;
using bench::spot;
using bench::spread;

// N straight projectiles flying slowly out from the sphere on a quiet field, and the pass
// presenting each step's picture; only the pass is timed.
void presentation_pass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    recording_sound sound;
    no_storage storage;
    fixed_seed seeds{12345};
    world w{services{sound, storage, seeds}, launch_field_builder()};
    w.start();
    w.remove_all(kind_id::play_button);
    w.first<evilsphere>()->can_attack = 1 << 30;
    w.first<camera>()->keys.cheatmode = 1;
    for (int k = 0; k < n; ++k) {
        const spot s = spread(k, n, 200, 1300);
        fire_basic(w, polar(sphere_position, s.distance, s.angle), -s.angle, drift);
    }
    presenter shown;
    for (auto _ : state) {
        state.PauseTiming();
        sound.begin_step(w.step_number() + 1);
        w.step({});
        state.ResumeTiming();
        shown.present(w, sound);
        benchmark::DoNotOptimize(shown.picture().items.data());
        benchmark::ClobberMemory();
    }
    report_per_entity(state, static_cast<double>(state.iterations()) * n);
}
BENCHMARK(presentation_pass)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gyre
