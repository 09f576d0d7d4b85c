// The star attacks: 18 spokes of straight projectiles that slowly turn.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

// Rings leave every 5 steps, so the spokes read as solid lines; the kicks and
// snares sit on the bar lines, each snare just before the ring that follows it.
int star_step(int m) {
    if (m <= 20) return 5 * m; // moment 20, the first snare, lands on step 100
    if (m == 21) return 101;
    if (m <= 60) return 5 * (m - 1); // moment 41, the second kick, lands on step 200
    if (m == 61) return 300;
    return 301;
}

attack star(std::string_view name, int number, double turn) {
    const angle_list spokes = list(15, 20);
    const operation ring_op = ring(spokes, 4);
    std::vector<moment> m;
    for (int i = 0; i <= 62; ++i) {
        std::vector<operation> ops;
        switch (i) {
        case 0:
            ops = {sound("kick"), particle(), offset(0), off_mod(turn), ring_op};
            break;
        case 20:
        case 61:
            ops = {sound("snare")};
            break;
        case 21:
        case 62:
            ops = {turn_offset{}, ring_op, particle()};
            break;
        case 41:
            ops = {sound("kick"), turn_offset{}, ring_op, particle()};
            break;
        case 1:
            ops = {sound("drop_stab_1"), turn_offset{}, ring_op};
            break;
        case 51:
            ops = {sound("dubstep_growl_1"), turn_offset{}, ring_op};
            break;
        case 60:
            ops = {sound("drop_stab_2"), turn_offset{}, ring_op};
            break;
        default:
            ops = {turn_offset{}, ring_op};
            break;
        }
        m.push_back(moment{star_step(i), std::move(ops)});
    }
    return {name, number, std::move(m)};
}

} // namespace

std::vector<attack> star_attacks() {
    return {star("att_star_01", 21, 0.4), star("att_star_02", 22, -0.4)};
}

} // namespace gyre
