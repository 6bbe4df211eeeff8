// The software rasteriser: coverage of a quad's pixels, source-over blending of premultiplied
// colours, tints, filtering between texels, and bands giving the same picture as one pass.
#include "platform/sdl/soft_raster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/occlusion.h"
#include "platform/sdl/texel_filter.h"

using platform::PixelPoint;
using platform::RasterQuad;
using platform::RasterTarget;
using platform::RasterTexture;

namespace {

// The target holds a raw pointer into pixels, so pixels must stay declared before target, since
// members are built in that order. Copying a Canvas would leave the copy's target drawing into the
// source's pixels. Clearing leaves opaque black, which the tests compare against as untouched
// background.
struct Canvas {
    Canvas(int w, int h) : pixels(size_t(w) * h), target{pixels.data(), w, h, w} {
        platform::ClearRows(target, 0, h);
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * target.width + x]; }
    std::vector<uint32_t> pixels;
    RasterTarget target;
};

// Red sits in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. Nothing is
// masked: a channel outside 0..255 would spill into its neighbours.
uint32_t Rgba(int r, int g, int b, int a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// Undoes the packing of Rgba for one channel: i runs from 0 for red to 3 for alpha.
int Ch(uint32_t p, int i) {
    return int((p >> (8 * i)) & 0xFF);
}

// The corners run round the rectangle from (x0, y0), and nothing sorts them. Passing x0 greater
// than x1 therefore gives a mirrored quad, and equal values give one without area.
RasterQuad Rect(float x0, float y0, float x1, float y1) {
    RasterQuad q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    return q;
}

}  // namespace

// A pixel counts when its centre lies inside the quad. From x 2 to 12 the centres 2.5 to 11.5 fit,
// which is 10 columns, and from y 3 to 8 the centres 3.5 to 7.5 make 5 rows. Column 11 is thus the
// last one drawn and column 12 stays black.
TEST(SoftRaster, APlainQuadCoversThePixelsWhoseCentresItHolds) {
    Canvas c(20, 20);
    RasterQuad q = Rect(2, 3, 12, 8);
    q.color = {255, 0, 0, 255};
    platform::FillQuad(c.target, 0, 20, q);
    int covered = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) covered += c.At(x, y) == Rgba(255, 0, 0, 255);
    }
    EXPECT_EQ(covered, 10 * 5);
    EXPECT_EQ(c.At(2, 3), Rgba(255, 0, 0, 255));
    EXPECT_EQ(c.At(11, 7), Rgba(255, 0, 0, 255));
    EXPECT_EQ(c.At(12, 7), Rgba(0, 0, 0, 255));
    EXPECT_EQ(c.At(1, 3), Rgba(0, 0, 0, 255));
}

TEST(SoftRaster, AMirroredQuadIsDrawnTooAndAnEdgeOnOneIsNot) {
    Canvas c(20, 20);
    RasterQuad mirrored = Rect(12, 3, 2, 8);  // right and left swapped: seen from behind
    mirrored.color = {0, 255, 0, 255};
    platform::FillQuad(c.target, 0, 20, mirrored);
    EXPECT_EQ(c.At(5, 5), Rgba(0, 255, 0, 255));

    // With both x values at 5 the quad has no area, so it must leave every pixel as it was
    // cleared.
    Canvas d(20, 20);
    RasterQuad edgeOn = Rect(5, 3, 5, 8);
    edgeOn.color = {0, 255, 0, 255};
    platform::FillQuad(d.target, 0, 20, edgeOn);
    for (uint32_t p : d.pixels) EXPECT_EQ(p, Rgba(0, 0, 0, 255));
}

TEST(SoftRaster, HalfOpaqueColourBlendsOverWhatIsThere) {
    Canvas c(8, 8);
    RasterQuad white = Rect(0, 0, 8, 8);
    white.color = {255, 255, 255, 255};
    platform::FillQuad(c.target, 0, 8, white);
    RasterQuad red = Rect(0, 0, 4, 8);
    red.color = {255, 0, 0, 128};
    platform::FillQuad(c.target, 0, 8, red);
    // The colour is given unpremultiplied. Red adds 128 and the white below keeps 255 - 128 = 127
    // of each channel, so red is back at 255 while green and blue fall to about 127. The tolerance
    // allows for rounding.
    const uint32_t p = c.At(1, 1);
    EXPECT_EQ(Ch(p, 0), 255);
    EXPECT_NEAR(Ch(p, 1), 127, 2);
    EXPECT_NEAR(Ch(p, 2), 127, 2);
    EXPECT_EQ(Ch(p, 3), 255);  // the picture stays opaque
    EXPECT_EQ(c.At(6, 1), Rgba(255, 255, 255, 255));
}

