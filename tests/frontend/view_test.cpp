// Screen-to-world mapping: what the pointer touches must be what is drawn under it.
#include "platform/sdl/view.h"

#include <gtest/gtest.h>

using platform::Vec3;
using platform::View;

// The view's 5 is half the visible height in world units, so 720 pixels over 10 units give 72 a
// unit, and half the width is 640 / 72, about 8.89.
TEST(View, CentreAndCornersOfAPhoneScreen) {
    const View v{5, 1280, 720};
    EXPECT_FLOAT_EQ(v.PixelsPerUnit(), 72);
    EXPECT_NEAR(v.HalfWidth(), 5 * 1280.0f / 720, 1e-5);

    const Vec3 centre = v.ToWorld(640, 360);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    const Vec3 topLeft = v.ToWorld(0, 0);  // pixel y grows downwards, world y upwards
    EXPECT_NEAR(topLeft.x, -v.HalfWidth(), 1e-4);
    EXPECT_NEAR(topLeft.y, 5, 1e-5);
    const Vec3 bottomRight = v.ToWorld(1280, 720);
    EXPECT_NEAR(bottomRight.x, v.HalfWidth(), 1e-4);
    EXPECT_NEAR(bottomRight.y, -5, 1e-5);
}

// The scale comes from the height alone: both outputs have 76.8 pixels a unit, and doubling the
// width doubles only what is seen sideways.
TEST(View, AWiderOutputShowsMoreWidthAtTheSameScale) {
    const View tablet{5, 1024, 768};
    const View wide{5, 2048, 768};
    EXPECT_FLOAT_EQ(tablet.PixelsPerUnit(), wide.PixelsPerUnit());
    EXPECT_NEAR(wide.HalfWidth(), 2 * tablet.HalfWidth(), 1e-5);
    EXPECT_NEAR(wide.ToWorld(2048, 0).y, 5, 1e-5);
}

TEST(View, PixelsAndWorldRoundTrip) {
    const View v{5, 1920, 1080};
    for (Vec3 w : {Vec3{0, 0}, Vec3{3.5f, -2}, Vec3{-8.8f, 4.9f}}) {
        float px, py;
        v.ToPixels(w, px, py);
        const Vec3 back = v.ToWorld(px, py);
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
    }
    float px, py;
    v.ToPixels({1, 1, 7}, px, py);  // depth does not move a point on an orthographic screen
    // At 1080 pixels for 10 units one unit is 108 pixels; y is subtracted because pixels count
    // downwards.
    EXPECT_FLOAT_EQ(px, 960 + 108);
    EXPECT_FLOAT_EQ(py, 540 - 108);
}

TEST(View, FitAspectCentresTheLargestRectangleOfTheAspect) {
    struct Case {
        int windowW, windowH, aspectW, aspectH;
        platform::PixelRect want;
    };
    // The tighter side sets the scale and the rest is split evenly. For 1000 x 1000 at 1024:768
    // the height is 750, leaving bars of 125. For 1 x 500 the height would be 0.56, so it is held
    // at 1, and the bar of 249.5 rounds down.
    for (const Case& c : {
             Case{1280, 720, 1280, 720, {0, 0, 1280, 720}},
             Case{1920, 720, 1280, 720, {320, 0, 1280, 720}},
             Case{1280, 1000, 1280, 720, {0, 140, 1280, 720}},
             Case{1000, 1000, 1024, 768, {0, 125, 1000, 750}},
             Case{1, 500, 1280, 720, {0, 249, 1, 1}},  // never an empty picture
             Case{0, 0, 1280, 720, {0, 0, 0, 0}},      // a minimised window
         }) {
        const platform::PixelRect r =
            platform::FitAspect(c.windowW, c.windowH, c.aspectW, c.aspectH);
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
    }
}

TEST(View, AWindowViewMapsThroughThePicturesPlace) {
    // The picture's offset is taken off first: window x 960 less the bar of 320 is 640, the middle
    // of the picture.
    const platform::WindowView wv{View{5, 1280, 720}, {320, 0, 1280, 720}, 1920, 720};
    const Vec3 centre = wv.ToWorld(960, 360);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    // The left bar lies beyond the table's left edge.
    const float halfWidth = View{5, 1280, 720}.HalfWidth();
    // Points on a bar are not clamped to the edge: x 100 is picture x -220, about -11.9 in the
    // world, against an edge at -8.89.
    EXPECT_LT(wv.ToWorld(100, 360).x, -halfWidth);
}
