// The whole road from the splash into a local game, driven only by taps and keys, and the
// way out of a game with Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus_fixture.h"
#include "table/game_manager.h"

namespace {

using menustest::MenusTest;

class JourneyTest : public MenusTest {
  public:
    // Runs until the scene is up (at most `limit` seconds), then `settle` more.
    void RunUntil(GameScene scene, float limit, float settle) {
        for (int i = 0; i < int(limit * 60) && Scene() != scene; ++i) Run(1 / 60.f);
        ASSERT_EQ(Scene(), scene);
        Run(settle);
    }
    std::vector<std::string> SceneLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : engine.log.Recent()) {
            if (line.find("Load scene ") != std::string::npos) {
                lines.push_back(line.substr(line.find("Load scene ") + 11));
            }
        }
        return lines;
    }
};

TEST_F(JourneyTest, FromTheSplashThroughBothMenusIntoALocalGame) {
    game.Start();
    RunUntil(GameScene::_03_Main_Menu_, 20, 0.75f);
    Tap(mainMenu().MiscMenuButton_());
    RunUntil(GameScene::_04_Misc_Menu_, 1, 2);
    Tap(Menu("buttonExit"));
    RunUntil(GameScene::_03_Main_Menu_, 2, 0.75f);
    Tap(mainMenu().PlayButton_());
    RunUntil(GameScene::_05_Hostess_, 1, 0.5f);
    Tap(*Find("Hostess/PlayLocalButton"));
    RunUntil(GameScene::_08_Playing_, 2, 0.5f);
    EXPECT_EQ(SceneLines(), (std::vector<std::string>{"_01_Splash_", "_02_Setup_", "_03_Main_Menu_",
                                                      "_04_Misc_Menu_", "_03_Main_Menu_",
                                                      "_05_Hostess_", "_08_Playing_"}));
    EXPECT_EQ(gm.gameLocation, GameLocation::Local);
    EXPECT_NE(gm.gameState(), GameState::Idle);
}

// The computer plays both sides, so the game reaches its turns by itself.
class InGameTest : public MenusTest {
  public:
    InGameTest() : MenusTest({.options = {.autoplay = true}}) {}
};

TEST_F(InGameTest, EscapeIsTheExitButtonTwiceOver) {
    ToMainMenu();
    Load(GameScene::_08_Playing_, 0);
    auto inTurn = [this] {
        return gm.gameState() == GameState::PlayersTurn || gm.gameState() == GameState::EnemysTurn;
    };
    for (int i = 0; i < 60 * 60 && !inTurn(); ++i) Run(1 / 60.f);
    ASSERT_TRUE(inTurn());
    Run(1);
    Press(platform::GameKey::Escape);  // arms the exit
    Run(0.6f);
    EXPECT_EQ(Scene(), GameScene::_08_Playing_);
    Press(platform::GameKey::Escape);  // and leaves
    Run(3);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    EXPECT_EQ(gm.gameState(), GameState::Idle);
    Run(1);
    EXPECT_TRUE(mainMenu().PlayButton_().Touchable());
}

}  // namespace