TEST(SoftRaster, TexturesAreTintedAndTransparentTexelsLeaveTheBackground) {
    std::vector<uint32_t> texels = {Rgba(255, 255, 255, 255), Rgba(255, 255, 255, 0)};
    platform::Premultiply(texels);
    EXPECT_EQ(texels[1], 0u);  // premultiplied: fully clear is all zero
    RasterTexture tex;
    tex.SetTexels(2, 1, texels);

    // Two texels stretched over 40 pixels have their centres at x = 10 and x = 30. Pixels 3 and 36
    // lie outside that span and show one pure texel each. Pixel 20 has its centre at 20.5, where a
    // linear mix gives a blue of about 121.
    Canvas c(40, 10);
    RasterQuad q = Rect(0, 0, 40, 10);
    q.texture = &tex;
    q.color = {0, 0, 255, 255};
    platform::FillQuad(c.target, 0, 10, q);
    EXPECT_EQ(c.At(3, 5), Rgba(0, 0, 255, 255));  // the opaque half, tinted blue
    EXPECT_EQ(c.At(36, 5), Rgba(0, 0, 0, 255));   // the clear half shows the black below
    // Filtering: the middle falls between the two texels.
    const uint32_t mid = c.At(20, 5);
    EXPECT_GT(Ch(mid, 2), 60);
    EXPECT_LT(Ch(mid, 2), 200);
}

TEST(SoftRaster, BandsDrawTheSamePictureAsOnePass) {
    std::vector<uint32_t> texels;
    for (int i = 0; i < 256; ++i) texels.push_back(Rgba(i, 255 - i, (i * 7) & 255, 200));
    platform::Premultiply(texels);
    RasterTexture tex;
    tex.SetTexels(16, 16, texels);
    RasterQuad q;
    // The turn of 0.4 radians makes the edges and texture coordinates change from row to row, so a
    // band that started its stepping wrongly would show.
    const float a = 0.4f, cx = 50, cy = 40;
    auto at = [&](float x, float y) {
        return PixelPoint{cx + std::cos(a) * x - std::sin(a) * y,
                          cy + std::sin(a) * x + std::cos(a) * y};
    };
    q.corners[0] = at(-30, -20);
    q.corners[1] = at(30, -20);
    q.corners[2] = at(30, 20);
    q.corners[3] = at(-30, 20);
    q.texture = &tex;
    q.color = {255, 200, 100, 230};

    Canvas whole(100, 80), banded(100, 80);
    platform::FillQuad(whole.target, 0, 80, q);
    // The last band runs from row 77 to 84, past the 80 rows of the canvas, so FillQuad has to
    // stop at the target's own height. The comparison is exact: a pixel may not depend on the row
    // its band began with.
    for (int r = 0; r < 80; r += 7) platform::FillQuad(banded.target, r, r + 7, q);
    EXPECT_EQ(whole.pixels, banded.pixels);
    EXPECT_NE(whole.At(50, 40), Rgba(0, 0, 0, 255));
}

