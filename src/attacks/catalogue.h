#pragma once
// Every attack by its number.
#include "attacks/vocabulary.h"
#include <span>

namespace gyre {

/// The title screen's heartbeat: the attack of phase 0, which no run draws.
inline constexpr std::string_view title_heartbeat = "att_menu";

/// All attacks, in number order.
std::span<const attack> attack_catalogue();
/// The attack of that number, or null.
const attack* attack_by_number(int number);
/// The attack of that name, or null.
const attack* attack_by_name(std::string_view name);

/// The attack families' tables.
std::vector<attack> basic_attacks();
std::vector<attack> flower_attacks();
std::vector<attack> reverse_attacks();
std::vector<attack> galaxy_attacks();
std::vector<attack> star_attacks();

} // namespace gyre
