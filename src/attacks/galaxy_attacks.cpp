// The galaxy attacks send rings of moving emitters out through the orbit.
#include "attacks/builders.h"
#include "attacks/catalogue.h"

namespace gyre {

using namespace words;

namespace {

using lf = launch_field;

// The fields every launch of one attack gives its emitters.
std::vector<field_value> emitter_fields(int number) {
    switch (number) {
    case 17:
        return {{lf::d_speed, 4}, {lf::a_speed, 0}, {lf::ftr, -1},
                {lf::btr, -1},    {lf::facc, 0},    {lf::bacc, 0}};
    case 18:
        return {{lf::d_speed, 4},    {lf::a_speed, 0.3},    {lf::ftr, -1},
                {lf::btr, -1},       {lf::facc, 0},         {lf::bacc, 0},
                {lf::sh_offset, 90}, {lf::sh_interval, 40}, {lf::sh_speed, 8}};
    case 19:
        return {{lf::d_speed, 4},   {lf::a_speed, 0.1},    {lf::ftr, 8},
                {lf::btr, -1.4},    {lf::facc, 0.4},       {lf::bacc, -0.2},
                {lf::sh_offset, 0}, {lf::sh_interval, 50}, {lf::sh_speed, 8}};
    default:
        return {{lf::d_speed, 4},    {lf::a_speed, 0.1},     {lf::cwtr, 0.6},
                {lf::cctr, -0.6},    {lf::cwacc, 0.1},       {lf::ccacc, -0.1},
                {lf::sh_offset, 90}, {lf::sh_interval, 100}, {lf::sh_speed, 6}};
    }
}

// A ring of emitters from offset 0, then the cues that follow it.
moment emit(int offset_steps, int number, const angle_list& l,
            std::initializer_list<operation> before, std::initializer_list<operation> after) {
    std::vector<operation> ops(before);
    ops.push_back(offset(0));
    ops.push_back(polar_launch{kind_id::projectile_generator_1, angles_of(l), emission_radius,
                               emitter_fields(number)});
    ops.insert(ops.end(), after);
    return moment{offset_steps, std::move(ops)};
}

attack galaxy_1() {
    // K mirrors J across polar angle 0: five angles, ending before 342, which is -18 again.
    const angle_list j = list(18, 72), k = list(-18, 72, 342);
    return {"att_galaxy_1",
            17,
            {
                emit(0, 17, j, {sound("dubstep_growl_3")}, {particle()}),
                at(2 * beat, {sound("snare"), sound("dubstep_growl_4")}),
                emit(3 * beat, 17, k, {}, {particle()}),
                emit(4 * beat, 17, j, {sound("dubstep_growl_3")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, 17, k, {}, {particle()}),
                at(8 * beat, {sound("machine_hydraulics")}),
            }};
}

attack galaxy_2() {
    const angle_list l = list(18, 90);
    return {"att_galaxy_2",
            18,
            {
                emit(0, 18, l, {sound("dubstep_growl_3")}, {particle()}),
                at(2 * beat, {sound("dubstep_growl_4"), sound("snare")}),
                emit(3 * beat, 18, l, {}, {particle()}),
                emit(4 * beat, 18, l, {sound("dubstep_growl_3")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, 18, l, {}, {particle()}),
                at(8 * beat, {sound("machine_hydraulics")}),
            }};
}

attack galaxy_3() {
    const angle_list m = list(18, 45);
    const operation growl = sound("dubstep_growl_short");
    return {"att_galaxy_3",
            19,
            {
                emit(0, 19, m, {sound("dubstep_growl_3")}, {particle()}),
                at(eighth(1), {soft_particle(), growl}),
                at(eighth(2), {soft_particle(), growl}),
                at(eighth(4), {sound("snare")}),
                emit(eighth(6), 19, m, {}, {particle()}),
                at(eighth(7), {soft_particle(), growl}),
                at(eighth(7) + 6, {soft_particle(), sound("machine_hydraulics")}),
                emit(bar, 19, m, {sound("kick")}, {particle()}),
                at(bar + eighth(1), {soft_particle(), growl}),
                at(bar + eighth(2), {soft_particle(), growl}),
                at(bar + eighth(4), {sound("snare")}),
                emit(bar + eighth(6), 19, m, {}, {particle()}),
                at(bar + eighth(7), {soft_particle(), growl}),
            }};
}

attack galaxy_4() {
    const angle_list n = list(18, 54);
    return {"att_galaxy_4",
            20,
            {
                emit(0, 20, n, {sound("kick")}, {particle()}),
                at(2 * beat, {sound("snare")}),
                emit(3 * beat, 20, n, {sound("dubstep_growl_4")}, {particle()}),
                emit(4 * beat, 20, n, {sound("kick")}, {particle()}),
                at(6 * beat, {sound("snare")}),
                emit(7 * beat, 20, n, {sound("dubstep_growl_5")}, {particle()}),
            }};
}

} // namespace

std::vector<attack> galaxy_attacks() {
    return {galaxy_1(), galaxy_2(), galaxy_3(), galaxy_4()};
}

} // namespace gyre
