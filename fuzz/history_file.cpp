// Run histories from outside: any text reads as runs and lines left out, each named; every run
// that reads writes back as a line that reads as the same run, and the Stats page draws it.
#include "menus/stats_page.h"
#include "replay/history.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const gyre::history_contents h = gyre::parse_history(text);
    for (const std::string& why : h.skipped)
        if (why.rfind("history line ", 0) != 0) __builtin_trap();
    for (const gyre::history_entry& e : h.runs) {
        const auto back = gyre::parse_history(gyre::history_line(e) + "\n");
        if (back.runs.size() != 1 || !(back.runs[0] == e)) __builtin_trap();
    }
    gyre::frame f;
    gyre::draw_stats_page(
        gyre::stats_view{gyre::summarise(h.runs), 0, h.skipped.size(), "", {}, {}}, f);
    return 0;
}
