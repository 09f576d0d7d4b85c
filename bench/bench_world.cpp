// What one step of the world costs at the busiest the game ever gets, about 1,200
// entities: the wall spam and the stars as practice mode plays them, and a late run's
// mix of every hazard kind. Straight projectiles and petals at 100,000 show how the
// cost grows far beyond that.
#include "attacks/catalogue.h"
#include "core/field.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/launch_field.h"
#include "director/play_button.h"
#include "field_layouts.h"
#include "heap_count.h"
#include "playfield/camera.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_basic.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>

namespace gyre {
namespace {

using bench::drift;
using bench::petal;
using bench::report_per_entity;
using bench::spot;
using bench::spread;

// The real launch field with recorded sound and nothing stored, stepped as a
// headless run steps it; with an attack, it is practice mode's.
struct bench_field {
    recording_sound sound;
    no_storage storage;
    fixed_seed seeds{12345};
    world w;

    explicit bench_field(std::optional<int> only_attack = std::nullopt)
        : w{services{sound, storage, seeds}, launch_field_builder(only_attack)} {
        w.start();
    }
    void step(const input_frame& in = {}) {
        sound.begin_step(w.step_number() + 1);
        w.step(in);
        benchmark::DoNotOptimize(w.picture().items.data());
        benchmark::ClobberMemory();
    }
    camera& cam() { return *w.first<camera>(); }
    evilsphere& sphere() { return *w.first<evilsphere>(); }
    int hazards() const { return w.count(kind_id::hazard_parent); }

    // Clicks the play button, as a player starts a run, and makes the marker
    // invulnerable, so the run never ends. False if no run started.
    bool start_run() {
        step(); // the play button takes its place
        input_frame click;
        click.released = true;
        click.pointer = w.first<play_button>()->pos();
        step(click);
        cam().keys.cheatmode = 1;
        return sphere().phase == 1;
    }
};

// The title field with the button gone, the director silent and the marker
// invulnerable: what a benchmark puts on it is all that comes and goes.
void quieten(bench_field& f) {
    f.w.remove_all(kind_id::play_button);
    f.sphere().can_attack = 1 << 30;
    f.cam().keys.cheatmode = 1;
    f.step();
}

// A straight projectile flying out from the sphere, as a ring emission fires it.
void fire_outward(world& w, int k, int n) {
    const spot s = spread(k, n, 200, 1300);
    fire_basic(w, polar(sphere_position, s.distance, s.angle), -s.angle, drift);
}

// The fixed cost of a step: the title field's own entities and the hexagons.
void quiet_field(benchmark::State& state) {
    bench_field f;
    quieten(f);
    for (auto _ : state) f.step();
}
BENCHMARK(quiet_field)->Unit(benchmark::kMicrosecond);

// N straight projectiles flying out from the sphere, one step an iteration.
void straight_projectiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench_field f;
    quieten(f);
    for (int k = 0; k < n; ++k) fire_outward(f.w, k, n);
    f.step();
    int refilled = 0;
    for (auto _ : state) {
        f.step();
        // Should one leave after all, a new one takes its place outside the measure.
        if (const int gone = n - f.w.count_exact(kind_id::projectile_basic); gone > 0) {
            state.PauseTiming();
            for (int k = 0; k < gone; ++k) fire_outward(f.w, k, n);
            refilled += gone;
            state.ResumeTiming();
        }
    }
    report_per_entity(state, static_cast<double>(state.iterations()) * n);
    state.counters["refilled"] = refilled;
}
BENCHMARK(straight_projectiles)->Arg(1200)->Arg(100000)->Unit(benchmark::kMicrosecond);

// N petals in polar motion about the sphere, one step an iteration.
void polar_projectiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench_field f;
    quieten(f);
    for (int k = 0; k < n; ++k) {
        const spot s = spread(k, n, 300, 1100);
        const vec2 at = polar(sphere_position, s.distance, s.angle);
        f.w.create<projectile_rotator>(at.x, at.y).polar = petal(s);
    }
    f.step();
    double entity_steps = 0;
    for (auto _ : state) {
        f.step();
        entity_steps += f.w.count_exact(kind_id::projectile_rotator);
    }
    report_per_entity(state, entity_steps);
}
BENCHMARK(polar_projectiles)->Arg(1200)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A run of practice mode: the attack of that name again every run cooldown, the marker
// standing still and invulnerable. One whole cycle has run before it is handed over, so
// everything an attack leaves in flight is there as it would be.
struct practice_run {
    bench_field f;
    bool started;

