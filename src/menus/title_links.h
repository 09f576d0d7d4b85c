#pragma once
// The title screen's own links, in a corner of the overlay: watch the record run (when there is
// a replay of it), the Stats page, the Packs page, and with the online boards on, a run for the
// Daily board or the All time one. Each has a key and a pad's button, the one of the device last
// used shown on it, and can be clicked.
#include "core/frame.h"
#include "presentation/view.h"
#include <optional>
#include <string>

namespace gyre {

class world;

/// What a link of the title leads to.
enum class title_link { watch, stats, packs, practice, daily, all_time };

/// What the links show.
struct title_links_view {
    std::optional<int> best_score; ///< the record run's score, when its replay is there
    std::string note;              ///< a line over the links, when there is something to say
    bool stacked = false;          ///< one above the other, clear of the orbit in the fixed view
    bool pad = false;              ///< the keys shown as the pad's buttons
    bool boards = false;           ///< the online boards are on: Daily and All time show
    std::string pack;              ///< the pack played, named in the corner; empty: the game's
    std::string checking;          ///< a pack being checked before it plays, if one
    double check_progress = 0;     ///< how far its check has come, from 0 to 1
};

/// The key shown on the Daily link, and the one on the All time link.
inline constexpr const char* daily_key_label = "1";
/// The key shown on the All time link.
inline constexpr const char* all_time_key_label = "2";
/// The pad's button for the Daily link, the left bumper, as the link names it.
inline constexpr const char* daily_pad_label = "LB";
/// The pad's button for the All time link, the right bumper.
inline constexpr const char* all_time_pad_label = "RB";
/// The pad's button for the Packs link, a press of the left stick.
inline constexpr const char* packs_pad_label = "LS";
/// The pad's button for the Practice link, a press of the right stick.
inline constexpr const char* practice_pad_label = "RS";

/// Whether the title screen shows: a play button stands and no run's clock is running.
bool title_showing(world& w);

/// Draws the links over the frame.
void draw_title_links(const title_links_view& v, frame& f);

/// The link under a point of the overlay, if any.
std::optional<title_link> link_at(const title_links_view& v, vec2 overlay_point);

/// A display pixel as a point of the overlay, through the fit of the view of `view_w` by
/// `view_h` play-field pixels.
vec2 display_to_overlay(const fit_rect& fit, double view_w, double view_h, vec2 px);

} // namespace gyre
