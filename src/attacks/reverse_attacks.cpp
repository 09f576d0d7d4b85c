// The reverse-flower attacks close rings in on the sphere from beyond the orbit;
// the hybrid pairs each inward ring with an outward one.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

using lf = launch_field;

// The angle lists, all whole degrees below 360.
angle_list list_a() {
    // Twenty angles, 15 to 357; the next, 375, is past the end.
    return list(15, 18);
}
angle_list list_b() {
    // Nine degrees back from list_a, half the step of 18, so these angles fall midway between its
    // own: 24 lies between 15 and 33.
    return list(6, 18);
}
angle_list list_c() {
    // Ten angles, 3 to 327. The next three lists keep the step of 36 and start 4 degrees further
    // on each time, at 7, 11 and 15.
    return list(3, 36);
}
angle_list list_d() {
    return list(7, 36);
}
angle_list list_e() {
    return list(11, 36);
}
angle_list list_f() {
    return list(15, 36);
}
angle_list list_g() {
    // Thirty angles, 6 to 354. list_i has the same step from 0, so it fills the middles of these
    // gaps.
    return list(6, 12);
}
angle_list list_h() {
    return list(15, 30);
}
angle_list list_i() {
    return list(0, 12);
}

// The negative d_speed is what brings the ring in. At 4 a step, the distance of 2000 takes 500
// steps, longer than a 400-step attack cycle, so rings of successive attacks can overlap.
operation inward(const angle_list& l, double a_speed) {
    return launch(kind_id::projectile_reverse, l, 2000,
                  {{lf::d_speed, -4}, {lf::a_speed, a_speed}});
}
// Launched together with an inward ring it falls behind: after 100 steps it is at 1700, the other
// at 1600.
operation slow_inward(const angle_list& l) {
    return launch(kind_id::projectile_reverse, l, 2000, {{lf::d_speed, -3}, {lf::a_speed, 0}});
}
operation outward(const angle_list& l, double a_speed) {
    return launch(kind_id::projectile_rotator, l, emission_radius,
                  {{lf::d_speed, 4}, {lf::a_speed, a_speed}});
}

// The common beat: kick with a launch, snare, launch, kick with a launch, snare, launch;
// every launch from polar angle 0.
attack six(std::string_view name, int number, const std::vector<operation>& l0,
           const std::vector<operation>& l2, const std::vector<operation>& l3,
           const std::vector<operation>& l5) {
    // Launches fall on steps 0, 75, 100 and 175, snares on 50 and 150. The offset is zeroed here
    // for each launch, so callers pass bare launches.
    return {name,
            number,
            {
                at(0, join({sound("kick"), particle()}, from_zero(l0))),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, join(from_zero(l2), {particle()})),
                at(4 * beat, join({sound("kick")}, from_zero(l3), {particle()})),
                at(6 * beat, {sound("snare")}),
                at(7 * beat, join(from_zero(l5), {particle()})),
            }};
}

attack reverse_4() {
    const operation growl = sound("dubstep_growl_short");
    std::vector<moment> m;
    // Two bars, at steps 0 and 100. Moments are pushed in rising order, at 0, 13, 25, 50, 75 and
    // 88 within each bar; a new one should keep its place in that order.
    for (int half = 0; half < 2; ++half) {
        const int o = half * bar;
        m.push_back(at(o, join({sound("kick"), particle()},
                               from_zero({inward(list_g(), 0), slow_inward(list_h())}))));
        m.push_back(at(o + eighth(1), {soft_particle(), growl}));
        m.push_back(at(o + eighth(2), {soft_particle(), growl}));
        m.push_back(at(o + eighth(4), {sound("snare")}));
        m.push_back(at(o + eighth(6), join(from_zero({inward(list_i(), 0)}), {particle()})));
        m.push_back(at(o + eighth(7), {soft_particle(), growl}));
        // Step 94, in the first bar only, 6 steps before the second bar's kick.
        if (half == 0) m.push_back(at(o + eighth(7) + 6, {sound("machine_hydraulics")}));
    }
    return {"att_flower_reverse_4", 15, std::move(m)};
}

// Each launch puts out 40 projectiles, 20 each way. Only the outward half turns, and its spin
// changes sign from one launch to the next.
attack hybrid() {
    const operation growl = sound("dubstep_growl_short");
    // An inward and an outward ring at the same angles, the outward one spinning.
    auto pair = [](double a) { return from_zero({inward(list_a(), 0), outward(list_a(), a)}); };
    return {"att_flower_hybrid_1",
            16,
            {
                at(0, join({sound("kick"), particle()}, pair(0.2))),
                at(beat, {soft_particle(), growl}),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, join({particle()}, pair(-0.2))),
                at(eighth(7), {soft_particle(), growl}),
                at(4 * beat, join({sound("kick"), particle()}, pair(0.2))),
                at(5 * beat, {soft_particle(), growl}),
                at(6 * beat, {sound("snare")}),
                at(7 * beat, join({particle()}, pair(-0.2))),
                at(eighth(15), {soft_particle(), growl}),
            }};
}

} // namespace

std::vector<attack> reverse_attacks() {
    std::vector<attack> all;
    // Alternates the two staggered lists, so each ring comes in along the gaps of the one before.
    all.push_back(six("att_flower_reverse_1", 12, {inward(list_a(), 0)}, {inward(list_b(), 0)},
                      {inward(list_a(), 0)}, {inward(list_b(), 0)}));
    // The angles stay the same here; the spin alternates instead.
    all.push_back(six("att_flower_reverse_2", 13, {inward(list_a(), 0.2)}, {inward(list_a(), -0.2)},
                      {inward(list_a(), 0.2)}, {inward(list_a(), -0.2)}));
    // Two rings start on the same ten angles and part by 0.4 a step, so neighbours 36 degrees
    // apart meet after 90 steps. Each launch starts 4 degrees beyond the last.
    all.push_back(six("att_flower_reverse_3", 14, {inward(list_c(), 0.2), inward(list_c(), -0.2)},
                      {inward(list_d(), 0.2), inward(list_d(), -0.2)},
                      {inward(list_e(), 0.2), inward(list_e(), -0.2)},
                      {inward(list_f(), 0.2), inward(list_f(), -0.2)}));
    all.push_back(reverse_4());
    all.push_back(hybrid());
    return all;
}

} // namespace gyre
