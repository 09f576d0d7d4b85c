// What the boards service pays to verify a run, against what the game's own headless re-play
// of the same replays costs: steps re-played per second on one core, both ways. The goal is
// verification at 0.9 times the headless simulation's rate or better.
#include "boards/kit/board_run.h"
#include "boards/verify.h"
#include "core/rules.h"
#include "headless/replay_run.h"
#include "replay/replay.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace gyre {
namespace {

// Three runs of about thirty seconds each, steered by the autopilot, then hit.
const std::vector<std::string>& replays() {
    static const std::vector<std::string> made = [] {
        std::vector<std::string> out;
        for (std::uint64_t seed : {11u, 22u, 33u})
            out.push_back(boards::kit::record_board_run({seed, 1800}));
        return out;
    }();
    return made;
}

void report(benchmark::State& state, std::uint64_t steps) {
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void verification(benchmark::State& state) {
    const auto& files = replays();
    std::vector<std::uint64_t> seeds;
    for (const std::string& f : files) seeds.push_back(parse_replay(f)->seed);
    std::uint64_t steps = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto v = boards::verify_run(files[i], {seeds[i], rules_version}, {});
            if (!v.accepted()) state.SkipWithError(v.message.c_str());
            steps += v.stepped;
        }
    report(state, steps);
}
BENCHMARK(verification)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same replays as `gyre --headless --replay` plays them.
void headless_replay(benchmark::State& state) {
    std::vector<replay> parsed;
    for (const std::string& f : replays()) parsed.push_back(*parse_replay(f));
    std::uint64_t steps = 0;
    for (auto _ : state)
        for (const replay& r : parsed) steps += run_replay_headless(r, {}).steps_run;
    report(state, steps);
}
BENCHMARK(headless_replay)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace gyre
