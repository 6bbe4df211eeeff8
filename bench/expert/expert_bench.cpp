// The expert computer on one core: how long it thinks per decision (goal: median under 20 ms,
// worst under 100 ms) over whole games against the easy computer, and how fast two experts
// play each other headless (goal: at least 100 simulated seconds per wall second). Its win
// share over 2,000 games is measured by scripts/expert_match.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "ai/expert_mind.h"
#include "app/selfplay.h"
#include "support/headless_game.h"

namespace {

void BM_ExpertThinking(benchmark::State& state) {
    std::vector<float> times;
    for (auto _ : state) {
        support::HeadlessGame h({.seed = 21, .options = {.autoplay = true}});
        h.game.Start();
        std::ostringstream lines;
        RunSelfPlay(h.game, int(state.range(0)), lines,
                    SelfPlayLevels{ComputerLevel::Expert, ComputerLevel::Easy});
        times = h.game.aiPlayer().mind()->ThinkingTimes();
    }
    std::sort(times.begin(), times.end());
    const float median = times.empty() ? 0 : times[times.size() / 2];
    const float worst = times.empty() ? 0 : times.back();
    // A decision with one choice answers at once; the median of those that searched too.
    std::vector<float> searched;
    for (float t : times) {
        if (t > 1e-4f) searched.push_back(t);
    }
    const float searchedMedian = searched.empty() ? 0 : searched[searched.size() / 2];
    state.counters["decisions"] = double(times.size());
    state.counters["searched"] = double(searched.size());
    state.counters["median_ms"] = 1000 * median;
    state.counters["searched_median_ms"] = 1000 * searchedMedian;
    state.counters["worst_ms"] = 1000 * worst;
    state.counters["goal_median_ms"] = 20;
    state.counters["goal_worst_ms"] = 100;
}
BENCHMARK(BM_ExpertThinking)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_ExpertSelfPlay(benchmark::State& state) {
    double simulated = 0;
    int broken = 0;
    for (auto _ : state) {
        support::HeadlessGame h({.seed = 7, .options = {.autoplay = true}});
        h.game.Start();
        std::ostringstream lines;
        const SelfPlayReport report =
            RunSelfPlay(h.game, int(state.range(0)), lines,
                        SelfPlayLevels{ComputerLevel::Expert, ComputerLevel::Expert});
        simulated += report.simulatedSeconds;
        broken += report.broken;
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["goal"] = 100;
    state.counters["broken"] = broken;
}
BENCHMARK(BM_ExpertSelfPlay)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
