#pragma once
// The presentation pass: after every step it takes the world's picture and draws it for
// people. Threats get rims that stand out from the background, the scenery stays faint, the
// sphere swells on the beat, a hit bursts where it struck and what hit is marked, and the
// score, the run's summary, phase rises and the invulnerability mode are written on plates. It only
// looks at the world and at the step's sound cues; it never writes to an entity, so the game plays
// exactly the same with it or without it.
#include "core/frame.h"
#include "core/sounds.h"
#include "effects/hud.h"
#include "effects/run_watch.h"
#include "presentation/controls_card.h"
#include <vector>

namespace gyre {

class world;
class camera;

/// Which effects the pass draws; an options menu may switch them.
struct presentation_settings {
    bool contrast_rims = true;    ///< rims around threats and the marker, outlined texts
    bool ambient_hexagons = true; ///< the hexagons drawn faint enough never to outshine a threat
    bool sphere_pulse = true;     ///< the sphere swells on the kicks, the bass and the stabs
    bool hit_effect = true;       ///< a shock ring and shards where the marker was hit
    bool announcements = true;    ///< phase rises, the run's summary, the invulnerability badge
};

/// The hexagons are drawn at most this far from the background at rest.
inline constexpr double hexagon_contrast = 1.4;
/// Nor more opaque than this at rest: a hue far from the background's still catches the eye
/// at a low contrast of lightness.
inline constexpr double hexagon_rest_alpha = 0.55;

/// Builds the picture of each step from the world's own.
class presenter {
  public:
    /// A pass drawing the effects that `s` switches on.
    explicit presenter(presentation_settings s = {}) : settings_(s) {}

    /// Looks at the world after a step and the sounds cued in it (`cues` holds the step's
    /// names), and builds the step's picture.
    void present(world& w, const recording_sound& cues);
    /// The same from a picture of the step drawn otherwise than the world drew it (with its
    /// flashes toned down).
    void present(world& w, const recording_sound& cues, const frame& in);
    /// The picture of the last step presented, for the turning view.
    const frame& picture() const { return out_; }
    /// What the texts over the play showed in the last step presented.
    const hud_state& hud() const { return hud_; }
    /// Makes `f`, a copy of the picture, the picture of another view, or without the
    /// record: the texts over the play placed anew.
    void compose(frame& f, hud_view view, bool with_record) const;

    /// Shows the card of the controls, or hides it.
    void toggle_controls_card();
    /// The lines the card shows, for the player's own keys (the defaults until told); with
    /// `glyphs`, a pad's lines show its buttons as drawn.
    void set_controls_lines(std::vector<control_line> lines, bool glyphs = false);
    /// Whether the card of the controls is up; a run that starts puts it away.
    bool controls_card_shown() const { return card_; }
    /// Pictures over everything, drawn whether or not the world steps: the controls card.
    const std::vector<overlay_item>& screen_overlay() const { return screen_; }

    /// The line under the summary of the run that ended, from outside the world: its place on
    /// the online boards; empty for none.
    void set_standing(std::string line) { standing_ = std::move(line); }

    /// The effects switched on.
    const presentation_settings& settings() const { return settings_; }
    /// Switches effects on or off from the next step on.
    void set_settings(const presentation_settings& s) { settings_ = s; }

  private:
    void draw_items(world& w, const frame& in);
    void read_hud(world& w, const camera& cam, const frame& in);
    void build_screen();

    presentation_settings settings_;
    run_watch watch_;
    frame out_;
    hud_state hud_;
    std::string standing_;
    std::size_t hud_from_ = 0; // where the texts over the play begin in out_'s overlay
    bool card_ = false;
    std::vector<control_line> card_lines_;
    bool card_glyphs_ = false;
    std::vector<overlay_item> screen_;
};

} // namespace gyre
