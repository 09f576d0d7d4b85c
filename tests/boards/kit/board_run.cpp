#include "boards/kit/board_run.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "replay/play_recorder.h"
#include "scripts/frame_script.h"
#include "search/autopilot.h"
#include <optional>

namespace gyre::boards::kit {

std::string record_board_run(const board_play& p) {
    recording_sound sound;
    no_storage storage;
    fixed_seed fixed(p.seed);
    play_recorder recorder("test", std::nullopt, storage, fixed);
    world w(services{sound, recorder.storage(), recorder.seeds()}, launch_field_builder({}));
    w.start();
    recorder.world_began(w);
    // The play button is pressed and let go over it: the run starts at step 2.
    std::string script = "1 button down\n2 pointer 2000 2975\n2 button up\n";
    // On for a while, then off again, so the run still ends in a hit.
    if (p.invulnerable) script += "40 key c down\n41 key c up\n400 key c down\n401 key c up\n";
    auto events = parse_replay_events(script, "play");
    frame_driver driver(events ? *events : std::vector<replay_event>{});
    std::optional<autopilot> pilot;
    if (p.steered) pilot.emplace(storage);
    for (std::uint64_t s = 1; s <= p.limit; ++s) {
        input_frame in = driver.next(s);
        if (pilot && s <= p.steered) in = pilot->next(w, in);
        sound.begin_step(s);
        w.step(in);
        if (auto ended = recorder.after_step(w, in)) return replay_text(ended->recording);
    }
    return {};
}

} // namespace gyre::boards::kit
