#pragma once
// What the window does on the desktop around the play: it keeps its place for the next launch,
// saves F12's screenshots and says where, hides the pointer while a run plays and the mouse
// rests, and holds the screensaver off only while a run or a replay plays.
#include "core/frame.h"
#include "core/ports.h"
#include "menus/desktop_watch.h"
#include "settings/window_place.h"
#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gyre {

/// Where F12's screenshots go and how their note names them.
struct shot_folders {
    std::optional<std::filesystem::path> pictures; ///< the desktop's pictures folder
    std::optional<std::filesystem::path> data;     ///< the data folder, when there is none
    std::optional<std::filesystem::path> home;     ///< shown as ~ in the note
};

/// The window's dealings with the desktop, frame by frame.
class window_desk {
  public:
    /// For the window `w`, whose place the settings file had as `stored` and which opened at
    /// `opened`.
    window_desk(SDL_Window* w, const window_place& stored, const window_place& opened,
                shot_folders folders);

    /// Follows the event: moves and resizes, the mouse's moves, F12; true when it was F12,
    /// which is the desk's alone.
    bool take_event(const SDL_Event& e);
    /// Shows or hides the pointer and allows the screensaver or not, as the play stands.
    void follow(bool run_playing, bool replay_playing);
    /// Whether F12 asked for the frame about to be drawn.
    bool shot_asked() const { return shot_asked_; }
    /// Draws the note over the frame while it stands, but never into a screenshot's frame.
    void draw_note(frame& f) const;
    /// Saves the frame just drawn by `r`, w x h pixels, if F12 asked for it; a note says where,
    /// or why not.
    void take_shot(SDL_Renderer* r, int w, int h);
    /// Stores the window's place if the player moved the window or gave it another size.
    void keep_place(storage_port& storage) const;

  private:
    SDL_Window* window_;
    window_place stored_; // as the settings file had it
    window_place opened_; // where the window opened
    window_place place_;  // where it stands now, out of fullscreen
    shot_folders folders_;
    desktop_watch watch_;
    std::optional<desktop_wishes> asked_; // what the desktop was last asked for
    bool shot_asked_ = false;
    std::string note_;
    std::int64_t note_until_ = 0;
};

} // namespace gyre
