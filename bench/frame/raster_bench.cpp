// The software rasteriser alone: one card-sized texture drawn at the angles the menu's cards
// fly at, in nanoseconds a pixel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/sdl/soft_raster.h"

namespace {

// Ink falls on blocks 7 texels wide and 5 high whose column and row numbers add up to a multiple
// of nine, which forms diagonal bands.
platform::RasterTexture CardTexture(int w, int h) {
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cream with a pattern of strokes, so not every 2x2 block is flat.
            const bool ink = ((x / 7 + y / 5) % 9) == 0;
            texels[size_t(y) * w + x] = ink ? 0xFF203080u : 0xFFD8ECF4u;
        }
    }
    platform::RasterTexture t;
    t.SetTexels(w, h, texels);
    return t;
}

void BM_CardQuad(benchmark::State& state) {
    // Static, so the texture is built once and shared by the runs at every angle; the quad only
    // points to it.
    static platform::RasterTexture tex = CardTexture(333, 512);
    std::vector<uint32_t> pixels(1920 * 1080, 0xFF000000u);
    const platform::RasterTarget target{pixels.data(), 1920, 1080, 1920};
    const float angle = float(state.range(0)) * 3.14159265f / 180;
    const float c = std::cos(angle), s = std::sin(angle);
    const float w = 282, h = 434, cx = 960, cy = 540;
    platform::RasterQuad q;
    const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
    // Turns each corner about the centre, going round the card in order. At 90 degrees the first
    // corner, (-141, -217) from the centre, lands at (1177, 399). The area stays w * h at every
    // angle, and the whole card stays inside the target.
    for (int i = 0; i < 4; ++i)
        q.corners[i] = {cx + lx[i] * c - ly[i] * s, cy + lx[i] * s + ly[i] * c};
    q.texture = &tex;
    for (auto _ : state) platform::FillQuad(target, 0, 1080, q);
    // Rate and invert together turn pixels drawn into seconds per pixel, which the console prints
    // with an n prefix when it is nanoseconds.
    state.counters["ns_per_px"] =
        benchmark::Counter(double(state.iterations()) * w * h,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Forty cards of forty textures, as the menu draws them: the textures no longer fit the
// caches, so this shows the cost of fetching texels.
void BM_FortyCards(benchmark::State& state) {
    // Each card gets its own texels, about 0.68 MB at 333 x 512 x 4 bytes, or 27 MB for forty. The
    // vector must not grow later, as the quads point into it.
    static std::vector<platform::RasterTexture> texs = [] {
        std::vector<platform::RasterTexture> v;
        for (int i = 0; i < 40; ++i) v.push_back(CardTexture(333, 512));
        return v;
    }();
    std::vector<uint32_t> pixels(1920 * 1080, 0xFF000000u);
    const platform::RasterTarget target{pixels.data(), 1920, 1080, 1920};
    std::vector<platform::RasterQuad> quads;
    const float w = 282, h = 434;
    for (int k = 0; k < 40; ++k) {
        // Here the argument is a multiplier, not degrees: 0 keeps all cards upright, 1 gives each
        // its own angle, such as 10 degrees for k = 10.
        const float angle = float(k * 37 % 360) * float(state.range(0)) * 3.14159265f / 180;
        const float c = std::cos(angle), s = std::sin(angle);
        // Centres 200 apart make cards 282 wide overlap, and the outer rows pass the target's
        // edge: an upright top card starts at 200 - 217 = -17.
        const float cx = 200 + float(k % 8) * 200, cy = 200 + float(k / 8) * 170;
        platform::RasterQuad q;
        const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
        for (int i = 0; i < 4; ++i)
            q.corners[i] = {cx + lx[i] * c - ly[i] * s, cy + lx[i] * s + ly[i] * c};
        q.texture = &texs[size_t(k)];
        quads.push_back(q);
    }
    for (auto _ : state) {
        for (const auto& q : quads) platform::FillQuad(target, 0, 1080, q);
    }
    state.counters["ns_per_px"] =
        benchmark::Counter(double(state.iterations()) * w * h * 40,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FortyCards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The angles change the order of texel reads: at 0 a pixel row follows a texture row, at 90 a
// texture column.
BENCHMARK(BM_CardQuad)->Arg(0)->Arg(5)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace
