/*
 * Builds the expected launches of the polar attacks as plain data, without calling any attack
 * code. Small helpers supply the parts: every() makes angle lists, functions such as petal() and
 * swing() give the motion fields, and flower(), inward(), outward() and galaxy() join angles and
 * fields to a projectile kind. polar_attacks() then sets these out by attack, by moment within the
 * attack and by launch within the moment.
 */
#include "attacks/polar_attack_cases.h"

namespace gyre::testing {

namespace {

// The polar angles from start by step, below 360.
std::vector<double> every(double start, double step) {
    std::vector<double> v;
    // every(15, 30) gives the twelve angles 15, 45 and so on up to 345. 360 itself is left out, as
    // it is the same direction as 0. The step must be above zero or the loop would not end.
    for (double a = start; a < 360; a += step) v.push_back(a);
    return v;
}

// Launch profiles of the flowers, with the angular speed of the launch.
polar_fields petal(double a) {
    // Fields that are not named keep the defaults of polar_fields. Those that are named must
    // follow the order in which polar_fields declares them, or the initialiser does not compile.
    return {.central_distance = 500, .d_speed = 4, .a_speed = a};
}
launch flower(const std::vector<double>& angles, polar_fields f) {
    // The last pair of braces is an empty optional: a flower launch expects no emitter fields at
    // all.
    return {kind_id::projectile_rotator, angles, f, {}};
}
// The sign of a is all that differs between this attack's moments, 0.1 in one and -0.1 in the
// next; the other fields are the same for both directions.
polar_fields swing(double a) { // att_flower_3
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = a,
            .facc = 0.1,
            .ftr = 6,
            .bacc = -0.1,
            .btr = 2};
}
// There is no parameter, as all launches of this attack turn the same way at 0.4.
polar_fields wide_swing() { // att_flower_4
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = 0.4,
            .facc = 0.2,
            .ftr = 10,
            .bacc = -0.2,
            .btr = -2};
}
// This profile sets the cw and cc fields and leaves the f and b ones at their defaults, the other
// way round from swing().
polar_fields pulse() { // att_flower_5
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = 0.2,
            .cwacc = 0.02,
            .cwtr = 0.4,
            .ccacc = -0.02,
            .cctr = 0};
}
// One profile serves two attacks, which differ in their angles: steps of 24 give 15 angles a
// launch and steps of 8 give 45. a_speed is not named, so it keeps its default.
polar_fields fast_burst() { // att_flower_6 and att_flower_7
    return {.central_distance = 500,
            .d_speed = 16.1,
            .facc = 0.8,
            .ftr = 20,
            .bacc = -0.4,
            .btr = -1.001};
}

// The distance starts at 2000 and its speed is negative, against 500 and a positive 4 in petal().
launch inward(const std::vector<double>& angles, double a) {
    return {kind_id::projectile_reverse,
            angles,
            {.central_distance = 2000, .d_speed = -4, .a_speed = a},
            {}};
}
// A launch has a single set of fields for all its angles, so a ring with another speed, -3 in
// place of -4, has to be a launch of its own beside inward() in the same moment.
launch slow_inward(const std::vector<double>& angles) {
    return {kind_id::projectile_reverse, angles, {.central_distance = 2000, .d_speed = -3}, {}};
}
launch outward(const std::vector<double>& angles, double a) {
    // The fields and the kind are those of flower() with petal(); the hybrid attack sets this
    // launch beside inward() on the same angles.
    return {kind_id::projectile_rotator, angles, petal(a), {}};
}

// The inward rings' lists follow their rule; the emitters' are written out as the
// tables give them (K stops at 270: a sixth angle, 342, would be -18 again).
const std::vector<double> list_a = every(15, 18), list_b = every(6, 18), list_c = every(3, 36),
                          list_d = every(7, 36), list_e = every(11, 36), list_f = every(15, 36),
                          list_g = every(6, 12), list_h = every(15, 30), list_i = every(0, 12);
// list_k is list_j turned back by 36, half of its step of 72, so its angles fall midway between
// those of list_j. list_n steps by 54, which does not divide 360: from 342 round to 18 the gap is
// only 36.
const std::vector<double> list_j{18, 90, 162, 234, 306}, list_k{-18, 54, 126, 198, 270},
    list_l{18, 108, 198, 288}, list_m{18, 63, 108, 153, 198, 243, 288, 333},
    list_n{18, 72, 126, 180, 234, 288, 342};

launch galaxy(const std::vector<double>& angles, polar_fields f, emitter sh) {
    // Here sh is an emitter, so the optional is always filled. Passing {} to galaxy() therefore
    // expects the emitter defaults, offset 0, interval 100 and speed 2, unlike the {} in flower(),
    // which expects none.
    return {kind_id::projectile_generator_1, angles, f, sh};
}
polar_fields straight_out(double a) {
    return {.central_distance = 500, .d_speed = 4, .a_speed = a};
}

} // namespace

