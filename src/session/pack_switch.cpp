/*
 * Turns two background jobs, a pack's check and a watched file, into one step for the window to
 * carry out each frame. A pending check goes first: until it is settled the watch is not polled,
 * and a reload waits there. Each outcome is handed out once, as the check is dropped or the
 * watch's result taken with it.
 */
#include "session/pack_switch.h"

namespace gyre {

void pack_switcher::check_first(std::shared_ptr<const pack> p,
                                std::optional<std::filesystem::path> verdicts,
                                std::optional<std::string> attack) {
    // A check already pending is dropped here, which cancels it and waits for its thread.
    pending_ = std::make_unique<pack_checker>(std::move(p), std::move(verdicts));
    pending_attack_ = std::move(attack);
}

void pack_switcher::watch(const std::optional<std::filesystem::path>& file,
                          const std::shared_ptr<const pack>& played,
                          const std::optional<std::string>& attack) {
    // The old watch goes even when nothing new is to be watched, so leaving practice ends it.
    watch_.reset();
    if (!file || !played || !attack) return;
    practised_ = *attack;
    watch_ = std::make_unique<pack_watch>(*file, *attack, played->hash);
}

pack_switch_step pack_switcher::follow(bool title_free) {
    pack_switch_step out;
    if (pending_) {
        const pack& p = *pending_->checked();
        if (!pending_->done()) {
            out.checking.emplace(p.info.name, pending_->progress());
            return out;
        }
        const auto v = pending_->verdict();
        if (v && v->passed) {
            // The check stays pending, so the same passed verdict is found again each frame until
            // the title is free.
            if (!title_free) return out;
            pack_entry e;
            e.id = p.info.id;
            e.read = pending_->checked();
            out.play = std::move(e);
            out.attack = std::exchange(pending_attack_, std::nullopt);
        } else {
            const std::string why = v ? v->reason : std::string("its check was stopped");
            out.refused = p.info.name + " cannot be played: " + why;
            out.said.push_back("the pack " + p.info.id + " does not pass the check: " + why);
        }
        // Last, since `p` refers to the pack through the checker; an entry to play holds its own
        // share of it.
        pending_.reset();
        return out;
    }
    if (!watch_) return out;
    auto got = watch_->take();
    if (!got) return out;
    out.file = watch_->file().filename().string();
    if (!got->read) {
        for (const std::string& e : got->errors)
            out.said.push_back(out.file + " does not reload: " + e);
        // Moved out only after the loop above has copied each error into the terminal's lines.
        out.reload_refused = std::move(got->errors);
        return out;
    }
    out.said.push_back(out.file + " reloaded: practising " + practised_ + " again");
    pack_entry e;
    e.id = got->read->info.id;
    e.read = got->read;
    e.file = watch_->file();
    out.play = std::move(e);
    out.attack = practised_;
    return out;
}

} // namespace gyre
