/*
 * Files the outcome of an ended run: its replay is turned to text once and written as the last one
 * and, for a record, the best one, then a history line is added. The steps fail independently, so
 * a replay that cannot be written does not stop the history line. All failures share one warning.
 */
#include "replay/archive.h"
#include "core/atomic_file.h"
#include "core/warning.h"

namespace gyre {

history_entry play_archive::entry_of(const ended_run& run, std::time_t when) {
    const run_facts& f = run.facts;
    return history_entry{iso_local_time(when), f.score, f.phase, f.attack, run.seed, f.steps(),
                         f.invulnerable};
}

void play_archive::keep(const ended_run& run, std::time_t when, double stored_record) {
    if (!folders_) {
        if (none_) none_->say();
        return;
    }
    const std::filesystem::path folder = folders_->data / replays_folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        warn("cannot make " + folder.string() + ": " + ec.message());
    } else {
        if (!tidied_) {
            // What writes killed halfway left, from games gone since.
            tidied_ = true;
            // Done on the first run whose folder could be made, and not repeated by this archive.
            remove_leftovers(folder / last_replay_name);
            remove_leftovers(folder / best_replay_name);
        }
        const std::string text = replay_text(run.recording);
        if (auto last = atomic_write(folder / last_replay_name, text); !last)
            warn("cannot write " + (folder / last_replay_name).string() + ": " + last.error());
        // A run scoring 50 leaves the best replay alone when the stored record is already 60.
        if (run.facts.set_record() && run.facts.score > stored_record)
            if (auto best = atomic_write(folder / best_replay_name, text); !best)
                warn("cannot write " + (folder / best_replay_name).string() + ": " + best.error());
    }
    if (auto added = append_history(folders_->history, entry_of(run, when)); !added)
        warn(added.error());
}

void play_archive::warn(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    gyre::warn(warnings_, why + "; playing on without it");
}

} // namespace gyre
