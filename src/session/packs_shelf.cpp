/*
 * Keeps the rows of the Packs page in step with at most one running check. Both the tick and the
 * query for changes first copy the checker's state into its row, so the page is current before
 * moves are answered. The checker and its row index are set and cleared together, the index being
 * -1 when nothing is checked.
 */
#include "session/packs_shelf.h"
#include "attacks/pack_verdicts.h"
#include <cmath>

namespace gyre {

std::string folder_text(const std::filesystem::path& folder,
                        const std::optional<std::filesystem::path>& home) {
    const std::string f = folder.lexically_normal().string();
    if (!home) return f;
    const std::string h = home->lexically_normal().string();
    // With home /home/me, /home/me/packs becomes ~/packs, but /home/me2/packs stays whole because
    // the character after the prefix is not a slash. A home of / is left out, as it would match
    // every absolute path.
    if (!h.empty() && h != "/" && f.starts_with(h) && (f.size() == h.size() || f[h.size()] == '/'))
        return "~" + f.substr(h.size());
    return f;
}

packs_shelf::packs_shelf(const std::optional<std::filesystem::path>& data_dir,
                         storage_port& settings, const std::optional<std::filesystem::path>& home) {
    // Added before the data folder is looked at, so the page has a row even without one.
    view_.rows.push_back(builtin_entry(settings));
    if (!data_dir) {
        view_.problem = "there is no data folder to keep packs in";
        return;
    }
    const std::filesystem::path folder = packs_folder(*data_dir);
    verdicts_ = verdicts_file(folder);
    view_.folder = folder_text(folder, home);
    pack_listing l = list_packs(folder, settings);
    view_.problem = std::move(l.problem);
    for (pack_entry& e : l.packs) view_.rows.push_back(std::move(e));
}

void packs_shelf::follow_check() {
    if (!checker_ || checked_row_ < 0 || checked_row_ >= static_cast<int>(view_.rows.size()))
        return;
    pack_entry& e = view_.rows[static_cast<std::size_t>(checked_row_)];
    if (!checker_->done()) {
        e.state = pack_state::checking;
        // Going from 0.126 to 0.129 stays at 12 and changes nothing; 0.131 gives 13 and marks the
        // page changed.
        e.progress = checker_->progress();
        // The bar moves on the page by whole per cents.
        if (std::floor(e.progress * 100) != std::floor(shown_progress_ * 100)) changed_ = true;
        shown_progress_ = e.progress;
        return;
    }
    if (const auto v = checker_->verdict()) {
        e.state = v->passed ? pack_state::passed : pack_state::failed;
        e.reason = v->reason;
        // The note is written only while the focus is still on the checked row, so it does not
        // speak of a pack the player has moved away from.
        if (view_.focus == checked_row_)
            view_.note = v->passed ? e.name + " passed the check: choose it to play"
                                   : e.name + " cannot be played: " + v->reason;
    } else {
        e.state = pack_state::unchecked;
    }
    changed_ = true;
    checker_.reset();
    checked_row_ = -1;
}

shelf_answer packs_shelf::answer(const menu_moves& m) {
    follow_check();
    shelf_answer out;
    const packs_answer a = answer_packs_page(view_, m);
    out.back = a.back;
    if (a.play) out.play = view_.rows[static_cast<std::size_t>(*a.play)];
    if (a.check) {
        // One check at a time: a new choice stops the one before.
        if (checker_) {
            // The row goes back to unchecked before the index moves on, or it would go on showing
            // a check that no longer runs.
            view_.rows[static_cast<std::size_t>(checked_row_)].state = pack_state::unchecked;
            checker_.reset();
        }
        pack_entry& e = view_.rows[static_cast<std::size_t>(*a.check)];
        checked_row_ = *a.check;
        e.state = pack_state::checking;
        e.progress = 0;
        shown_progress_ = 0;
        checker_ = std::make_unique<pack_checker>(e.read, verdicts_);
        // Without threads the check has already ended inside the constructor, so its verdict
        // reaches the row in this same tick.
        follow_check();
    }
    return out;
}

bool packs_shelf::take_changed() {
    follow_check();
    return std::exchange(changed_, false);
}

} // namespace gyre
