// The flower attacks: rings of petals that open out of the sphere and spiral.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

using lf = launch_field;
constexpr auto rotator = kind_id::projectile_rotator;

// Launch profiles: everything but the angular speed, which varies per launch.
std::vector<field_value> profile(int attack_number) {
    switch (attack_number) {
    case 5:
        return {{lf::d_speed, 4}, {lf::facc, 0.1}, {lf::ftr, 6}, {lf::bacc, -0.1}, {lf::btr, 2}};
    case 6:
        return {{lf::d_speed, 4}, {lf::facc, 0.2}, {lf::ftr, 10}, {lf::bacc, -0.2}, {lf::btr, -2}};
    case 7:
        return {{lf::d_speed, 4},
                {lf::cwacc, 0.02},
                {lf::cwtr, 0.4},
                {lf::ccacc, -0.02},
                {lf::cctr, 0}};
    case 8:
    case 9:
        return {{lf::d_speed, 16.1},
                {lf::facc, 0.8},
                {lf::ftr, 20},
                {lf::bacc, -0.4},
                {lf::btr, -1.001}};
    default:
        return {{lf::d_speed, 4}};
    }
}

// One ring of petals from the sphere's offset, set to 0 first.
std::vector<operation> petals(int number, const angle_list& l,
                              std::initializer_list<double> a_speeds) {
    std::vector<operation> ops{offset(0)};
    for (double a : a_speeds) {
        auto fields = profile(number);
        fields.push_back({lf::a_speed, a});
        ops.push_back(polar_launch{rotator, angles_of(l), emission_radius, fields});
    }
    return ops;
}

std::vector<operation> with(std::initializer_list<operation> cues, std::vector<operation> launch) {
    std::vector<operation> ops(cues);
    ops.insert(ops.end(), launch.begin(), launch.end());
    return ops;
}

moment at_ops(int offset, std::vector<operation> ops) {
    return moment{offset, std::move(ops)};
}

// The flower beat: kick (or screech) with a ring, snare, ring, kick with a ring, snare, ring.
attack flower_beat(std::string_view name, int number, std::string_view opener,
                   std::vector<operation> l0, std::vector<operation> l2, std::vector<operation> l3,
                   std::vector<operation> l5) {
    return {name,
            number,
            {
                at_ops(0, with({sound(opener), particle()}, std::move(l0))),
                at(2 * beat, {sound("snare")}),
                at_ops(3 * beat, with({particle()}, std::move(l2))),
                at_ops(4 * beat, with({sound("kick"), particle()}, std::move(l3))),
                at(6 * beat, {sound("snare")}),
                at_ops(7 * beat, with({particle()}, std::move(l5))),
            }};
}

// Four bursts with growls between them.
attack burst(std::string_view name, int number, double step, double s0, double s1, double s2,
             double s3) {
    const auto ring_at = [&](double s) { return petals(number, list(s, step), {0}); };
    const operation growl = sound("dubstep_growl_short");
    return {name,
            number,
            {
                at_ops(0, with({sound("kick"), particle()}, ring_at(s0))),
                at(beat, {growl, soft_particle()}),
                at(2 * beat, {sound("snare")}),
                at_ops(3 * beat, with({particle()}, ring_at(s1))),
                at(eighth(7), {growl, soft_particle()}),
                at_ops(4 * beat, with({sound("kick"), particle()}, ring_at(s2))),
                at(5 * beat, {growl, soft_particle()}),
                at(6 * beat, {sound("snare")}),
                at_ops(7 * beat, with({particle()}, ring_at(s3))),
                at(eighth(15), {growl, soft_particle()}),
            }};
}

attack flower_9() {
    const int n = 11;
    const operation growl = sound("dubstep_growl_short");
    std::vector<moment> m;
    // Two bars of the same shape; the slow petal turns clockwise in the first
    // launch of each bar and counter-clockwise in the second.
    for (int half = 0; half < 2; ++half) {
        const int o = half * bar;
        const double s_first = half == 0 ? 15 : 9;
        const double s_second = half == 0 ? 12 : 6;
        m.push_back(at_ops(
            o, with({sound("kick"), particle()}, petals(n, list(s_first, 30), {0.08, -0.4}))));
        m.push_back(at(o + eighth(1), {growl, soft_particle()}));
        m.push_back(at(o + eighth(2), {growl, soft_particle()}));
        m.push_back(at(o + eighth(3), {growl, soft_particle()}));
        m.push_back(at(o + eighth(4), {sound("snare")}));
        m.push_back(
            at_ops(o + eighth(5), with({particle()}, petals(n, list(s_second, 30), {0.4, -0.08}))));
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
    return {"att_flower_9", n, std::move(m)};
}

} // namespace

std::vector<attack> flower_attacks() {
    const auto s30 = [](double s) { return list(s, 30); };
    std::vector<attack> all;
    all.push_back(flower_beat("att_flower_1", 3, "kick", petals(3, s30(15), {0.2}),
                              petals(3, s30(15), {-0.2}), petals(3, s30(15), {0.2}),
                              petals(3, s30(15), {-0.2})));
    const angle_list s18 = list(15, 18);
    all.push_back(flower_beat("att_flower_2", 4, "kick", petals(4, s18, {0.2}),
                              petals(4, s18, {-0.2}), petals(4, s18, {0.2}),
                              petals(4, s18, {-0.2})));
    const angle_list s20 = list(15, 20);
    all.push_back(flower_beat("att_flower_3", 5, "long_screech_2", petals(5, s20, {0.1}),
                              petals(5, s20, {-0.1}), petals(5, s20, {0.1}),
                              petals(5, s20, {-0.1})));
    all.push_back(flower_beat("att_flower_4", 6, "long_screech_2", petals(6, s20, {0.4}),
                              petals(6, s20, {0.4}), petals(6, s20, {0.4}), petals(6, s20, {0.4})));
    const angle_list s24 = list(15, 24);
    all.push_back(flower_beat("att_flower_5", 7, "long_screech_2", petals(7, s24, {0.2}),
                              petals(7, s24, {0.2}), petals(7, s24, {0.2}), petals(7, s24, {0.2})));
    all.push_back(burst("att_flower_6", 8, 24, 15, 12, 9, 6));
    all.push_back(burst("att_flower_7", 9, 8, 7, 5, 3, 1));
    all.push_back(flower_beat("att_flower_8", 10, "kick", petals(10, s30(15), {0.2, -0.2}),
                              petals(10, s30(12), {0.2, -0.2}), petals(10, s30(9), {0.2, -0.2}),
                              petals(10, s30(6), {0.2, -0.2})));
    all.push_back(flower_9());
    return all;
}

} // namespace gyre