// Every polar attack, moment by moment, as its table reads.
std::vector<attack_case> polar_attacks() {
    const auto s30 = [](double s) { return every(s, 30); };
    const auto s24 = [](double s) { return every(s, 24); };
    const auto s8 = [](double s) { return every(s, 8); };
    const auto s18 = every(15, 18), s20 = every(15, 20);
    // Shared by all launches of att_galaxy_3, so a change here alters each of its four filled
    // moments.
    const polar_fields surge{.central_distance = 500,
                             .d_speed = 4,
                             .a_speed = 0.1,
                             .facc = 0.4,
                             .ftr = 8,
                             .bacc = -0.2,
                             .btr = -1.4};
    // Used by att_galaxy_4 alone. The cw and cc values mirror each other, 0.1 and 0.6 against -0.1
    // and -0.6.
    const polar_fields sway{.central_distance = 500,
                            .d_speed = 4,
                            .a_speed = 0.1,
                            .cwacc = 0.1,
                            .cwtr = 0.6,
                            .ccacc = -0.1,
                            .cctr = -0.6};
    // Gives a whole moment, two launches over the same angles with different a_speed, which is why
    // its calls below stand without the inner braces that a single launch needs.
    const auto pair = [](const std::vector<double>& l, double a, double b) {
        return std::vector<launch>{flower(l, petal(a)), flower(l, petal(b))};
    };
    // A moment's place in the list is its number, so an empty {} holds a moment without launches,
    // and dropping one would shift all that follow. att_flower_6 has ten moments and launches at
    // 0, 3, 5 and 8, counted from 0, with first angles 15, 12, 9 and 6. Empty moments at the end
    // count as well: att_flower_9 launches at 0, 5, 9 and 14, and its three closing ones bring it
    // to eighteen.
    return {
        {"att_flower_1",
         {{flower(s30(15), petal(0.2))},
          {},
          {flower(s30(15), petal(-0.2))},
          {flower(s30(15), petal(0.2))},
          {},
          {flower(s30(15), petal(-0.2))}}},
        {"att_flower_2",
         {{flower(s18, petal(0.2))},
          {},
          {flower(s18, petal(-0.2))},
          {flower(s18, petal(0.2))},
          {},
          {flower(s18, petal(-0.2))}}},
        {"att_flower_3",
         {{flower(s20, swing(0.1))},
          {},
          {flower(s20, swing(-0.1))},
          {flower(s20, swing(0.1))},
          {},
          {flower(s20, swing(-0.1))}}},
        {"att_flower_4",
         {{flower(s20, wide_swing())},
          {},
          {flower(s20, wide_swing())},
          {flower(s20, wide_swing())},
          {},
          {flower(s20, wide_swing())}}},
        {"att_flower_5",
         {{flower(every(15, 24), pulse())},
          {},
          {flower(every(15, 24), pulse())},
          {flower(every(15, 24), pulse())},
          {},
          {flower(every(15, 24), pulse())}}},
        {"att_flower_6",
         {{flower(s24(15), fast_burst())},
          {},
          {},
          {flower(s24(12), fast_burst())},
          {},
          {flower(s24(9), fast_burst())},
          {},
          {},
          {flower(s24(6), fast_burst())},
          {}}},
        {"att_flower_7",
         {{flower(s8(7), fast_burst())},
          {},
          {},
          {flower(s8(5), fast_burst())},
          {},
          {flower(s8(3), fast_burst())},
          {},
          {},
          {flower(s8(1), fast_burst())},
          {}}},
        {"att_flower_8",
         {pair(s30(15), 0.2, -0.2),
          {},
          pair(s30(12), 0.2, -0.2),
          pair(s30(9), 0.2, -0.2),
          {},
          pair(s30(6), 0.2, -0.2)}},
        {"att_flower_9",
         {pair(s30(15), 0.08, -0.4),
          {},
          {},
          {},
          {},
          pair(s30(12), 0.4, -0.08),
          {},
          {},
          {},
          pair(s30(9), 0.08, -0.4),
          {},
          {},
          {},
          {},
          pair(s30(6), 0.4, -0.08),
          {},
          {},
          {}}},
        {"att_flower_reverse_1",
         {{inward(list_a, 0)},
          {},
          {inward(list_b, 0)},
          {inward(list_a, 0)},
          {},
          {inward(list_b, 0)}}},
        {"att_flower_reverse_2",
         {{inward(list_a, 0.2)},
          {},
          {inward(list_a, -0.2)},
          {inward(list_a, 0.2)},
          {},
          {inward(list_a, -0.2)}}},
        {"att_flower_reverse_3",
         {{inward(list_c, 0.2), inward(list_c, -0.2)},
          {},
          {inward(list_d, 0.2), inward(list_d, -0.2)},
          {inward(list_e, 0.2), inward(list_e, -0.2)},
          {},
          {inward(list_f, 0.2), inward(list_f, -0.2)}}},
        {"att_flower_reverse_4",
         {{inward(list_g, 0), slow_inward(list_h)},
          {},
          {},
          {},
          {inward(list_i, 0)},
          {},
          {},
          {inward(list_g, 0), slow_inward(list_h)},
          {},
          {},
          {},
          {inward(list_i, 0)},
          {}}},
        {"att_flower_hybrid_1",
         {{inward(list_a, 0), outward(list_a, 0.2)},
          {},
          {},
          {inward(list_a, 0), outward(list_a, -0.2)},
          {},
          {inward(list_a, 0), outward(list_a, 0.2)},
          {},
          {},
          {inward(list_a, 0), outward(list_a, -0.2)},
          {}}},
        {"att_galaxy_1",
         {{galaxy(list_j, straight_out(0), {})},
          {},
          {galaxy(list_k, straight_out(0), {})},
          {galaxy(list_j, straight_out(0), {})},
          {},
          {galaxy(list_k, straight_out(0), {})},
          {}}},
        {"att_galaxy_2",
         {{galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {}}},
        {"att_galaxy_3",
         {{galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {}}},
        {"att_galaxy_4",
         {{galaxy(list_n, sway, {90, 100, 6})},
          {},
          {galaxy(list_n, sway, {90, 100, 6})},
          {galaxy(list_n, sway, {90, 100, 6})},
          {},
          {galaxy(list_n, sway, {90, 100, 6})}}},
    };
}

} // namespace gyre::testing