TEST(SoftRaster, SkippingHiddenTilesLeavesThePictureUnchanged) {
    // Cards: opaque inside, rounded clear corners; lying over each other at angles.
    std::vector<uint32_t> texels;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 26; ++x) {
            const bool corner = (x < 3 || x > 22) && (y < 3 || y > 36);
            texels.push_back(corner ? 0u : Rgba(200 + x, 100 + y, 50, 255));
        }
    }
    platform::Premultiply(texels);
    RasterTexture card;
    card.SetTexels(26, 40, texels);
    ASSERT_FALSE(card.opaque.Empty());
    // The clear corners are 3 texels a side. Between them an opaque strip can be 20 of 26 texels
    // wide at full height, or 34 of 40 tall at full width, so 0.6 both ways is within reach.
    EXPECT_GT(card.opaque.s1 - card.opaque.s0, 0.6f);
    EXPECT_GT(card.opaque.t1 - card.opaque.t0, 0.6f);

    std::vector<RasterQuad> quads;
    RasterQuad table = Rect(0, 0, 320, 200);
    table.color = {20, 90, 40, 255};
    quads.push_back(table);
    for (int i = 0; i < 12; ++i) {
        RasterQuad q;
        const float a = 0.37f * float(i), cx = 40 + 21.0f * float(i),
                    cy = 60 + float((i * 37) % 90);
        auto at = [&](float x, float y) {
            return PixelPoint{cx + std::cos(a) * x - std::sin(a) * y,
                              cy + std::sin(a) * x + std::cos(a) * y};
        };
        q.corners[0] = at(-39, -60);
        q.corners[1] = at(39, -60);
        q.corners[2] = at(39, 60);
        q.corners[3] = at(-39, 60);
        q.texture = &card;
        // The half-transparent card must not count as cover: if tiles beneath it were skipped, the
        // culled picture would lose what shines through.
        q.color = i == 5 ? platform::Rgba8{255, 255, 255, 120}
                         : platform::Rgba8{};  // one half-transparent card
        quads.push_back(q);
    }
    platform::OcclusionGrid grid;
    grid.Build(320, 200, quads);
    // Without enough hidden tiles the comparison below would pass with nothing having been
    // skipped.
    EXPECT_GT(grid.HiddenTiles(), 20);

    Canvas plain(320, 200), culled(320, 200);
    for (size_t i = 0; i < quads.size(); ++i) {
        platform::FillQuad(plain.target, 0, 200, quads[i]);
        // The index must be the quad's place in the list given to Build, because what hides a quad
        // is whatever is drawn after it.
        platform::FillQuad(culled.target, 0, 200, quads[i], &grid, int(i));
    }
    EXPECT_EQ(plain.pixels, culled.pixels);
}

TEST(SoftRaster, TexelsReadBackAsGivenAcrossTileEdges) {
    // Sizes below, at and past one tile, so rows and columns cross tile edges and the last
    // tiles are partly filled.
    for (auto [w, h] : {std::pair{1, 1}, {16, 16}, {17, 33}, {40, 5}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<uint32_t> texels;
        // Red and green together hold the texel's index, so no two texels are alike: index 300
        // gives red 44 and green 1. Red alone would repeat in the 17 x 33 picture, which has 561
        // texels.
        for (int i = 0; i < w * h; ++i) texels.push_back(Rgba(i & 255, (i >> 8) & 255, 7, 255));
        RasterTexture tex;
        tex.SetTexels(w, h, texels);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) ASSERT_EQ(tex.Texel(x, y), texels[size_t(y * w + x)]);
        }
        // Every larger size has differing texels in its first tile, so only the 1 x 1 picture is
        // uniform there.
        const bool oneColour = w * h == 1;
        EXPECT_EQ(tex.Uniform(0, 0), oneColour);
    }
}

// The colour table stands in for a sample's four texels wherever its tile (with the first
// column and row of the next) has one colour: filtering through it must give what filtering
// the texels themselves gives at every texel, also where a single odd texel sits on a tile's
// border or in the last, partly filled tiles.
TEST(SoftRaster, FilteringThroughTheColourTableMatchesTheTexels) {
    constexpr int kW = 70, kH = 52;
    // Paper in patches of three colours, two tiles across, with lone dots on the borders that
    // tiles share and inside tiles.
    const std::pair<int, int> dots[] = {{16, 5}, {5, 32}, {8, 8}, {50, 40}, {64, 50}, {69, 51}};
    const uint32_t paper[] = {Rgba(240, 230, 200, 255), Rgba(20, 60, 30, 255), Rgba(0, 0, 0, 0)};
    std::vector<uint32_t> texels;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) texels.push_back(paper[(x / 34 + y / 34) % 3]);
    }
    for (auto [x, y] : dots) texels[size_t(y * kW + x)] = Rgba(200, 20, 20, 255);
    RasterTexture tex;
    tex.SetTexels(kW, kH, texels);
    const platform::raster::Texels t{tex.Storage().data(), tex.TileColours(), tex.TilesAcross(),
                                     kW - 1, kH - 1};
    for (int y = 0; y + 1 < kH; ++y) {
        for (int x = 0; x + 1 < kW; ++x) {
            const uint32_t* a = &texels[size_t(y * kW + x)];
            const uint32_t* b = a + kW;
            for (int32_t w : {0, 0x4000, 0xC3A0}) {
                const uint32_t want = platform::raster::Filter2x2(a, b, uint32_t(w) >> 8,
                                                                  uint32_t(0xFFFF - w) >> 8);
                ASSERT_EQ(platform::raster::Bilinear(t, (x << 16) + w, (y << 16) + 0xFFFF - w),
                          want)
                    << "texel (" << x << ", " << y << ")";
            }
        }
    }
}
