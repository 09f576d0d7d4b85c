// Replays from outside: any text either reads as a replay, or fails naming its line or the
// file; a replay that reads writes back to the same replay, and plays into a world without
// fault.
#include "replay/replay.h"
#include "replay/replay_check.h"
#include "replay/replay_storage.h"
#include "replay/replay_viewer.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool same(const gyre::replay_event& a, const gyre::replay_event& b) {
    return a.what == b.what && a.step == b.step && a.k == b.k &&
           (a.what != gyre::replay_event::type::pointer ||
            (a.pointer.x == b.pointer.x && a.pointer.y == b.pointer.y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = gyre::parse_replay(text);
    if (!parsed) {
        const std::string& why = parsed.error();
        if (why.rfind("replay line ", 0) != 0 && why.rfind("replay: ", 0) != 0) __builtin_trap();
        return 0;
    }
    const gyre::replay& r = *parsed;
    if (r.run_first <= r.steps_before || r.run_first > r.run_last) __builtin_trap();
    std::uint64_t last = 0;
    for (const auto& e : r.events) {
        if (e.step < last || e.step <= r.steps_before || e.step > r.run_last) __builtin_trap();
        if (!std::isfinite(e.pointer.x) || !std::isfinite(e.pointer.y)) __builtin_trap();
        last = e.step;
    }
    // What reads writes back to itself.
    const auto again = gyre::parse_replay(gyre::replay_text(r));
    if (!again) __builtin_trap();
    if (again->seed != r.seed || again->steps_before != r.steps_before ||
        again->first_id != r.first_id || again->run_first != r.run_first ||
        again->run_last != r.run_last || again->score != r.score ||
        again->only_attack != r.only_attack || again->stored != r.stored ||
        again->events.size() != r.events.size())
        __builtin_trap();
    for (std::size_t i = 0; i < r.events.size(); ++i)
        if (!same(again->events[i], r.events[i])) __builtin_trap();
    // The first steps of it, watched as the window watches it.
    gyre::silent_sound sound;
    gyre::replay_viewer viewer(r, sound, nullptr);
    for (int i = 0; i < 150 && viewer.state() != gyre::viewing::done; ++i) viewer.step();
    gyre::frame f = viewer.game().picture();
    viewer.draw(f);
    if (const auto* v = viewer.verdict()) (void)gyre::verdict_text(*v, r);
    return 0;
}
