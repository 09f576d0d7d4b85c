#pragma once
// The version of the game's rules: what a seed and a sequence of inputs make of a world. Two
// builds with the same number play every replay alike, so a leaderboard that re-plays a run
// with its own build agrees with the game that recorded it. Raise it with any change that
// moves a trace: a speed, a timer, an attack's table, a draw of the random numbers, the
// order of the phases. The test `rules_version.fingerprint_of_the_rules` keeps the trace of
// a few reference runs beside the number and fails when one moves and the number does not.

namespace gyre {

/// The rules this build plays by; a replay names the rules it was recorded under.
inline constexpr int rules_version = 1;

} // namespace gyre
