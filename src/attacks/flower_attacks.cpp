// The flower attacks: rings of petals that open out of the sphere and spiral.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

using lf = launch_field;
constexpr auto rotator = kind_id::projectile_rotator;

// Launch profiles: every field but the angular speed, which each launch gives.

// Straight out at 4 pixels a step.
std::vector<field_value> steady() {
    return {{lf::d_speed, 4}};
}
// Radial speed that swings between 6 and 2: the petals surge and slow, always outward.
std::vector<field_value> swing() {
    return {{lf::d_speed, 4}, {lf::facc, 0.1}, {lf::ftr, 6}, {lf::bacc, -0.1}, {lf::btr, 2}};
}
// Radial speed that swings between 10 and -2: at the bottom of each swing the petals fall back.
std::vector<field_value> wide_swing() {
    return {{lf::d_speed, 4}, {lf::facc, 0.2}, {lf::ftr, 10}, {lf::bacc, -0.2}, {lf::btr, -2}};
}
// Angular speed that swings between 0.4 and 0: the ring turns clockwise in pulses.
std::vector<field_value> pulse() {
    return {
        {lf::d_speed, 4}, {lf::cwacc, 0.02}, {lf::cwtr, 0.4}, {lf::ccacc, -0.02}, {lf::cctr, 0}};
}
// A fast burst that brakes hard, falls back a little and comes on again.
std::vector<field_value> fast_burst() {
    return {
        {lf::d_speed, 16.1}, {lf::facc, 0.8}, {lf::ftr, 20}, {lf::bacc, -0.4}, {lf::btr, -1.001}};
}

// One ring of petals from polar angle 0: a launch of the profile for each angular speed.
std::vector<operation> petals(const std::vector<field_value>& profile, const angle_list& l,
                              std::initializer_list<double> a_speeds) {
    std::vector<operation> launches;
    for (double a : a_speeds) {
        auto fields = profile;
        fields.push_back({lf::a_speed, a});
        launches.push_back(launch(rotator, l, emission_radius, std::move(fields)));
    }
    return from_zero(launches);
}

// The flower beat: kick (or screech) with a ring, snare, ring, kick with a ring, snare, ring.
attack flower_beat(std::string_view name, int number, std::string_view opener,
                   const std::vector<operation>& l0, const std::vector<operation>& l2,
                   const std::vector<operation>& l3, const std::vector<operation>& l5) {
    return {name,
            number,
            {
                at(0, join({sound(opener), particle()}, l0)),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, join({particle()}, l2)),
                at(4 * beat, join({sound("kick"), particle()}, l3)),
                at(6 * beat, {sound("snare")}),
                at(7 * beat, join({particle()}, l5)),
            }};
}

// Four bursts with growls between them.
attack burst(std::string_view name, int number, double step, double s0, double s1, double s2,
             double s3) {
    const auto ring_at = [&](double s) { return petals(fast_burst(), list(s, step), {0}); };
    const operation growl = sound("dubstep_growl_short");
    return {name,
            number,
            {
                at(0, join({sound("kick"), particle()}, ring_at(s0))),
                at(beat, {growl, soft_particle()}),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, join({particle()}, ring_at(s1))),
                at(eighth(7), {growl, soft_particle()}),
                at(4 * beat, join({sound("kick"), particle()}, ring_at(s2))),
                at(5 * beat, {growl, soft_particle()}),
                at(6 * beat, {sound("snare")}),
                at(7 * beat, join({particle()}, ring_at(s3))),
                at(eighth(15), {growl, soft_particle()}),
            }};
}

attack flower_9() {
    const operation growl = sound("dubstep_growl_short");
    std::vector<moment> m;
    // Two bars of the same shape; the slow petal turns clockwise in the first
    // launch of each bar and counter-clockwise in the second.
    for (int half = 0; half < 2; ++half) {
        const int o = half * bar;
        const double s_first = half == 0 ? 15 : 9;
        const double s_second = half == 0 ? 12 : 6;
        m.push_back(at(o, join({sound("kick"), particle()},
                               petals(steady(), list(s_first, 30), {0.08, -0.4}))));
        m.push_back(at(o + eighth(1), {growl, soft_particle()}));
        m.push_back(at(o + eighth(2), {growl, soft_particle()}));
        m.push_back(at(o + eighth(3), {growl, soft_particle()}));
        m.push_back(at(o + eighth(4), {sound("snare")}));
        m.push_back(at(o + eighth(5),
                       join({particle()}, petals(steady(), list(s_second, 30), {0.4, -0.08}))));
        if (half == 0) {
            m.push_back(at(o + eighth(6), {growl, soft_particle()}));
            m.push_back(at(o + eighth(6) + 6, {soft_particle()}));
            m.push_back(at(o + eighth(7), {sound("machine_hydraulics"), soft_particle()}));
        } else {
            m.push_back(at(o + eighth(6), {growl, soft_particle()}));
            m.push_back(at(o + eighth(6) + 6, {soft_particle()}));
            m.push_back(at(o + eighth(7), {soft_particle()}));
        }
    }
    return {"att_flower_9", 11, std::move(m)};
}

} // namespace

std::vector<attack> flower_attacks() {
    // The flower beat with one ring rule and profile, the spin of each ring given.
    const auto beat_of = [](std::string_view name, int number, std::string_view opener,
                            const std::vector<field_value>& profile, const angle_list& l, double a0,
                            double a2, double a3, double a5) {
        return flower_beat(name, number, opener, petals(profile, l, {a0}), petals(profile, l, {a2}),
                           petals(profile, l, {a3}), petals(profile, l, {a5}));
    };
    std::vector<attack> all;
    all.push_back(beat_of("att_flower_1", 3, "kick", steady(), list(15, 30), 0.2, -0.2, 0.2, -0.2));
    all.push_back(beat_of("att_flower_2", 4, "kick", steady(), list(15, 18), 0.2, -0.2, 0.2, -0.2));
    all.push_back(
        beat_of("att_flower_3", 5, "long_screech_2", swing(), list(15, 20), 0.1, -0.1, 0.1, -0.1));
    all.push_back(beat_of("att_flower_4", 6, "long_screech_2", wide_swing(), list(15, 20), 0.4, 0.4,
                          0.4, 0.4));
    all.push_back(
        beat_of("att_flower_5", 7, "long_screech_2", pulse(), list(15, 24), 0.2, 0.2, 0.2, 0.2));
    all.push_back(burst("att_flower_6", 8, 24, 15, 12, 9, 6));
    all.push_back(burst("att_flower_7", 9, 8, 7, 5, 3, 1));
    // Two petals at every angle, spinning apart.
    const auto twin = [](double s) { return petals(steady(), list(s, 30), {0.2, -0.2}); };
    all.push_back(flower_beat("att_flower_8", 10, "kick", twin(15), twin(12), twin(9), twin(6)));
    all.push_back(flower_9());
    return all;
}

} // namespace gyre