    explicit practice_run(const char* name) : f(attack_by_name(name)->number) {
        started = f.start_run();
        while (started && !f.sphere().attack_running) f.step();
        for (int i = 0; i < 420; ++i) f.step();
    }
};

// Any step of a practice run, one an iteration; reports the hazards on the field on
// average, and the general heap's allocations a step makes: once a cycle has run,
// creating its projectiles again takes nothing from it.
void practice_step(benchmark::State& state, const char* name) {
    practice_run run(name);
    if (!run.started) {
        state.SkipWithError("the click did not start a run");
        return;
    }
    double entity_steps = 0;
    const std::uint64_t allocations_before = bench::heap_allocations();
    for (auto _ : state) {
        run.f.step();
        entity_steps += run.f.hazards();
    }
    const auto allocations = static_cast<double>(bench::heap_allocations() - allocations_before);
    report_per_entity(state, entity_steps);
    state.counters["hazards"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(practice_step, wall_spam, "att_basic_wall_spam")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(practice_step, star, "att_star_01")->Unit(benchmark::kMicrosecond);

// Only the step of the wall spam's last wall, the busiest of any attack: two walls still
// in flight and a third created. The rest of the cycle runs outside the measure.
void wall_spam_last_wall(benchmark::State& state) {
    practice_run run("att_basic_wall_spam");
    if (!run.started) {
        state.SkipWithError("the click did not start a run");
        return;
    }
    const int last_wall = attack_by_name("att_basic_wall_spam")->moments.back().offset;
    double entity_steps = 0;
    double created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (run.f.sphere().attack_position != last_wall) run.f.step();
        state.ResumeTiming();
        run.f.step();
        entity_steps += run.f.hazards();
        created += run.f.w.created_in_step()[index_of(kind_id::projectile_basic)];
    }
    report_per_entity(state, entity_steps);
    state.counters["hazards"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kAvgIterations);
    state.counters["created"] = benchmark::Counter(created, benchmark::Counter::kAvgIterations);
}
// Every measured step costs a whole cycle of unmeasured ones, so the count is fixed.
BENCHMARK(wall_spam_last_wall)->Iterations(40)->Unit(benchmark::kMicrosecond);

// A run in its fourth phase with the marker turning through a field of every hazard
// kind, about as many as the busiest attack puts up: drifting straight projectiles,
// petals, inward projectiles with their warning markers, and emitters whose bursts come
// and go. Half of them straight, three in ten petals, as late runs have them.
void late_run_mix(benchmark::State& state) {
    bench_field f;
    if (!f.start_run()) {
        state.SkipWithError("the click did not start a run");
        return;
    }
    f.sphere().phase = 4;
    f.sphere().can_attack = 1 << 30; // the field below is the whole load

    constexpr int basics = 500, petals = 333, inward = 100, emitters = 33;
    for (int k = 0; k < basics; ++k) fire_outward(f.w, k, basics);
    for (int k = 0; k < petals; ++k) {
        const spot s = spread(k, petals, 300, 1100);
        const vec2 at = polar(sphere_position, s.distance, s.angle);
        f.w.create<projectile_rotator>(at.x, at.y).polar = petal(s);
    }
    for (int k = 0; k < inward; ++k) {
        // They hover beyond the orbit instead of arriving, so none is lost.
        const spot s = spread(k, inward, 1700, 2300);
        const vec2 at = polar(sphere_position, s.distance, s.angle);
        f.w.create<projectile_reverse>(at.x, at.y).polar = petal(s);
    }
    for (int k = 0; k < emitters; ++k) {
        const spot s = spread(k, emitters, 400, 1000);
        const vec2 at = polar(sphere_position, s.distance, s.angle);
        auto& g = f.w.create<projectile_generator_1>(at.x, at.y);
        g.polar = petal(s);
        g.sh_speed = 6;
        g.sh_off_mod = 7;
        g.timer0 = 1 + k % 100; // bursts spread over the interval
    }

    input_frame turning;
    turning.held = input_frame::bit(key::left);
    // Long enough for the bursts to fill the field as far as they ever will.
    for (int i = 0; i < 600; ++i) f.step(turning);

    double entity_steps = 0;
    for (auto _ : state) {
        f.step(turning);
        entity_steps += f.hazards();
    }
    report_per_entity(state, entity_steps);
    state.counters["hazards"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(late_run_mix)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gyre
