// Raster size steps: never below what the screen needs, never far above it, and few enough
// that a card scaling up and down reuses textures.
#include "platform/sdl/picture_cache.h"

#include <gtest/gtest.h>

#include <set>

using platform::PictureCache;

TEST(PictureCache, SizeStepsCoverTheNeedWithinAQuarterOctave) {
    for (float px = 17; px < 2000; px *= 1.013f) {
        const int step = PictureCache::SizeStep(px);
        EXPECT_GE(step + 0.5f, px) << px;
        EXPECT_LE(step, px * 1.19f + 1) << px;
    }
    EXPECT_EQ(PictureCache::SizeStep(0), 16);
    EXPECT_EQ(PictureCache::SizeStep(-3), 16);
    EXPECT_EQ(PictureCache::SizeStep(1e6f), 2048);
    EXPECT_EQ(PictureCache::SizeStep(512), 512);  // exact steps stay put
}

TEST(PictureCache, ACardScalingFromHalfToDoubleUsesAFewSizes) {
    std::set<int> steps;
    for (float s = 0.5f; s <= 2.0f; s += 0.01f) steps.insert(PictureCache::SizeStep(432 * s));
    EXPECT_LE(steps.size(), 10u);
}
