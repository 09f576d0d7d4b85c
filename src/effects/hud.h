#pragma once
// The texts over the play: the score, a phase rise, the run's summary and the invulnerability
// badge. Each stands on a plate that keeps it readable over the threats and over any flash,
// in every palette, and each is placed for the view the player chose: on the line from the
// marker to the sphere in the turning view, in the margins beside the orbit in the fixed one.
#include "core/frame.h"
#include "presentation/contrast.h"
#include <optional>
#include <string>

namespace gyre {

/// Which view the texts are placed for.
enum class hud_view {
    turning, ///< the view that turns with the marker
    fixed    ///< the sphere still at the centre, the whole orbit in sight
};

/// A run that ended, as its summary tells it.
struct run_summary {
    int seconds = 0;          ///< the run's time
    int phase = 0;            ///< the highest phase it reached
    double record_before = 0; ///< the record when it started
    double record = 0;        ///< the record now
};

/// The summary's words.
struct summary_lines {
    std::string time;   ///< "TIME 38"
    std::string phase;  ///< "PHASE 3"
    std::string margin; ///< "4 s short of your best", "New record, 6 s past the old one"
};

/// What the summary of a run says.
summary_lines describe(const run_summary& s);

/// Everything the texts over the play show in one step.
struct hud_state {
    colour ink = white;                 ///< the texts' colour: the palette's score colour
    bool score = false;                 ///< whether the camera wrote the score this step
    std::string seconds;                ///< the counter's text
    std::string record;                 ///< the record's text
    vec2 counter_at;                    ///< the counter's top centre on the turning view
    vec2 record_at;                     ///< the record's
    int notice_phase = 0;               ///< a phase rise being announced (0: none)
    double notice_alpha = 0;            ///< its opacity as it fades
    std::optional<run_summary> summary; ///< the run that ended, while its title shows
    double summary_alpha = 0;           ///< its opacity as it comes in and goes with the button
    bool badge = false;                 ///< contacts end nothing: invulnerability is on
    /// The run's place on the online boards under its summary ("Daily #3 · All time #41");
    /// empty when the run was no board run.
    std::string standing;
};

/// Sizes of the summary's lines, in overlay units: large enough to read at a glance.
inline constexpr double summary_size = 58;
/// The line that says how the run stood to the record.
inline constexpr double margin_size = 42;

/// Adds the texts to the overlay of `f`, placed for `view`; without the record (a demo's is
/// not the player's) neither the record nor how the run stood to it is shown.
void draw_hud(const hud_state& h, hud_view view, bool with_record, frame& f);

} // namespace gyre
