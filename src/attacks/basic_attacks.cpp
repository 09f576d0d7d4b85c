// The basic attacks: aimed walls, alternating rings, and the title heartbeat.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

// Walls over the half of the field that faces the marker, with a short stretch
// at the marker's own angle between two gaps.
angle_list wall(double gap) {
    return {-90, 0.5, 90, {{-gap, -2}, {2, gap}}};
}

attack wall_spam() {
    const angle_list r = list(0, 15);
    const auto aimed = base_angle::marker;
    return {"att_basic_wall_spam",
            0,
            {
                at(0, {sound("kick"), particle(), ring(r, 4, aimed)}),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, {ring(r, 4, aimed), particle()}),
                at(4 * beat, {sound("kick"), ring(r, 4, aimed), particle()}),
                at(5 * beat, {sound("kick"), ring(r, 4, aimed), particle()}),
                at(8 * beat, {ring(wall(16), 6, aimed), basic(), sound("dubstep_growl_short")}),
                at(10 * beat, {ring(wall(15), 6, aimed), hazard(), sound("dubstep_growl_short")}),
                at(12 * beat, {ring(wall(14), 6, aimed), hazard(), sound("dubstep_growl_short")}),
            }};
}

attack split() {
    const angle_list s15 = list(15, 20);
    const angle_list s5 = list(5, 20);
    return {"att_basic_split",
            2,
            {
                at(0, {sound("kick"), particle(), offset(0), ring(s15, 4)}),
                at(2 * beat, {sound("snare")}),
                at(3 * beat, {offset(0), ring(s5, 4), particle()}),
                at(4 * beat, {sound("kick"), offset(0), ring(s15, 4), particle()}),
                at(6 * beat, {sound("snare")}),
                at(7 * beat, {offset(0), ring(s5, 4), particle()}),
            }};
}

attack menu() {
    return {title_heartbeat, 23, {at(0, {sound("muffled_bass_1"), particle()})}};
}

} // namespace

std::vector<attack> basic_attacks() {
    return {wall_spam(), split(), menu()};
}

} // namespace gyre
