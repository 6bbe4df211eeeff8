// The rasteriser's kernels give the same bytes: every near-to-far kernel this processor runs
// (forced with TARABEL_RASTER_KERNEL, as a player's machine would pick it) against the grid
// kernel the first rasteriser used, on the game's real frames and on a stress scene of
// slanted, tinted, translucent quads whose textures reach their edges. A kernel the processor
// lacks is skipped, and says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/offscreen.h"
#include "platform/sdl/raster_kernel.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/soft_backend.h"
#include "platform/sdl/soft_raster.h"
#include "support/headless_game.h"

using platform::RasterKernel;

namespace {

using Pixels = std::vector<uint32_t>;

// Sets TARABEL_RASTER_KERNEL for its lifetime.
class ForcedKernel {
  public:
    explicit ForcedKernel(RasterKernel k) { setenv("TARABEL_RASTER_KERNEL", platform::Name(k), 1); }
    ~ForcedKernel() { unsetenv("TARABEL_RASTER_KERNEL"); }
};

// The frame a fresh screenshot renderer draws of the engine with the kernel forced; with
// `overlays` off, each card's gloss is drawn as a quad of its own, as before it was laid into
// the face. Blue first, red and blue are swapped back, so it compares with red first.
Pixels Screenshot(platform::Engine& e, RasterKernel kernel, bool overlays = true,
                  platform::PixelOrder order = platform::PixelOrder::Rgba) {
    ForcedKernel forced(kernel);
    if (!overlays) setenv("TARABEL_COMPOSITE_OVERLAYS", "0", 1);
    platform::OffscreenRenderer r(e.camera.screenWidth, e.camera.screenHeight, e.resources, e.log,
                                  platform::PictureCache::Loading::Wait, order);
    EXPECT_EQ(r.backend().Kernel(), kernel);
    r.Draw(e);
    unsetenv("TARABEL_COMPOSITE_OVERLAYS");
    const SDL_Surface* s = r.surface();
    Pixels out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&out[size_t(y) * size_t(s->w)],
                    static_cast<const char*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(s->w) * 4);
    }
    if (order == platform::PixelOrder::Bgra) {
        for (uint32_t& p : out) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    return out;
}

// Pixels that differ, and the first of them.
std::string Differences(const Pixels& a, const Pixels& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    long n = 0, first = -1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            if (first < 0) first = long(i);
            ++n;
        }
    }
    if (n == 0) return {};
    char values[40];
    std::snprintf(values, sizeof values, ": %08x against %08x", a[size_t(first)], b[size_t(first)]);
    return std::to_string(n) + " pixels differ, the first at (" + std::to_string(first % width) +
           ", " + std::to_string(first / width) + ")" + values;
}

class KernelBytes : public ::testing::TestWithParam<RasterKernel> {
  protected:
    void SetUp() override {
        if (!platform::KernelRuns(GetParam())) {
            GTEST_SKIP() << "this processor has no " << platform::Name(GetParam());
        }
    }
};

struct GameFrame {
    const char* what;
    const char* deck;  // the stored deck style
    bool play;         // straight into a game, the computer on both sides
    float seconds;
    int width, height;
};

const GameFrame kFrames[] = {
    {"main menu, the cards flying", "SpanishDeck", false, 15, 1920, 1080},
    {"set-up scene", "SpanishDeck", false, 8, 1280, 720},
    {"a table of the Spanish deck", "SpanishDeck", true, 40, 1280, 720},
    {"a table of the old deck", "LegacyDeck", true, 40, 1280, 720},
    {"a table of the English deck", "EnglishDeck", true, 40, 1280, 720},
};

// The game run to the frame, headless.
std::unique_ptr<support::HeadlessGame> RunTo(const GameFrame& f) {
    support::HeadlessSetup setup;
    setup.width = f.width;
    setup.height = f.height;
    setup.seed = 5;
    setup.options.play = f.play;
    setup.options.autoplay = f.play;
    const std::string deck = f.deck;
    setup.beforeGame = [deck](platform::Engine& e) {
        e.prefs.SetString("SelectedDeckStyle", deck);
    };
    auto h = std::make_unique<support::HeadlessGame>(setup);
    h->game.Start();
    h->Run(f.seconds);
    return h;
}

}  // namespace

