// The baize: its screen type from the aspect ratio and its cover of the whole view.
#include "settings/table.h"

#include <gtest/gtest.h>

#include "headless_game.h"
#include "platform/node.h"

namespace {

struct Screen {
    int width, height;
    felt::Table::ScreenType expected;
};

TEST(Table, ScreenTypeFollowsTheAspectRatio) {
    // The limit of 1.7 itself counts as Mobile, while 1.699 is already Tablet. A changed
    // comparison or rounding in the ratio shows up in these two rows first.
    const Screen cases[] = {
        {1700, 1000, felt::Table::ScreenType::Mobile},  // exactly 1.7
        {1600, 1000, felt::Table::ScreenType::Tablet},  // 1.6
        {1699, 1000, felt::Table::ScreenType::Tablet}, {1280, 720, felt::Table::ScreenType::Mobile},
        {2400, 1080, felt::Table::ScreenType::Mobile}, {1024, 768, felt::Table::ScreenType::Tablet},
    };
    for (const Screen& s : cases) {
        HeadlessGame h(s.width, s.height);
        EXPECT_EQ(h.game.table().SCREEN_TYPE, s.expected) << s.width << "x" << s.height;
    }
}

TEST(Table, PictureCoversExactlyTheView) {
    // The expected type is left at its default, since this test does not read it.
    for (const Screen& s : {Screen{1280, 720, {}}, Screen{1024, 768, {}}}) {
        HeadlessGame h(s.width, s.height);
        const platform::Node& node = h.game.table().node();
        const float halfHeight = h.engine.camera.HalfHeight();
        // The size on screen is the sprite's own size times the node's scale, so either may change
        // as long as the product fits.
        const float width = node.sprite->size.x * node.localScale.x;
        const float height = node.sprite->size.y * node.localScale.y;
        EXPECT_FLOAT_EQ(height, 2 * halfHeight);
        // Multiplying by the float first keeps the division out of integers: 1280 / 720 alone
        // would give 1, not 1.78.
        EXPECT_FLOAT_EQ(width, 2 * halfHeight * s.width / s.height);
        EXPECT_GT(node.localPosition.z, 20.f);  // behind every card
    }
}

}  // namespace
