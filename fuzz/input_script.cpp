// A fuzz target for input scripts: any bytes either parse into events in step order, each of a
// kind the script has, or fail with one line naming the bad line.
#include "headless/input_script.h"
#include "core/keys.h"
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
    }
    return 0;
}
