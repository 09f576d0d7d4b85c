// The boards service's player request bodies from outside: any bytes are read into a request or
// refused with a status and words, never anything else.
#include "boards/requests.h"
#include "boards/verify.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto read = gyre::boards::read_player_request(body);
    if (const auto* no = std::get_if<gyre::boards::refusal>(&read)) {
        if (no->status < 400 || no->status > 499 || no->code.empty() || no->message.empty())
            __builtin_trap();
        return 0;
    }
    const std::string& name = std::get<gyre::boards::player_request>(read).name;
    if (name.empty() || name.size() > 64) __builtin_trap();
    return 0;
}
