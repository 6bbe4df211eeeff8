// The game's own scenes: start-up to the first splash frame, and one frame of the main menu
// with its 40 flying cards at 1920 x 1080 (step and software drawing apart).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game.h"
#include "flying_cards.h"
#include "platform/engine.h"
#include "platform/headless/headless_frontend.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/raster_kernel.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/soft_backend.h"

namespace {

platform::EngineConfig FullHd() {
    platform::EngineConfig config;
    config.screenWidth = 1920;
    config.screenHeight = 1080;
    config.seed = 515;
    return config;
}

// From nothing to the first splash frame drawn: engine, game context, splash scene,
// pictures rasterised, the frame rasterised.
void BM_GameStartupToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        platform::RecordingAudio audio;
        platform::Engine engine(FullHd(), audio);
        engine.log.SetEchoToStderr(false);
        platform::HeadlessFrontend frontend;
        frontend.PumpEvents(engine);
        Game game(engine);
        game.Start();
        engine.Step(1.0f / 60);
        frontend.RenderOffscreen(engine);
    }
    state.counters["resident_MB"] = bench::ResidentMegabytes();
}
BENCHMARK(BM_GameStartupToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A game run on to its main menu, the cards flying.
struct MainMenu {
    MainMenu() : engine(FullHd(), audio) {
        engine.log.SetEchoToStderr(false);
        frontend.PumpEvents(engine);
        game = std::make_unique<Game>(engine);
        game->Start();
        while (!engine.log.Contains("Load scene _03_Main_Menu_") && engine.clock.Now() < 60) {
            engine.Step(1.0f / 60);
        }
        for (int i = 0; i < 3 * 60; ++i) engine.Step(1.0f / 60);
        frontend.RenderOffscreen(engine);
    }
    platform::RecordingAudio audio;
    platform::Engine engine;
    platform::HeadlessFrontend frontend;
    std::unique_ptr<Game> game;
};

void BM_MainMenuStep(benchmark::State& state) {
    MainMenu m;
    for (auto _ : state) m.engine.Step(1.0f / 60);
    state.counters["bodies"] = m.engine.physics.DynamicBodyCount();
}
BENCHMARK(BM_MainMenuStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MainMenuStepAndDraw(benchmark::State& state) {
    MainMenu m;
    platform::SceneRenderer* scene = nullptr;
    for (auto _ : state) {
        m.engine.Step(1.0f / 60);
        scene = &m.frontend.RenderOffscreen(m.engine).scene();
    }
    state.counters["resident_MB"] = bench::ResidentMegabytes();
    state.counters["drawn"] = scene ? scene->DrawnItems() : 0;
    state.counters["hidden"] = scene ? scene->HiddenSides() : 0;
}
BENCHMARK(BM_MainMenuStepAndDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The same in processor time of every thread: a window showing the menu spends sixty of
// these a second.
BENCHMARK(BM_MainMenuStepAndDraw)
    ->Name("BM_MainMenuStepAndDrawProcessorTime")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The menu's drawing alone, the same 120 frames with each kernel (first argument: grid, scalar,
// avx2, avx512; second: 1 with the gloss laid into each face, 0 drawn as a quad of its own),
// in processor time of every thread; under `taskset -c N` that is one core. Compare within one
// run: grid without the gloss laid in is the drawing as it was before the exact spans.
void BM_MainMenuDrawByKernel(benchmark::State& state) {
    const auto kernel = platform::RasterKernel(state.range(0));
    const bool overlays = state.range(1) != 0;
    state.SetLabel(std::string(platform::Name(kernel)) + (overlays ? "" : ", gloss as a quad"));
    if (!platform::KernelRuns(kernel)) {
        state.SkipWithError("this processor lacks the kernel");
        return;
    }
    MainMenu m;
    setenv("TARABEL_RASTER_KERNEL", platform::Name(kernel), 1);
    setenv("TARABEL_COMPOSITE_OVERLAYS", overlays ? "1" : "0", 1);
    platform::OffscreenRenderer r(1920, 1080, m.engine.resources, m.engine.log);
    unsetenv("TARABEL_RASTER_KERNEL");
    unsetenv("TARABEL_COMPOSITE_OVERLAYS");
    r.Draw(m.engine);  // pictures loaded
    double painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.engine.Step(1.0f / 60);
        state.ResumeTiming();
        r.Draw(m.engine);
        painted += double(r.backend().PaintedPixels());
    }
    // Pixels painted with a quad a frame (the near-to-far kernels count them).
    state.counters["painted_Mpx"] = painted / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_MainMenuDrawByKernel)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(120)
    ->Repetitions(3);

}  // namespace
