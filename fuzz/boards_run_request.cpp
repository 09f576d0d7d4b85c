// The boards service's run request bodies from outside: any bytes are read into a request or
// refused with a status and words, never anything else.
#include "boards/requests.h"
#include "boards/verify.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto read = gyre::boards::read_run_request(body, 1 << 20);
    if (const auto* no = std::get_if<gyre::boards::refusal>(&read)) {
        if (no->status < 400 || no->status > 499 || no->code.empty() || no->message.empty())
            __builtin_trap();
        return 0;
    }
    // The replay re-played as the service would, on a shorter leash so each input is quick.
    const auto& run = std::get<gyre::boards::run_request>(read);
    gyre::boards::run_limits limits;
    limits.run_steps = 20000;
    const auto v = gyre::boards::verify_run(run.replay, {9001, 1}, limits);
    if (v.message.empty() || (v.accepted() && (v.score < 0 || v.phase < 0))) __builtin_trap();
    return 0;
}
