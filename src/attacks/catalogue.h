#pragma once
// The built-in game's attacks, by name.
#include "attacks/pack.h"
#include <span>
#include <string_view>

namespace gyre {

/// All attacks of the built-in pack, the title heartbeat among them, in file order.
std::span<const attack> attack_catalogue();
/// The built-in title heartbeat: the attack of phase 0, which no run draws.
const attack& title_heartbeat();
/// The built-in attack of that name, or null.
const attack* attack_by_name(std::string_view name);

} // namespace gyre
