// A fuzz target for input scripts: any bytes either parse into events in step order, each of a
// kind the script has, or fail with one line naming the bad line; what parses plays as a
// headless run plays it, without fault.
#include "scripts/input_script.h"
#include "core/keys.h"
#include "headless/runner.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gyre;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game_key_names names;
    const auto parsed = parse_input_script(text, names);
    if (!parsed) {
        const std::string& why = parsed.error();
        if (why.rfind("input script line ", 0) != 0 || why.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    std::uint64_t last = 1;
    for (const script_event& e : *parsed) {
        if (e.step < last) std::abort();
        last = e.step;
        if (e.what == script_event::type::pad_axis && (e.value < -1 || e.value > 1)) std::abort();
        if (!std::isfinite(e.pointer.x) || !std::isfinite(e.pointer.y)) std::abort();
    }
    // Its first ticks, played into the game with no settings folder, so nothing is written.
    headless_options o;
    o.steps = std::min<std::uint64_t>(last + 1, 60);
    o.seed = 1;
    o.no_data_dir = "a fuzz run keeps no settings";
    o.input = *parsed;
    o.names = &names;
    run_headless(o);
    return 0;
}
