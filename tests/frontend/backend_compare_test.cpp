// Our software rasteriser against SDL's own renderer: the same scenes drawn through both
// backends must agree pixel by pixel, up to what filtering and edge rules may differ by.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/soft_backend.h"

using platform::Node;
using platform::Vec3;

namespace {

constexpr int kWidth = 320, kHeight = 180;

// The game's own pictures, on an engine with a fixed camera.
struct RealEngine {
    RealEngine() {
        platform::EngineConfig config;
        config.screenWidth = kWidth;
        config.screenHeight = kHeight;
        config.seed = 7;
        engine = std::make_unique<platform::Engine>(config, audio);
        engine->camera.screenWidth = kWidth;
        engine->camera.screenHeight = kHeight;
    }
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
};

Node& Add(platform::Engine& e, const std::string& picture, Vec3 at, Vec3 size, Vec3 euler = {},
          platform::Color tint = platform::Color::White()) {
    Node& n = e.root().AddChild(picture.empty() ? "Plain" : picture);
    platform::Sprite s;
    s.picture = picture;
    s.size = size;
    s.tint = tint;
    n.sprite = s;
    n.localPosition = at;
    n.localEuler = euler;
    return n;
}

using Pixels = std::vector<uint32_t>;

Pixels DrawSoft(platform::Engine& e) {
    Pixels out(size_t(kWidth) * kHeight);
    platform::SoftBackend backend(2);
    backend.SetTarget(out.data(), kWidth, kHeight, kWidth);
    platform::SceneRenderer(backend, e.resources, e.log).Draw(e);
    return out;
}

Pixels DrawSdl(platform::Engine& e) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    Pixels out;
    if (renderer) {
        {
            platform::SdlRendererBackend backend(renderer);
            platform::SceneRenderer(backend, e.resources, e.log).Draw(e);
        }
        SDL_RenderPresent(renderer);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row =
                static_cast<const uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            out.insert(out.end(), row, row + kWidth);
        }
        SDL_DestroyRenderer(renderer);
    }
    if (surface) SDL_FreeSurface(surface);
    return out;
}

int Channel(uint32_t p, int i) {
    return int((p >> (8 * i)) & 0xFF);
}

// How far a pixel of one picture lies outside the colours of the other picture's 3 x 3
// neighbourhood around the same place, largest over the channels: a half-pixel difference in
// where an edge or a sharp line falls costs nothing, a colour neither picture has nearby does.
int Distance(const Pixels& a, const Pixels& b, int x, int y) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, kWidth - 1);
                const int ny = std::clamp(y + dy, 0, kHeight - 1);
                const int v = Channel(b[size_t(ny) * kWidth + size_t(nx)], c);
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        }
        const int v = Channel(a[size_t(y) * kWidth + size_t(x)], c);
        worst = std::max({worst, lo - v, v - hi});
    }
    return worst;
}

struct Scene {
    const char* name;
    std::function<void(platform::Engine&)> build;
};

// The camera's half-height is 5 units: the screen spans about 17.8 x 10.
const Scene kScenes[] = {
    {"plain quads, one half clear, one turned",
     [](platform::Engine& e) {
         Add(e, "", {0, 0, 10}, {20, 12, 0}, {}, {0.1f, 0.4f, 0.2f, 1});
         Add(e, "", {-3, 1, 5}, {4, 3, 0}, {0, 0, 30}, {0.9f, 0.2f, 0.1f, 1});
         Add(e, "", {-1, 0, 4}, {5, 2, 0}, {}, {1, 1, 1, 0.5f});
     }},
    {"the baize with a tilted card face and a back",
     [](platform::Engine& e) {
         Add(e, "Table/TableGreen", {0, 0, 10}, {20, 12, 0});
         Add(e, "CardSprites/SpanishDeck/Bastos05", {-3, 0, 5}, {2.6f, 4, 0}, {0, 0, 12});
         Add(e, "CardSprites/CardBackStyle/CardBack", {3, 0.5f, 4}, {2.6f, 4, 0}, {0, 0, -20});
     }},
    {"a slot frame, a card turned half over and a tinted one",
     [](platform::Engine& e) {
         Add(e, "Table/TableGreen", {0, 0, 10}, {20, 12, 0});
         Add(e, "Table/SlotFrame", {0, 0, 6}, {16, 9, 0});
         Add(e, "CardSprites/SpanishDeck/Oros07", {-1, 0, 5}, {2.6f, 4, 0}, {0, 35, 0});
         Add(e, "CardSprites/SpanishDeck/Copas03", {4, -1, 4}, {2.6f, 4, 0}, {0, 0, 8},
             {0.6f, 0.6f, 1, 1});
     }},
};

}  // namespace

// SDL's software renderer samples the nearest texel and fills by its own edge rule, ours
// filters between four texels and covers the pixels whose centres a quad holds. Each of our
// pixels is measured against SDL's 3 x 3 neighbourhood, which absorbs where an edge falls.
// Within 24 levels (a tenth of the range): blending rounds by a level or two, and filtering
// blurs a one-texel line by up to half its contrast. What still differs more are a card's
// outline that nearest sampling skips where filtering keeps it, and the edges of a turned
// card, which SDL places up to a pixel further left: about a quarter of a percent of a scene.
// A quad out of place or missing, a wrong tint or blend change many times that.
TEST(BackendCompare, SoftwareDrawingMatchesSdlsRendererOnReferenceScenes) {
    constexpr int kClose = 24;           // levels per channel a pixel may differ by
    constexpr double kFarShare = 0.005;  // share of pixels allowed to differ by more
    constexpr double kMeanLimit = 2.0;   // mean difference over the whole picture
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        RealEngine t;
        scene.build(*t.engine);
        const Pixels soft = DrawSoft(*t.engine);
        const Pixels sdl = DrawSdl(*t.engine);
        ASSERT_EQ(sdl.size(), soft.size()) << SDL_GetError();
        long far = 0, sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int d = Distance(soft, sdl, x, y);
                far += d > kClose;
                sum += d;
            }
        }
        EXPECT_LE(double(far) / double(soft.size()), kFarShare) << far << " pixels differ a lot";
        EXPECT_LE(double(sum) / double(soft.size()), kMeanLimit) << sum << " levels in all";
    }
}
