// The service's answers, whatever a service sends: each reader takes the body or refuses it,
// and every text that reads is one printable line within its bounds.
#include "net/answers.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void one_line_only(const std::string& s) {
    if (s.size() > 200) __builtin_trap();
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    using namespace gyre::net;
    if (const auto r = read_refusal(body)) one_line_only(r->message);
    if (const auto a = read_run_answer(body); a && !a->accepted) one_line_only(a->message);
    if (const auto p = read_board_page(body))
        for (const board_line& l : p->entries) one_line_only(l.name);
    if (const auto n = read_neighbourhood(body)) one_line_only(n->entry.name);
    if (const auto t = read_ticket(body); t && !looks_like_id(t->id)) __builtin_trap();
    if (const auto p = read_player(body); p && !looks_like_token(p->token)) __builtin_trap();
    one_line_only(one_line(body));
    return 0;
}
