// One frame of the main menu's 40 flying cards at 1920 x 1080: the simulation step and the
// drawing by the software renderer measured apart and together, and the start-up to the
// first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "flying_cards.h"
#include "platform/headless/headless_frontend.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"

namespace {

struct Scene {
    Scene() {
        platform::EngineConfig config;
        config.screenWidth = 1920;
        config.screenHeight = 1080;
        config.seed = 515;
        engine = std::make_unique<platform::Engine>(config, audio);
        frontend.PumpEvents(*engine);
        bench::BuildFlyingCards(*engine);
        // Warm up: pictures loaded, bodies moving.
        for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60);
        frontend.RenderOffscreen(*engine);
    }
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
    platform::HeadlessFrontend frontend;
};

void BM_Step(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.engine->Step(1.0f / 60);
    state.counters["bodies"] = s.engine->physics.DynamicBodyCount();
    state.counters["tweens"] = s.engine->tweens.PlayingCount();
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Draw(benchmark::State& state) {
    Scene s;
    const long loadsBefore = s.frontend.RenderOffscreen(*s.engine).scene().pictures().Loads();
    long loads = loadsBefore;
    for (auto _ : state) {
        state.PauseTiming();
        s.engine->Step(1.0f / 60);  // a new pose each frame, as in play
        state.ResumeTiming();
        loads = s.frontend.RenderOffscreen(*s.engine).scene().pictures().Loads();
    }
    state.counters["resident_MB"] = bench::ResidentMegabytes();
    state.counters["loads"] = double(loads - loadsBefore);  // 0: nothing rasterised per frame
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StepAndDraw(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.engine->Step(1.0f / 60);
        s.frontend.RenderOffscreen(*s.engine);
    }
    state.counters["resident_MB"] = bench::ResidentMegabytes();
}
BENCHMARK(BM_StepAndDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From nothing to the first drawn frame: engine, front end, scene, pictures rasterised.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        platform::RecordingAudio audio;
        platform::EngineConfig config;
        config.screenWidth = 1920;
        config.screenHeight = 1080;
        platform::Engine engine(config, audio);
        platform::HeadlessFrontend frontend;
        frontend.PumpEvents(engine);
        bench::BuildFlyingCards(engine);
        engine.Step(1.0f / 60);
        frontend.RenderOffscreen(engine);
    }
    state.counters["resident_MB"] = bench::ResidentMegabytes();
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
