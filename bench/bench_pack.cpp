// Reading the built-in pack, as the game does once at start-up: the whole text through the
// TOML reader and every check, to a pack ready to play. Start-up allows it 5 ms.
#include "attacks/pack_reader.h"
#include <benchmark/benchmark.h>

namespace {

void read_builtin_pack(benchmark::State& state) {
    for (auto _ : state) {
        gyre::pack_reading r = gyre::read_pack(gyre::builtin_pack_text(), "gyre.gyre-pack");
        if (!r.read) state.SkipWithError("the built-in pack did not read");
        benchmark::DoNotOptimize(r.read);
    }
    state.SetLabel(std::to_string(gyre::builtin_pack_text().size()) + " bytes");
}
BENCHMARK(read_builtin_pack)->Unit(benchmark::kMillisecond);

} // namespace
