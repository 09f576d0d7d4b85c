// The web worker (gyre-worker.js): steers the demos' copies with the simulation and the
// autopilot alone, playing each demo asked for from its start to its end exactly as a copy
// on a desktop thread does and answering with the input of every step as it goes; and makes
// the music bed.
#if defined(__EMSCRIPTEN__) && defined(GYRE_WEB_WORKER)
#include "director/launch_field.h"
#include "platform/web_worker.h"
#include "session/demo.h"
#include <cstring>
#include <emscripten.h>
#include <vector>

namespace {

// Steps answered at once: the first arrive while the demo is still far from showing.
constexpr std::size_t steps_an_answer = 240;

void answer(std::vector<char>& out, std::uint32_t generation, bool over) {
    gyre::demo_copy_answer head;
    head.generation = generation;
    head.over = over ? 1 : 0;
    std::memcpy(out.data(), &head, sizeof head);
    if (over)
        emscripten_worker_respond(out.data(), static_cast<int>(out.size()));
    else
        emscripten_worker_respond_provisionally(out.data(), static_cast<int>(out.size()));
    out.resize(sizeof head);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gyre_demo_copy(char* data, int size) {
    gyre::demo_copy_request r;
    std::vector<char> out(sizeof(gyre::demo_copy_answer));
    if (size < static_cast<int>(sizeof r)) {
        answer(out, 0, true);
        return;
    }
    std::memcpy(&r, data, sizeof r);
    gyre::demo_start s;
    if (r.only_attack >= 0) s.only_attack = r.only_attack;
    s.launch = gyre::launch_field_builder(s.only_attack);
    s.seed = r.seed;
    s.sound = r.sound;
    // As demo_lead builds and steps its copy.
    gyre::demo_field field(s, nullptr);
    gyre::autopilot pilot(field.storage);
    std::size_t steps = 0;
    while (!field.over()) {
        const gyre::input_frame in = pilot.next(field.w, field.clicking());
        field.step(in);
        const char* bytes = reinterpret_cast<const char*>(&in);
        out.insert(out.end(), bytes, bytes + sizeof in);
        if (++steps % steps_an_answer == 0) answer(out, r.generation, false);
    }
    answer(out, r.generation, true);
}
extern "C" EMSCRIPTEN_KEEPALIVE void gyre_make_bed(char*, int) {
    const gyre::music_bed bed = gyre::synthesise_bed();
    // Each layer's length, then the layers' samples one after another.
    std::uint32_t lengths[gyre::bed_layer_count] = {};
    std::size_t bytes = sizeof lengths;
    for (std::size_t l = 0; l < gyre::bed_layer_count; ++l) {
        lengths[l] = static_cast<std::uint32_t>(bed.layers[l].size());
        bytes += bed.layers[l].size() * sizeof(float);
    }
    std::vector<char> out(bytes);
    std::memcpy(out.data(), lengths, sizeof lengths);
    std::size_t at = sizeof lengths;
    for (const auto& layer : bed.layers) {
        std::memcpy(out.data() + at, layer.data(), layer.size() * sizeof(float));
        at += layer.size() * sizeof(float);
    }
    emscripten_worker_respond(out.data(), static_cast<int>(out.size()));
}
#endif
