// The main menu and its offline notice, as a player meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menus_fixture.h"
#include "table/game_manager.h"

namespace {

using menustest::MenusTest;

class MainMenuTest : public MenusTest {};

TEST_F(MainMenuTest, ButtonsComeInAndAnswerOnlyOnceTheyHaveArrived) {
    Load(GameScene::_03_Main_Menu_, 0.25f);
    EXPECT_FALSE(mainMenu().PlayButton_().Touchable());
    // Play opens the game choice within 0.3 s of a tap that counts, so the unchanged scene 0.35 s
    // later shows that this tap was ignored.
    Tap(mainMenu().PlayButton_());  // where it is now: still rising, untouchable
    Run(0.35f);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());
    EXPECT_TRUE(mainMenu().MiscMenuButton_().Touchable());
    // The call-home has not said to show the store.
    EXPECT_FALSE(mainMenu().StoreButton().Shown());
}

TEST_F(MainMenuTest, PlayOpensTheGameChoiceAQuarterSecondLater) {
    ToMainMenu();
    Tap(mainMenu().PlayButton_());
    EXPECT_EQ(Played("ButtonPush"), 1);
    EXPECT_FALSE(mainMenu().MiscMenuButton_().Touchable());  // a second button cannot be pressed
    // The two short runs bracket the delay: the old scene is still up at 0.2 s and the new one is
    // there by 0.3 s.
    Run(0.2f);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    Run(0.1f);
    EXPECT_EQ(Scene(), GameScene::_05_Hostess_);
}

TEST_F(MainMenuTest, TheSecondaryMenuButtonOpensIt) {
    ToMainMenu();
    Tap(mainMenu().MiscMenuButton_());
    Run(0.3f);
    EXPECT_EQ(Scene(), GameScene::_04_Misc_Menu_);
}

TEST_F(MainMenuTest, TheStoreButtonShowsWhenAllowedAndOpensTheStorePage) {
    // Without this hook the store button stays hidden, as the first test of this menu checks.
    menus().hooks.ShowStoreButton = [] { return true; };
    ToMainMenu();
    ASSERT_TRUE(mainMenu().StoreButton().Touchable());
    Tap(mainMenu().StoreButton());
    EXPECT_TRUE(engine.log.Contains("StoreButton"));
    // The page has to open between 0.7 s and 0.8 s after the tap.
    Run(0.7f);
    EXPECT_TRUE(desktop.openedURLs.empty());
    Run(0.1f);
    EXPECT_EQ(LastURL(), game.config().storePage);
}

TEST_F(MainMenuTest, NothingShowsWhileAGameIsInProgress) {
    Load(GameScene::_08_Playing_, 1);
    ASSERT_NE(gm.gameState(), GameState::Idle);
    // The buttons are asked for directly while the game state is not Idle. The second that follows
    // is longer than the 0.6 s they need to arrive, so an untouchable Play button is not merely a
    // late one.
    mainMenu().ShowButtons();
    Run(1);
    EXPECT_FALSE(mainMenu().PlayButton_().Touchable());
}

TEST_F(MainMenuTest, TheOfflineNoticeCoversTheTableThenGivesTheButtonsBack) {
    ToMainMenu();
    mainMenu().HideButtons();
    Run(0.5f);
    Cashier& cashier = menus().cashier();
    cashier.ShowOfflineMessage();
    EXPECT_TRUE(cashier.Showing());
    // The notice moves the game's own table node forward, so it also has to put it back at kDepth
    // when it ends, which is checked below.
    EXPECT_FLOAT_EQ(game.table().node().localPosition.z, Cashier::kBaizeFront);
    EXPECT_EQ(engine.touch.HitTest({3, 2, 0})->name(), "Blocker");  // no card to be grabbed
    std::string shown = cashier.message().text->text;               // wrapped to the screen's width
    // Wrapping put line breaks into the text, so they are turned back into spaces before it is
    // compared with the word table's entry.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, game.languageManager().GetWord("_ONLINE_MESSAGE_"));
    Run(2.75f);  // half-way through its growth
    EXPECT_NEAR(cashier.message().localScale.x, 1.05f, 0.01f);
    // That makes 5.25 s since the notice was shown: it ends by itself, without a tap, and the
    // buttons then get 0.6 s to come in.
    Run(2.5f);
    EXPECT_FALSE(cashier.Showing());
    EXPECT_FLOAT_EQ(game.table().node().localPosition.z, felt::Table::kDepth);
    Run(0.6f);
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());
}

// Escape on the main menu, or the quit button, asks whether to quit: Cancel (Escape) keeps the
// menu, Quit (Enter) ends the run.
TEST_F(MainMenuTest, EscapeAsksWhetherToQuitAndEnterQuits) {
    ToMainMenu();
    Run(0.5f);
    ui::DialogBox& dialog = mainMenu().quitDialog();
    EXPECT_TRUE(Press(platform::GameKey::Escape));
    Run(1);
    EXPECT_TRUE(dialog.NowShowing);
    EXPECT_FALSE(mainMenu().PlayButton_().Touchable()) << "the menu steps aside";
    EXPECT_TRUE(Press(platform::GameKey::Escape));  // Cancel
    Run(1.5f);
    EXPECT_FALSE(dialog.NowShowing);
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());

    Tap(mainMenu().QuitButton());
    Run(1);
    EXPECT_TRUE(dialog.NowShowing);
    EXPECT_TRUE(Press(platform::GameKey::Enter));
    Run(1);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_FALSE(mainMenu().PlayButton_().Touchable()) << "no menu comes back on the way out";
}

TEST_F(MainMenuTest, EscapeElsewhereNeverAsksToQuit) {
    ToMiscMenu();
    Press(platform::GameKey::Escape);  // the secondary menu's way back
    Run(0.3f);
    EXPECT_FALSE(mainMenu().quitDialog().NowShowing);
}

}  // namespace
