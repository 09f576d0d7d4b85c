// Outbox entries from the data folder: any text reads as an entry or is refused with its line;
// an entry that reads writes back as text that reads as the same entry.
#include "net/outbox.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto e = gyre::net::parse_entry(text);
    if (!e) {
        if (e.error().empty()) __builtin_trap();
        return 0;
    }
    const auto back = gyre::net::parse_entry(gyre::net::entry_text(*e));
    if (!back || !(*back == *e)) __builtin_trap();
    return 0;
}
