#pragma once
// What the field holds at launch and after every restart.
#include "attacks/pack.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gyre {

class world;

/// The launch field's builder for pack `played` (the built-in game when null); with
/// `only_attack`, the name of one of its attacks, every draw of a run gives that attack.
std::function<void(world&)>
launch_field_builder(std::optional<std::string> only_attack = std::nullopt,
                     std::shared_ptr<const pack> played = nullptr);

} // namespace gyre
