// Keys go to the newest listener first; inactive and destroyed owners hear nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "ui_fixture.h"

namespace {

using platform::GameKey;

class KeysTest : public uitest::UiTest {};

TEST_F(KeysTest, TheNewestActiveListenerTakesTheKeyFirst) {
    std::string heard;
    platform::Node& screen = Scene().AddChild("Screen");
    platform::Node& dialog = Scene().AddChild("Dialog");
    // The comma expression appends to the log and then returns true, which marks the key as taken.
    engine.keys.Listen(screen, [&](GameKey) { return heard += "screen ", true; });
    engine.keys.Listen(dialog, [&](GameKey k) {
        heard += "dialog ";
        return k == GameKey::Enter;  // lets Escape through
    });
    EXPECT_TRUE(Press(GameKey::Enter));
    EXPECT_EQ(heard, "dialog ");
    heard.clear();
    EXPECT_TRUE(Press(GameKey::Escape));
    EXPECT_EQ(heard, "dialog screen ");
    heard.clear();
    // An inactive node keeps its listener but is passed over, so the key reaches the older screen
    // directly.
    dialog.SetActive(false);
    Press(GameKey::Enter);
    EXPECT_EQ(heard, "screen ");
    heard.clear();
    dialog.Destroy();
    screen.Destroy();
    // With both owners destroyed nobody takes the key, and Press reports that by returning false.
    EXPECT_FALSE(Press(GameKey::Enter));
    EXPECT_EQ(heard, "");
}

TEST_F(KeysTest, AListenerMayCloseItselfOrOpenAnotherWhileItRuns) {
    int opened = 0;
    platform::Node& screen = Scene().AddChild("Screen");
    engine.keys.Listen(screen, [&](GameKey) {
        // The running listener adds to the list being walked and then destroys its own node. The
        // first press ends there with opened still 0; the second finds only the new listener and
        // makes it 1.
        platform::Node& more = Scene().AddChild("More");
        engine.keys.Listen(more, [&](GameKey) { return ++opened, true; });
        screen.Destroy();
        return true;
    });
    EXPECT_TRUE(Press(GameKey::Escape));
    EXPECT_TRUE(Press(GameKey::Escape));
    EXPECT_EQ(opened, 1);
}

}  // namespace
