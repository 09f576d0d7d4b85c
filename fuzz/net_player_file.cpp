// The player's file from the data folder: any text reads as a player or is refused naming its
// line; a player that reads writes back as text that reads as the same player.
#include "net/identity.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto i = gyre::net::parse_identity(text);
    if (!i) {
        if (i.error().rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    const auto back = gyre::net::parse_identity(gyre::net::identity_text(*i));
    if (!back || !(*back == *i)) __builtin_trap();
    return 0;
}