// Drawn blue first (as into a window's pixels) too: the same bytes, red and blue swapped.
TEST_P(KernelBytes, TheGamesFramesMatchTheGridKernelByteForByte) {
    for (const GameFrame& f : kFrames) {
        SCOPED_TRACE(f.what);
        auto game = RunTo(f);
        platform::Engine& e = game->engine;
        const Pixels grid = Screenshot(e, RasterKernel::Grid);
        const Pixels other = Screenshot(e, GetParam());
        EXPECT_EQ(Differences(grid, other, f.width), "");
        const Pixels blueFirst = Screenshot(e, GetParam(), true, platform::PixelOrder::Bgra);
        EXPECT_EQ(Differences(grid, blueFirst, f.width), "") << "blue first";
    }
}

// Laying each card's gloss into its face before filtering instead of blending the two filtered
// quads rounds a little differently; the difference is printed and must stay within one level
// on average (no pixel moves, so nothing shows at a glance).
TEST(GlossLaidIntoFaces, DiffersFromTwoQuadsByUnderOneLevelOnAverage) {
    for (const GameFrame& f : kFrames) {
        auto game = RunTo(f);
        const RasterKernel kernel = platform::ChooseRasterKernel();
        const Pixels apart = Screenshot(game->engine, kernel, false);
        const Pixels laid = Screenshot(game->engine, kernel, true);
        ASSERT_EQ(apart.size(), laid.size());
        long sum = 0, differing = 0;
        int most = 0;
        for (size_t i = 0; i < apart.size(); ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                const int a = int((apart[i] >> (8 * c)) & 0xFF),
                          b = int((laid[i] >> (8 * c)) & 0xFF);
                sum += std::abs(a - b);
                d = std::max(d, std::abs(a - b));
            }
            differing += d > 0;
            most = std::max(most, d);
        }
        const double mean = double(sum) / double(apart.size() * 3);
        std::printf(
            "%s: gloss laid in differs by %.4f levels on average, at most %d, in %ld pixels\n",
            f.what, mean, most, differing);
        EXPECT_LE(mean, 1.0) << f.what;
        EXPECT_LE(most, 24) << f.what;
    }
}

namespace {

// A texture of n x m texels, opaque in its middle, fading to clear at its edges, with
// strokes, so that filtering, the edge rule and the opaque spans all take part.
platform::RasterTexture Texture(int w, int h, uint32_t seed) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const uint32_t a = edge >= 3 ? 255 : uint32_t(60 * edge + 20 * ((x + y + seed) % 3));
            const uint32_t r = (x * 7 + seed) & 255, g = (y * 5 + seed * 3) & 255;
            const uint32_t b = ((x / 3 + y / 4) % 5) * 50;
            texels.push_back(r | (g << 8) | (b << 16) | (a << 24));
        }
    }
    platform::Premultiply(texels);
    platform::RasterTexture t;
    t.SetTexels(w, h, texels);
    return t;
}

}  // namespace

TEST_P(KernelBytes, SlantedTintedTranslucentQuadsMatchTheGridKernel) {
    std::vector<platform::RasterTexture> textures;
    for (auto [w, h, seed] : {std::tuple{40, 60, 1u}, {17, 33, 2u}, {130, 200, 3u}, {5, 3, 4u}}) {
        textures.push_back(Texture(w, h, seed));
    }
    constexpr int kW = 333, kH = 201;
    auto frame = [&](int step) {
        std::vector<platform::RasterQuad> quads;
        platform::RasterQuad table;
        table.corners[0] = {0, 0}, table.corners[1] = {kW, 0};
        table.corners[2] = {kW, kH}, table.corners[3] = {0, kH};
        table.color = {30, 90, 50, 255};
        quads.push_back(table);
        for (int i = 0; i < 30; ++i) {
            platform::RasterQuad q;
            // The first ten lie still, and join the still background.
            const int moved = i < 10 ? 0 : step;
            const float a = 0.41f * float(i) + 0.05f * float(moved);
            const float cx = float((i * 53) % kW), cy = float((i * 37 + moved) % kH);
            const float hw = 10.0f + float(i % 7) * 9, hh = 15.0f + float(i % 5) * 13;
            const float c = std::cos(a), s = std::sin(a);
            const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
            for (int k = 0; k < 4; ++k) {
                q.corners[k] = {cx + lx[k] * c - ly[k] * s, cy + lx[k] * s + ly[k] * c};
            }
            q.texture = i % 6 == 5 ? nullptr : &textures[size_t(i) % textures.size()];
            const uint8_t alpha = i % 4 == 1 ? uint8_t(90 + i) : 255;
            q.color = i % 5 == 2 ? platform::Rgba8{200, 120, 255, alpha}
                                 : platform::Rgba8{255, 255, 255, alpha};
            quads.push_back(q);
        }
        return quads;
    };
    // Frames in a row, most quads still: the still background, whole and partial redraws.
    auto draw = [&](RasterKernel kernel) {
        Pixels out(size_t(kW) * kH, 0);
        platform::SoftBackend backend(2, kernel);
        backend.SetTarget(out.data(), kW, kH, kW);
        std::vector<Pixels> frames;
        for (int step = 0; step < 16; ++step) {
            int w, h;
            backend.Begin(w, h);
            for (const auto& q : frame(step)) backend.Quad(q.corners, q.texture, q.color);
            if (step % 4 == 3) backend.SetRows({{16, 112, 64, 224}, {144, kH, 0, 96}});
            backend.End();
            frames.push_back(out);
        }
        return frames;
    };
    const std::vector<Pixels> grid = draw(RasterKernel::Grid);
    const std::vector<Pixels> other = draw(GetParam());
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(Differences(grid[i], other[i], kW), "") << "frame " << i;
    }
}

