/*
 * Forwards three lookups to the built-in pack, whose director must have its heartbeat set.
 */
#include "attacks/catalogue.h"

namespace gyre {

std::span<const attack> attack_catalogue() {
    return builtin_pack()->attacks;
}

const attack& title_heartbeat() {
    return *builtin_pack()->director.heartbeat;
}

const attack* attack_by_name(std::string_view name) {
    return builtin_pack()->by_name(name);
}

} // namespace gyre
