#pragma once
// The end of a run: what a hit does.
namespace gyre {

class world;

/// Ends the running run, unless cheat mode is on or a play button already stands: the
/// camera's run-end hook brings the title back, the clock stops, the field flashes white
/// into a new palette.
void end_run(world& w);

} // namespace gyre
