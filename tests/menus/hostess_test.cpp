// The game-choice screen's paths: a local game, an online game with and without a network,
// with and without the lobby, and the way back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "menus_fixture.h"
#include "table/game_manager.h"

namespace {

using menustest::MenusTest;

class HostessTest : public MenusTest {
  public:
    void ToHostess() { Load(GameScene::_05_Hostess_, 0.5f); }
    platform::Node& Online() { return *Find("Hostess/PlayOnlineButton"); }
    platform::Node& Local() { return *Find("Hostess/PlayLocalButton"); }
};

TEST_F(HostessTest, TheButtonsSlideInOverADimmedTableAndHideThePlayButton) {
    ToHostess();
    EXPECT_FLOAT_EQ(Online().localPosition.x, -3);
    EXPECT_FLOAT_EQ(Local().localPosition.x, 3);
    EXPECT_FLOAT_EQ(Online().localPosition.z, Hostess::kDepth);
    EXPECT_TRUE(Touchable(Online()) && Touchable(Local()));
    EXPECT_FALSE(mainMenu().PlayButton_().face().active());
    Run(0.6f);
    EXPECT_NEAR(Find("Hostess/Blocker")->Alpha(), 0.333f, 0.01f);
    // Behind the screen nothing is touched: not the flying cards either.
    EXPECT_EQ(engine.touch.HitTest({0, 4, 0})->name(), "ForceField");
}

TEST_F(HostessTest, TheLocalChoiceStartsAGameAgainstTheComputer) {
    ToHostess();
    gm.gameLocation = GameLocation::OnLine;
    Tap(Local());
    EXPECT_FALSE(Touchable(Online()));
    Run(0.25f);  // the push is over: the note goes and the screen leaves
    EXPECT_TRUE(engine.log.Contains("StartLocalGame"));
    EXPECT_EQ(gm.gameLocation, GameLocation::Local);
    Run(0.6f);
    EXPECT_EQ(Scene(), GameScene::_05_Hostess_);
    Run(0.2f);
    EXPECT_EQ(Scene(), GameScene::_08_Playing_);
}

TEST_F(HostessTest, OnlineWithoutTheLobbyInThisBuildSaysSoWithOneCentredOk) {
    if (game.scenes().HasScene(GameScene::_06_Lobby_)) GTEST_SKIP() << "this build has a lobby";
    ToHostess();
    Tap(Online());
    Run(0.8f);
    EXPECT_EQ(gm.gameLocation, GameLocation::OnLine);
    platform::Node* dialog = Find("Hostess/DialogBox");
    ASSERT_TRUE(dialog && dialog->ActiveInHierarchy());
    platform::Node& ok = *dialog->Find("Box")->Find("ButtonOk");
    EXPECT_TRUE(ok.active());
    EXPECT_FALSE(dialog->Find("Box")->Find("ButtonCancel")->active());
    EXPECT_FLOAT_EQ(ok.localPosition.x, 0);
    // The choice buttons made way for it and come back once it is closed.
    EXPECT_FALSE(Touchable(Local()));
    Tap(ok);
    Run(1);
    EXPECT_TRUE(Touchable(Local()));
    EXPECT_EQ(Scene(), GameScene::_05_Hostess_);
}

TEST_F(HostessTest, OnlineOpensTheLobbyWhenTheGameHasOne) {
    game.scenes().AddBuilder(GameScene::_06_Lobby_, [] { return std::shared_ptr<void>(); });
    ToHostess();
    Tap(Online());
    Run(0.2f + 0.7f);
    EXPECT_EQ(Scene(), GameScene::_05_Hostess_);
    Run(0.1f);
    EXPECT_EQ(Scene(), GameScene::_06_Lobby_);
}

TEST_F(HostessTest, OnlineWithNoNetworkShowsTheOfflineNoticeOverTheMainMenu) {
    desktop.network = false;
    ToHostess();
    EXPECT_TRUE(Find("Hostess/PlayOnlineButton/WifiIsBetter")->active());
    Tap(Online());
    Run(0.3f);
    EXPECT_TRUE(menus().cashier().Showing());
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    // The main menu waits for the notice before its buttons come in.
    EXPECT_FALSE(mainMenu().PlayButton_().Touchable());
    Run(5.6f);
    EXPECT_FALSE(menus().cashier().Showing());
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());
}

TEST_F(HostessTest, WifiIsBetterShowsOnlyWithoutANetwork) {
    ToHostess();
    EXPECT_FALSE(Find("Hostess/PlayOnlineButton/WifiIsBetter")->active());
}

TEST_F(HostessTest, EscapeGoesBackToTheMainMenu) {
    ToHostess();
    EXPECT_TRUE(Press(platform::GameKey::Escape));
    Press(platform::GameKey::Escape);  // a second press while leaving changes nothing
    Run(0.6f);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    EXPECT_EQ(game.scenes().LoadCount(), 2);
    Run(0.6f);
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());
    EXPECT_TRUE(mainMenu().PlayButton_().face().active());
}

TEST_F(HostessTest, TheBackButtonGoesBackToTheMainMenu) {
    ToHostess();
    platform::Node& back = *Find("Hostess/BackButton");
    EXPECT_TRUE(Touchable(back));
    const platform::Vec3 at = back.WorldPosition();
    EXPECT_LT(std::abs(at.x), engine.camera.HalfWidth()) << "on the screen";
    EXPECT_LT(std::abs(at.y), engine.camera.HalfHeight());
    Tap(back);
    Run(1);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
}

}  // namespace
