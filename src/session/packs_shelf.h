#pragma once
// The Packs page at work: the packs listed from the data folder, the check of the one chosen
// run beside the game with its bar on the page, and the pack to play once it passes. Closing
// the page (dropping the shelf) stops a check under way.
#include "attacks/pack_library.h"
#include "core/frame.h"
#include "core/ports.h"
#include "menus/packs_page.h"
#include "session/pack_checker.h"
#include <filesystem>
#include <memory>
#include <optional>

namespace gyre {

/// What the page asks of the game at a tick.
struct shelf_answer {
    bool back = false;              ///< the page closes
    std::optional<pack_entry> play; ///< this pack plays: it passed
};

/// The Packs page with the packs behind it.
class packs_shelf {
  public:
    /// Lists the packs of `data_dir`'s packs/ (none without a data folder); records come from
    /// `settings`, as the settings file holds them; `home` is shown as ~ in the folder's name.
    packs_shelf(const std::optional<std::filesystem::path>& data_dir, storage_port& settings,
                const std::optional<std::filesystem::path>& home = std::nullopt);

    /// One tick of the page: its moves, and how the check under way has come on.
    shelf_answer answer(const menu_moves& m);
    /// Whether the page changed without a move (the check came on), since the last call.
    bool take_changed();
    /// What the page shows.
    const packs_view& view() const { return view_; }
    /// Draws the page.
    void draw(frame& f) const { draw_packs_page(view_, f); }
    /// The check under way, if any.
    const pack_checker* checking() const { return checker_.get(); }

  private:
    void follow_check();

    std::optional<std::filesystem::path> verdicts_;
    packs_view view_;
    std::unique_ptr<pack_checker> checker_;
    int checked_row_ = -1;
    double shown_progress_ = -1;
    bool changed_ = false;
};

/// A folder as a player reads it: under `home`, written from ~.
std::string folder_text(const std::filesystem::path& folder,
                        const std::optional<std::filesystem::path>& home);

} // namespace gyre
