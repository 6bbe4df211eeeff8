// Headless screenshots: a PNG of the virtual screen's size, with each sprite where the camera
// puts it, turned cards narrowed, nearer sprites covering farther ones, tints applied, and a
// missing picture drawn as a plain card.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_frontend.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/view.h"
#include "test_scene.h"

using fetest::Near;
using platform::Vec3;

namespace {

// The pixel of a world point on a 1280 x 720 screenshot.
platform::Color At(const platform::RgbaImage& img, Vec3 world) {
    const platform::View v{5, img.width, img.height};
    float px, py;
    v.ToPixels(world, px, py);
    return img.At(int(px), int(py));
}

}  // namespace

TEST(Screenshot, HeadlessPngHasTheVirtualSizeAndSpritesWhereTheCameraMapsThem) {
    fetest::TestEngine t(1280, 720);
    auto& e = *t.engine;
    fetest::AddSquare(e, "Test/Red", {3, 2, 0}, 2);
    platform::HeadlessFrontend frontend;
    const std::string path = (std::filesystem::path(t.assets.dir()) / "shot.png").string();
    ASSERT_TRUE(frontend.SaveScreenshot(e, path));

    const auto img = platform::ReadPng(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1280);
    EXPECT_EQ(img->height, 720);
    // World (3, 2) is pixel (856, 216): 72 pixels a unit from the centre.
    EXPECT_TRUE(Near(img->At(856, 216), 255, 0, 0));
    EXPECT_TRUE(Near(At(*img, {2.1f, 1.1f}), 255, 0, 0));
    EXPECT_TRUE(Near(At(*img, {3.9f, 2.9f}), 255, 0, 0));
    EXPECT_TRUE(Near(At(*img, {4.2f, 2}), 0, 0, 0));  // just right of the square
    EXPECT_TRUE(Near(At(*img, {3, 3.2f}), 0, 0, 0));  // just above it
    EXPECT_TRUE(Near(img->At(640, 360), 0, 0, 0));    // the empty centre
}

TEST(Screenshot, ACardTurningAboutYNarrows) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    platform::Node& n = fetest::AddSquare(e, "Test/Red", {-4, 0, 0}, 2);
    n.localEuler = {0, 60, 0};  // cos 60 = 0.5: one unit wide on screen
    platform::HeadlessFrontend frontend;
    const auto& r = frontend.RenderOffscreen(e);
    const platform::View v{5, r.width(), r.height()};
    auto pixel = [&](float x, float y) {
        float px, py;
        v.ToPixels({x, y}, px, py);
        return r.PixelAt(int(px), int(py));
    };
    EXPECT_TRUE(Near(pixel(-4.4f, 0), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(-3.6f, 0), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(-4.0f, 0.9f), 255, 0, 0));  // the height stays
    EXPECT_TRUE(Near(pixel(-4.7f, 0), 0, 0, 0));
    EXPECT_TRUE(Near(pixel(-3.3f, 0), 0, 0, 0));
}

TEST(Screenshot, NearerCoversFartherTintsApplyAndMissingPicturesShowAPlainCard) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    fetest::AddSquare(e, "Test/Blue", {0, 0, -1}, 2);  // nearer, though made first
    fetest::AddSquare(e, "Test/Red", {0.5f, 0, 0}, 2);
    platform::Node& green = fetest::AddSquare(e, "Test/White", {-5, 2, 0}, 1);
    green.sprite->tint = {0, 1, 0, 1};
    platform::Node& faded = fetest::AddSquare(e, "Test/White", {-5, -2, 0}, 1);
    faded.SetAlpha(0.5f);
    fetest::AddSquare(e, "Test/NoSuchPicture", {5, -2, 0}, 2);

    platform::HeadlessFrontend frontend;
    const auto& r = frontend.RenderOffscreen(e);
    const platform::View v{5, r.width(), r.height()};
    auto pixel = [&](float x, float y) {
        float px, py;
        v.ToPixels({x, y}, px, py);
        return r.PixelAt(int(px), int(py));
    };
    EXPECT_TRUE(Near(pixel(0.5f, 0), 0, 0, 255));         // overlap: the nearer blue
    EXPECT_TRUE(Near(pixel(1.3f, 0), 255, 0, 0));         // red where blue does not reach
    EXPECT_TRUE(Near(pixel(-5, 2), 0, 255, 0));           // white tinted green
    EXPECT_TRUE(Near(pixel(-5, -2), 128, 128, 128, 16));  // half-transparent over black
    // The missing picture is a cream card, its border darker, and the log says which.
    const platform::Color cream = pixel(5, -2);
    EXPECT_GT(cream.r, 0.85f);
    EXPECT_GT(cream.g, 0.8f);
    EXPECT_GT(cream.r, cream.b);
    EXPECT_TRUE(e.log.Contains("Test/NoSuchPicture"));
}

TEST(Screenshot, TextIsDrawnInEveryScript) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    const char* lines[] = {"Ganaste", "Победа", "胜利", "勝ちました"};
    for (int i = 0; i < 4; ++i) {
        platform::Node& n = e.root().AddChild("text");
        n.text = platform::Text{lines[i], 0.8f};
        n.localPosition = {0, 3.0f - 2.0f * float(i), 0};
    }
    platform::HeadlessFrontend frontend;
    const auto& r = frontend.RenderOffscreen(e);
    const platform::View v{5, r.width(), r.height()};
    for (int i = 0; i < 4; ++i) {
        // Some bright pixels along the line's middle, none far to its sides.
        int lit = 0;
        float px, py;
        v.ToPixels({0, 3.0f - 2.0f * float(i)}, px, py);
        for (int x = int(px) - 150; x < int(px) + 150; ++x) {
            for (int dy = -10; dy <= 10; ++dy) lit += r.PixelAt(x, int(py) + dy).r > 0.5f;
        }
        EXPECT_GT(lit, 40) << lines[i];
        EXPECT_LT(r.PixelAt(10, int(py)).r, 0.1f) << lines[i];
    }
}

TEST(Screenshot, TheSideOfACardFacingAwayIsSkippedAndTheRightSideShows) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    auto card = [&](float x, float turn) {
        platform::Node& face = fetest::AddSquare(e, "Test/Red", {x, 0, 0}, 2);
        face.localEuler = {0, turn, 0};
        platform::Node& back = face.AddChild("Back");
        back.sprite = platform::Sprite{"Test/Blue", {2, 2, 0}};
        back.localEuler = {0, 180, 0};
        back.localPosition = {0, 0, 0.001f};
    };
    card(-3, 0);   // face up
    card(3, 180);  // face down
    card(0, 150);  // most of the way through a flip
    platform::HeadlessFrontend frontend;
    auto& r = frontend.RenderOffscreen(e);
    EXPECT_EQ(r.scene().HiddenSides(), 3);
    EXPECT_EQ(r.scene().DrawnItems(), 3);
    const platform::View v{5, r.width(), r.height()};
    auto pixel = [&](float x, float y) {
        float px, py;
        v.ToPixels({x, y}, px, py);
        return r.PixelAt(int(px), int(py));
    };
    EXPECT_TRUE(Near(pixel(-3, 0), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(3, 0), 0, 0, 255));
    EXPECT_TRUE(Near(pixel(0, 0), 0, 0, 255));
}
