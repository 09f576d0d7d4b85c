#pragma once
// What the field holds at launch and after every restart.
#include <functional>
#include <optional>

namespace gyre {

class world;

/// The launch field's builder; with `only_attack`, every draw of a run gives that attack.
std::function<void(world&)> launch_field_builder(std::optional<int> only_attack = std::nullopt);

} // namespace gyre
