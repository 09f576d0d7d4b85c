// What one step of the world costs per entity on the field: straight and polar
// projectiles by the thousand, the wall spam at its busiest, and a late run's mix.
#include "attacks/catalogue.h"
#include "core/field.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/director.h"
#include "director/evilsphere.h"
#include "field_layouts.h"
#include "heap_count.h"
#include "playfield/camera.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_basic.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "title/launch_field.h"
#include "title/play_button.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace gyre {
namespace {

using bench::drift;
using bench::petal;
using bench::report_per_entity;
using bench::spot;
using bench::spread;

// The real launch field with recorded sound and nothing stored, stepped as a
// headless run steps it.
struct bench_field {
    recording_sound sound;
    no_storage storage;
    fixed_seed seeds{12345};
    world w{services{sound, storage, seeds}, launch_field_builder()};

    bench_field() { w.start(); }
    void step(const input_frame& in = {}) {
        sound.begin_step(w.step_number() + 1);
        w.step(in);
        benchmark::DoNotOptimize(w.picture().items.data());
        benchmark::ClobberMemory();
    }
    camera& cam() { return *w.first<camera>(); }
    evilsphere& sphere() { return *w.first<evilsphere>(); }
    int hazards() const { return w.count(kind_id::hazard_parent); }
};

// The title field with the button gone, the director silent and the marker
// invulnerable: what a benchmark puts on it is all that comes and goes.
void quieten(bench_field& f) {
    f.w.remove_all(kind_id::play_button);
    f.sphere().can_attack = 1 << 30;
    f.cam().cheatmode = 1;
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
BENCHMARK(straight_projectiles)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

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
BENCHMARK(polar_projectiles)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The wall spam as practice mode plays it, started again every run cooldown,
// over 3000 straight projectiles already in flight.
struct wall_spam_field {
    static constexpr int in_flight = 3000;
    bench_field f;
    int number = attack_by_name("att_basic_wall_spam")->number;

    wall_spam_field() {
        quieten(f);
        for (int k = 0; k < in_flight; ++k) fire_outward(f.w, k, in_flight);
        // One whole cycle first, so the walls of the last one are in flight as they would be.
        for (int i = 0; i < run_cooldown; ++i) step();
    }
    void step() {
        evilsphere& s = f.sphere();
        if (!s.attack_running || s.attack_position >= run_cooldown) s.start_attack(number);
        f.step();
    }
};

// Any step of the wall spam's cycle, one an iteration. Once a cycle has run, creating its
// 1000-odd projectiles again takes nothing from the general heap: `heap_allocs` says so.
void wall_spam_step(benchmark::State& state) {
    wall_spam_field field;
    double entity_steps = 0;
    const std::uint64_t allocations_before = bench::heap_allocations();
    for (auto _ : state) {
        field.step();
        entity_steps += field.f.hazards();
    }
    const auto allocations = static_cast<double>(bench::heap_allocations() - allocations_before);
    report_per_entity(state, entity_steps);
    state.counters["hazards"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(wall_spam_step)->Unit(benchmark::kMicrosecond);

// Only the step of the last wall, the busiest of the cycle: two walls still in
// flight and a third created. The rest of the cycle runs outside the measure.
void wall_spam_last_wall(benchmark::State& state) {
    wall_spam_field field;
    const attack* a = attack_by_number(field.number);
    const int last_wall = a->moments.back().offset;
    double entity_steps = 0;
    double created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (field.f.sphere().attack_position != last_wall) field.step();
        state.ResumeTiming();
        field.step();
        entity_steps += field.f.hazards();
        created += field.f.w.created_in_step()[index_of(kind_id::projectile_basic)];
    }
    report_per_entity(state, entity_steps);
    state.counters["hazards"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kAvgIterations);
    state.counters["created"] = benchmark::Counter(created, benchmark::Counter::kAvgIterations);
}
// Every measured step costs a whole cycle of unmeasured ones, so the count is fixed.
BENCHMARK(wall_spam_last_wall)->Iterations(15)->Unit(benchmark::kMicrosecond);

// A run in its fourth phase, started by a click on the play button, with the
// marker turning through a field of every hazard kind: drifting straight
// projectiles, petals, inward projectiles with their warning markers, and
// emitters whose bursts come and go.
void late_run_mix(benchmark::State& state) {
    bench_field f;
    f.step(); // the play button takes its place
    input_frame click;
    click.released = true;
    click.pointer = f.w.first<play_button>()->pos();
    f.step(click);
    if (f.sphere().phase != 1) {
        state.SkipWithError("the click did not start a run");
        return;
    }
    f.cam().cheatmode = 1;
    f.sphere().phase = 4;
    f.sphere().can_attack = 1 << 30; // the field below is the whole load

    constexpr int basics = 1500, petals = 1000, inward = 300, emitters = 100;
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
        auto& r = f.w.create<projectile_reverse>(at.x, at.y);
        r.polar = petal(s);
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