// A texture of tiles of one colour (one of them the colour table's mark for a tile of
// several) beside tiles of strokes, so that a span's samples take both ways at once. A tile
// holds its neighbours' first texels too, so the colours come in blocks of two tiles square.
platform::RasterTexture PlainTiles() {
    constexpr int kW = 100, kH = 70, kBlock = 2 * platform::RasterTexture::kTile;
    const uint32_t plain[] = {0xFF2040C0u, 0x80402010u, 0u, platform::RasterTexture::kMixedTile};
    std::vector<uint32_t> texels;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int block = x / kBlock + y / kBlock;
            texels.push_back(block % 3 == 2 ? 0xFF000000u | uint32_t(x * 9 + y * 3)
                                            : plain[block % 4]);
        }
    }
    platform::RasterTexture t;
    t.SetTexels(kW, kH, texels);
    return t;
}

// Spans of every kind straight through the painters: samples on and off the texture, tints,
// clear and opaque texels, tiles of one colour and of several, quads of one colour opaque and
// translucent, over pixels of every colour.
TEST_P(KernelBytes, EverySpanPaintsTheScalarPaintersBytes) {
    const platform::RasterTexture strokes = Texture(37, 29, 7), plainTiles = PlainTiles();
    std::mt19937 random(515);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const platform::raster::SpanPainter painter = platform::SpanPainterOf(GetParam());
    for (int trial = 0; trial < 4000; ++trial) {
        const platform::RasterTexture& texture = trial % 2 ? plainTiles : strokes;
        platform::raster::SpanPaint p;
        p.texture = &texture;
        p.texels = {texture.Storage().data(), texture.TileColours(), texture.TilesAcross(),
                    texture.width - 1, texture.height - 1};
        p.du = any(-90000, 90000);
        p.dv = any(-90000, 90000);
        const uint32_t alpha = trial % 3 == 0 ? 255 : uint32_t(any(0, 255));
        for (int c = 0; c < 3; ++c)
            p.factor[c] = trial % 4 < 2 ? 255 : uint32_t(any(0, int(alpha)));
        p.factor[3] = alpha;
        p.plainTint =
            p.factor[0] == 255 && p.factor[1] == 255 && p.factor[2] == 255 && alpha == 255;
        // Every fifth span a quad of one colour, premultiplied as the backend makes it.
        if (trial % 5 == 4) {
            p.texture = nullptr;
            p.solid = p.factor[0] | (p.factor[1] << 8) | (p.factor[2] << 16) | (alpha << 24);
        }
        const int n = any(1, 70);
        const int32_t u = any(-3 << 16, (texture.width + 3) << 16),
                      v = any(-3 << 16, (texture.height + 3) << 16);
        Pixels under(size_t(n), 0u);
        for (uint32_t& px : under) px = uint32_t(random());
        Pixels scalar = under, other = under;
        platform::raster::PaintSpanScalar(p, scalar.data(), n, u, v);
        painter(p, other.data(), n, u, v);
        ASSERT_EQ(Differences(scalar, other, n), "")
            << "trial " << trial << ": n " << n << " u " << u << " v " << v << " du " << p.du
            << " dv " << p.dv << " tint " << p.factor[0] << "," << p.factor[1] << "," << p.factor[2]
            << "," << p.factor[3];
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelBytes,
                         ::testing::Values(RasterKernel::Scalar, RasterKernel::Avx2,
                                           RasterKernel::Avx512),
                         [](const auto& info) { return std::string(platform::Name(info.param)); });
