// The places' dashed frames as the game loads them: the SVG loader's own dash pattern drew a
// stray light line across the frame in some loads, so the frames draw their dashes as plain
// strokes and every load must give the same texels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/sdl/soft_backend.h"

namespace {

const std::string kAssets = TARABEL_ASSET_DIR;

std::unique_ptr<platform::RasterTexture> LoadTexture(platform::SoftBackend& backend,
                                                     const std::string& file, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    auto texture = backend.MakeTexture(s);
    SDL_FreeSurface(s);
    return std::unique_ptr<platform::RasterTexture>(
        static_cast<platform::RasterTexture*>(texture.release()));
}

}  // namespace

TEST(SlotFramePicture, EveryLoadGivesTheSameTexels) {
    platform::SoftBackend backend(1);
    // A stray line showed in about one load in eight: two dozen loads of each frame find it.
    for (const char* name : {"SlotFrame", "SlotFrameMeld", "SlotFrameHand"}) {
        SCOPED_TRACE(name);
        const std::string file = kAssets + "/Table/" + name + ".svg";
        const auto first = LoadTexture(backend, file, 512);
        ASSERT_TRUE(first);
        for (int i = 0; i < 24; ++i) {
            const auto again = LoadTexture(backend, file, 512);
            ASSERT_TRUE(again);
            ASSERT_EQ(again->Storage(), first->Storage()) << "load " << i;
        }
        // Nothing reaches the picture's outer rows: the outline lies 2 texels in and more.
        const auto& v = first->visible;
        EXPECT_GT(v.t0, 0.0f);
        EXPECT_LT(v.t1, 1.0f);
    }
}

TEST(SlotFramePicture, NoShippedPictureUsesADashPattern) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("stroke-dasharray"), std::string::npos) << entry.path();
    }
}
