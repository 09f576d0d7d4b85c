#include "core/kinds.h"
#include <array>

namespace gyre {

namespace {

struct kind_descriptor {
    std::string_view name;
    kind_id parent;
};

// The four projectile kinds belong to the hazard family: the start click clears
// it, wall spam flashes it, and touching any of them ends a run. Warning markers
// stand outside it.
constexpr std::array<kind_descriptor, kind_count> descriptors{{
    {"camera", kind_id::count},
    {"evilsphere", kind_id::count},
    {"player", kind_id::count},
    {"mouse", kind_id::count},
    {"hazard_parent", kind_id::count},
    {"projectile_basic", kind_id::hazard_parent},
    {"projectile_rotator", kind_id::hazard_parent},
    {"projectile_generator_1", kind_id::hazard_parent},
    {"projectile_reverse", kind_id::hazard_parent},
    {"projectile_marker", kind_id::count},
    {"hexagon_particle", kind_id::count},
    {"play_button", kind_id::count},
    {"playbutton_bg", kind_id::count},
    {"hint", kind_id::count},
    {"sound_option", kind_id::count},
}};

} // namespace

std::string_view kind_name(kind_id k) {
    return descriptors.at(index_of(k)).name;
}

std::optional<kind_id> kind_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kind_count; ++i)
        if (descriptors[i].name == name) return static_cast<kind_id>(i);
    return std::nullopt;
}

kind_id kind_parent(kind_id k) {
    return descriptors.at(index_of(k)).parent;
}

bool kind_is(kind_id k, kind_id family) {
    for (kind_id c = k; c != kind_id::count; c = kind_parent(c))
        if (c == family) return true;
    return false;
}

} // namespace gyre
