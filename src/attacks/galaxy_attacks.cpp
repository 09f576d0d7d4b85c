// The galaxy attacks send rings of moving emitters out through the orbit.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

using lf = launch_field;

// The emitters' fields, one set for every launch of an attack.

// Straight out, never turning, with an emitter's own bursts: slow, sideways, every 100 steps.
std::vector<field_value> drift() {
    return {{lf::d_speed, 4}, {lf::a_speed, 0}, {lf::ftr, -1},
            {lf::btr, -1},    {lf::facc, 0},    {lf::bacc, 0}};
}
// Out on a steady clockwise turn, bursting in and out along the line to the sphere every 40 steps.
std::vector<field_value> spiral() {
    return {{lf::d_speed, 4},    {lf::a_speed, 0.3},    {lf::ftr, -1},
            {lf::btr, -1},       {lf::facc, 0},         {lf::bacc, 0},
            {lf::sh_offset, 90}, {lf::sh_interval, 40}, {lf::sh_speed, 8}};
}
// Radial speed swinging between 8 and -1.4, bursting sideways every 50 steps.
std::vector<field_value> surge() {
    return {{lf::d_speed, 4},   {lf::a_speed, 0.1},    {lf::ftr, 8},
            {lf::btr, -1.4},    {lf::facc, 0.4},       {lf::bacc, -0.2},
            {lf::sh_offset, 0}, {lf::sh_interval, 50}, {lf::sh_speed, 8}};
}
// Angular speed swinging between 0.6 and -0.6, bursting in and out every 100 steps.
std::vector<field_value> sway() {
    return {{lf::d_speed, 4},    {lf::a_speed, 0.1},     {lf::cwtr, 0.6},
            {lf::cctr, -0.6},    {lf::cwacc, 0.1},       {lf::ccacc, -0.1},
            {lf::sh_offset, 90}, {lf::sh_interval, 100}, {lf::sh_speed, 6}};
}

// A ring of emitters with these fields from polar angle 0, between the cues before and after it.
moment emit(int offset_steps, const std::vector<field_value>& fields, const angle_list& l,
            const std::vector<operation>& before, const std::vector<operation>& after) {
    return at(offset_steps,
              join(before,
                   from_zero({launch(kind_id::projectile_generator_1, l, emission_radius, fields)}),
                   after));
}

attack galaxy_1() {
    // K mirrors J across polar angle 0: five angles, ending before 342, which is -18 again.
    const angle_list j = list(18, 72), k = list(-18, 72, 342);
    return {"att_galaxy_1",
            17,
            {
                emit(0, drift(), j, {sound("dubstep_growl_3")}, {particle()}),
                at(2 * beat, {sound("snare"), sound("dubstep_growl_4")}),
                emit(3 * beat, drift(), k, {}, {particle()}),
                emit(4 * beat, drift(), j, {sound("dubstep_growl_3")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, drift(), k, {}, {particle()}),
                at(8 * beat, {sound("machine_hydraulics")}),
            }};
}

attack galaxy_2() {
    const angle_list l = list(18, 90);
    return {"att_galaxy_2",
            18,
            {
                emit(0, spiral(), l, {sound("dubstep_growl_3")}, {particle()}),
                at(2 * beat, {sound("dubstep_growl_4"), sound("snare")}),
                emit(3 * beat, spiral(), l, {}, {particle()}),
                emit(4 * beat, spiral(), l, {sound("dubstep_growl_3")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, spiral(), l, {}, {particle()}),
                at(8 * beat, {sound("machine_hydraulics")}),
            }};
}

attack galaxy_3() {
    const angle_list m = list(18, 45);
    const operation growl = sound("dubstep_growl_short");
    return {"att_galaxy_3",
            19,
            {
                emit(0, surge(), m, {sound("dubstep_growl_3")}, {particle()}),
                at(eighth(1), {soft_particle(), growl}),
                at(eighth(2), {soft_particle(), growl}),
                at(eighth(4), {sound("snare")}),
                emit(eighth(6), surge(), m, {}, {particle()}),
                at(eighth(7), {soft_particle(), growl}),
                at(eighth(7) + 6, {soft_particle(), sound("machine_hydraulics")}),
                emit(bar, surge(), m, {sound("kick")}, {particle()}),
                at(bar + eighth(1), {soft_particle(), growl}),
                at(bar + eighth(2), {soft_particle(), growl}),
                at(bar + eighth(4), {sound("snare")}),
                emit(bar + eighth(6), surge(), m, {}, {particle()}),
                at(bar + eighth(7), {soft_particle(), growl}),
            }};
}

attack galaxy_4() {
    const angle_list n = list(18, 54);
    return {"att_galaxy_4",
            20,
            {
                emit(0, sway(), n, {sound("kick")}, {particle()}),
                at(2 * beat, {sound("snare")}),
                emit(3 * beat, sway(), n, {sound("dubstep_growl_4")}, {particle()}),
                emit(4 * beat, sway(), n, {sound("kick")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, sway(), n, {sound("dubstep_growl_5")}, {particle()}),
            }};
}

} // namespace

std::vector<attack> galaxy_attacks() {
    return {galaxy_1(), galaxy_2(), galaxy_3(), galaxy_4()};
}

} // namespace gyre
