#pragma once
// How far an entity stands from the sphere, measured between their boxes as the
// sprite table gives them: the outer removal limit and the hexagons' wrap use it.
namespace gyre {

class entity;

/// Whether the gap between an entity's box and the sphere's box is above `limit`
/// (a tolerant comparison). Far from that limit it is decided without a box.
bool gap_to_sphere_above(const entity& e, double limit);

} // namespace gyre
