#include "platform/game_window.h"
#include "attacks/pack_verdicts.h"
#include "core/warning.h"
#include "platform/audio.h"
#include "platform/window_game.h"
#include "platform/window_setup.h"
#include "session/pack_switch.h"
#include "settings/pack_records.h"
#include "settings/settings_file.h"
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

namespace gyre {

namespace {

// The windowed game with all it stands on, handed whole to what drives its frames. A pack
// chosen on the Packs page is played by a game made afresh for it in the same window, with
// the settings read again under that pack's records.
struct window_run final : frame_source {
    window_run(window_options opts, std::unique_ptr<storage_port> kept, window_session opened,
               std::unique_ptr<sdl_audio> device, std::shared_ptr<no_folder_notice> none,
               bool fullscreen, const window_place& place)
        : o(std::move(opts)), storage(std::move(kept)), session(std::move(opened)),
          audio(std::move(device)), none_(std::move(none)), place_(place) {
        // A pack with no verdict yet: the built-in game's title shows while it is checked.
        if (o.check_played && o.played) {
            switcher_.check_first(
                std::exchange(o.played, nullptr),
                o.data_dir ? std::optional(verdicts_file(packs_folder(*o.data_dir))) : std::nullopt,
                std::exchange(o.only_attack, std::nullopt));
            storage = open_settings(o.data_dir, none_);
        }
        begin(fullscreen);
    }
    std::int64_t next_start(std::int64_t now) override { return game->next_start(now); }
    result<bool> run_frame(std::int64_t start) override {
        auto going = game->run_frame(start);
        if (going && *going) {
            if (auto asked = game->take_pack_asked()) play_pack(std::move(*asked));
            // An attack to practise: the pack played now, afresh, drawing that attack alone.
            if (auto practise = game->take_practice_asked()) {
                pack_entry same;
                same.id = o.played ? o.played->info.id : "gyre";
                same.read = o.played;
                play_pack(std::move(same), std::move(practise));
            }
            follow_switch();
        }
        return going;
    }
    void spare_time(std::int64_t until) override { game->spare_time(until); }
    page_state state() const override { return game->state(); }

    void begin(bool fullscreen) {
        switcher_.watch(o.pack_file, o.played, o.only_attack);
        game = std::make_unique<window_game>(session,
                                             audio ? static_cast<sound_port&>(*audio) : silence,
                                             audio.get(), *storage, none_, o, fullscreen, place_);
    }

    // The check of a pack asked for (its bar on the title, then the pack, or why not) and
    // saved changes of the practised pack (practised afresh, or the errors over the paused
    // field while the last good version plays on).
    void follow_switch() {
        pack_switch_step step = switcher_.follow(game->title_free_now());
        for (const std::string& line : step.said) warn(line);
        if (step.checking) game->show_check(step.checking->first, step.checking->second);
        if (!step.refused.empty()) game->check_ended(std::move(step.refused));
        if (step.reload_refused)
            game->show_reload_refused(std::move(step.file), std::move(*step.reload_refused));
        if (step.play) play_pack(std::move(*step.play), std::move(step.attack));
    }

    // The chosen pack plays from its title; a replay or script asked for at launch is done.
    void play_pack(pack_entry chosen, std::optional<std::string> only_attack = std::nullopt) {
        const std::uint64_t game_ticks = game->state().ticks;
        o.bed = game->leave();
        const bool fullscreen = game->fullscreen();
        place_ = read_window_place(*storage, nullptr);
        game.reset();
        o.played = chosen.id == "gyre" ? nullptr : chosen.read;
        // The file a saved change reloads from: the chosen pack's, else the same pack's as
        // before.
        if (!chosen.file.empty())
            o.pack_file = chosen.file;
        else if (!o.played)
            o.pack_file.reset();
        o.only_attack = std::move(only_attack);
        o.watch.reset();
        // A script goes on where it was, in the new game's ticks.
        const std::uint64_t ran = game_ticks;
        std::vector<script_event> rest;
        for (script_event e : o.input)
            if (e.step > ran) {
                e.step -= ran;
                rest.push_back(e);
            }
        o.input = std::move(rest);
        if (o.exit_after_steps)
            o.exit_after_steps =
                std::max<std::uint64_t>(1, o.exit_after_steps - std::min(o.exit_after_steps, ran));
        storage = records_of(chosen.id, open_settings(o.data_dir, none_));
        begin(fullscreen);
    }

    // Members go in the reverse order: the game before the switcher, the storage, the
    // session and the audio it plays on.
    window_options o;
    std::unique_ptr<storage_port> storage;
    window_session session;
    std::unique_ptr<sdl_audio> audio;
    silent_sound silence;
    std::shared_ptr<no_folder_notice> none_;
    window_place place_;
    pack_switcher switcher_; // the pack asked for, checked first; the practised pack, watched
    std::unique_ptr<window_game> game;
};

} // namespace

result<void> run_window(window_options o) {
    // Without a data folder, one line says at the first loss that neither the settings nor the
    // runs' replays and history are kept.
    auto none = o.data_dir ? nullptr
                           : std::make_shared<no_folder_notice>(
                                 o.no_data_dir, "settings, replays or history", std::cerr);
    auto storage = records_of(o.played ? o.played->info.id : "", open_settings(o.data_dir, none));
    const bool fullscreen = !o.windowed && (o.fullscreen || stored_fullscreen(*storage));
    const window_place place = read_window_place(*storage, &std::cerr);
    auto session = open_window(fullscreen, place);
    if (!session) return failure{session.error()};
    auto audio = open_audio(o.sounds, o.data_dir);
    return drive_frames(std::make_unique<window_run>(std::move(o), std::move(storage),
                                                     std::move(*session), std::move(audio),
                                                     std::move(none), fullscreen, place));
}

} // namespace gyre
