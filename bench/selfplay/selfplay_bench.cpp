// Self-play speed: whole local games with the computer on both sides, headless, on one core,
// in simulated seconds per wall second. Goal: at least 300 (a five-minute game in a second).
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/selfplay.h"
#include "support/headless_game.h"

namespace {

void BM_SelfPlay(benchmark::State& state) {
    double simulated = 0;
    int broken = 0;
    for (auto _ : state) {
        support::HeadlessGame h({.seed = 7, .options = {.autoplay = true}});
        h.game.Start();
        std::ostringstream lines;
        const SelfPlayReport report = RunSelfPlay(h.game, int(state.range(0)), lines);
        simulated += report.simulatedSeconds;
        broken += report.broken;
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["goal"] = 300;
    state.counters["broken"] = broken;
}
BENCHMARK(BM_SelfPlay)->Arg(5)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
