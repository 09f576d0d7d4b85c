#include "platform/game_window.h"
#include "platform/audio.h"
#include "platform/window_game.h"
#include "platform/window_setup.h"
#include "settings/pack_records.h"
#include "settings/settings_file.h"
#include <iostream>

namespace gyre {

namespace {

// The windowed game with all it stands on, handed whole to what drives its frames.
struct window_run final : frame_source {
    window_run(window_options opts, std::unique_ptr<storage_port> kept, window_session opened,
               std::unique_ptr<sdl_audio> device, std::shared_ptr<no_folder_notice> none,
               bool fullscreen, const window_place& place)
        : o(std::move(opts)), storage(std::move(kept)), session(std::move(opened)),
          audio(std::move(device)),
          game(session, audio ? static_cast<sound_port&>(*audio) : silence, audio.get(), *storage,
               std::move(none), o, fullscreen, place) {}
    std::int64_t next_start(std::int64_t now) override { return game.next_start(now); }
    result<bool> run_frame(std::int64_t start) override { return game.run_frame(start); }
    void spare_time(std::int64_t until) override { game.spare_time(until); }
    page_state state() const override { return game.state(); }

    window_options o;
    std::unique_ptr<storage_port> storage;
    window_session session;
    std::unique_ptr<sdl_audio> audio;
    silent_sound silence;
    window_game game;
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
