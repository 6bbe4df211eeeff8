// What counts as a changed frame: the rows a window redraws must include every pixel that
// can differ, and a frame equal to the last one draws nothing at all.
#include "platform/sdl/frame_diff.h"

#include <gtest/gtest.h>

namespace {

using platform::ChangedRows;
using platform::FrameQuad;
using platform::RowSpan;

constexpr int kWidth = 1280, kHeight = 720;

FrameQuad Box(float x, float y, float w, float h, uint64_t serial = 7) {
    FrameQuad q;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    q.serial = serial;
    return q;
}

// True when every row of [begin, end) is inside one of the spans.
bool Covers(const std::vector<RowSpan>& spans, int begin, int end) {
    for (int y = begin; y < end; ++y) {
        bool in = false;
        for (const RowSpan& s : spans) in = in || (y >= s.begin && y < s.end);
        if (!in) return false;
    }
    return true;
}

int Rows(const std::vector<RowSpan>& spans) {
    int n = 0;
    for (const RowSpan& s : spans) n += s.Rows();
    return n;
}

}  // namespace

TEST(FrameDiff, AnEqualFrameHasNothingToDraw) {
    const std::vector<FrameQuad> frame{Box(0, 0, 1280, 720, 1), Box(100, 100, 50, 80)};
    EXPECT_TRUE(ChangedRows(frame, frame, kWidth, kHeight).empty());
    EXPECT_TRUE(ChangedRows({}, {}, kWidth, kHeight).empty());
}

TEST(FrameDiff, TheRowsOfWhatChangedBeforeAndAfterAreRedrawn) {
    const FrameQuad table = Box(0, 0, 1280, 720, 1);
    const FrameQuad card = Box(100, 100, 50, 80);
    struct Case {
        const char* what;
        FrameQuad after;
        int mustBegin, mustEnd;  // rows of the quad after: drawn again with its rows before
    };
    FrameQuad tinted = card;
    tinted.color.a = 128;
    FrameQuad retextured = card;
    retextured.serial = 8;  // the same address, a texture made later
    const Case cases[] = {
        {"moved down", Box(100, 400, 50, 80), 400, 480},
        {"faded", tinted, 100, 180},
        {"new picture arrived", retextured, 100, 180},
        {"moved by a fraction of a pixel", Box(100.25f, 100, 50, 80), 100, 180},
    };
    for (const Case& c : cases) {
        const auto spans = ChangedRows({table, card}, {table, c.after}, kWidth, kHeight);
        ASSERT_FALSE(spans.empty()) << c.what;
        EXPECT_TRUE(Covers(spans, 100 - 2, 180 + 2)) << c.what;
        EXPECT_TRUE(Covers(spans, c.mustBegin - 2, c.mustEnd + 2)) << c.what;
        // The still table around it is not drawn again.
        EXPECT_LT(Rows(spans), kHeight / 2) << c.what;
        for (size_t i = 1; i < spans.size(); ++i) EXPECT_GT(spans[i].begin, spans[i - 1].end);
        // Nor the columns beside it.
        for (const RowSpan& s : spans) {
            EXPECT_LE(s.left, 98) << c.what;
            EXPECT_GE(s.right, 152) << c.what;
            EXPECT_LT(s.Columns(), kWidth / 4) << c.what;
        }
    }
}

TEST(FrameDiff, AddedRemovedAndReorderedQuadsCount) {
    const FrameQuad a = Box(10, 10, 40, 40), b = Box(10, 600, 40, 40, 9);
    // Added and removed: the rows of the one that came or went.
    EXPECT_TRUE(Covers(ChangedRows({a}, {a, b}, kWidth, kHeight), 598, 642));
    EXPECT_TRUE(Covers(ChangedRows({a, b}, {a}, kWidth, kHeight), 598, 642));
    // Swapped in drawing order: both places, and nothing between them.
    const auto swapped = ChangedRows({a, b}, {b, a}, kWidth, kHeight);
    EXPECT_TRUE(Covers(swapped, 8, 52));
    EXPECT_TRUE(Covers(swapped, 598, 642));
    EXPECT_FALSE(Covers(swapped, 300, 301));
}

TEST(FrameDiff, OffScreenChangesDrawNothingAndBigOnesDrawEverything) {
    EXPECT_TRUE(ChangedRows({Box(0, -500, 50, 50)}, {Box(0, -400, 50, 50)}, kWidth, kHeight).empty());
    EXPECT_TRUE(ChangedRows({Box(0, 1e9f, 50, 50)}, {Box(0, -1e9f, 50, 50)}, kWidth, kHeight).empty());
    const auto most = ChangedRows({Box(0, 0, 1280, 600, 1)}, {Box(0, 0, 1280, 600, 2)}, kWidth, kHeight);
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(most[0].begin, 0);
    EXPECT_EQ(most[0].end, kHeight);
    EXPECT_EQ(most[0].left, 0);
    EXPECT_EQ(most[0].right, kWidth);
}
