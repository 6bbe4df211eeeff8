// A player's walk through the menus, by taps only: splash, set-up, main menu, secondary menu,
// the settings panel, Russian chosen on its language bar, back to the main menu, the game
// choice and a local game. The scenes load in that order, the language shows on every text at
// once, and no screen on the way shows NOT_FOUND or a bare key.
#include <functional>
#include <string>
#include <vector>

#include "menus/menus_fixture.h"
#include "menus/panels/settings_panel.h"
#include "table/game_manager.h"

namespace {

class Walk : public menustest::MenusTest {
  public:
    void RunUntil(GameScene scene, float limit, float settle) {
        for (int i = 0; i < int(limit * 60) && Scene() != scene; ++i) Run(1 / 60.f);
        ASSERT_EQ(Scene(), scene);
        Run(settle);
    }
    std::vector<std::string> SceneLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : engine.log.Recent()) {
            const size_t at = line.find("TARABEL515: Load scene ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 23));
        }
        return lines;
    }
    // Every text drawn now, anywhere.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> out;
        std::function<void(const platform::Node&)> visit = [&](const platform::Node& n) {
            if (!n.active()) return;
            if (n.text && n.text->visible && !n.text->text.empty()) out.push_back(n.text->text);
            for (const auto& child : n.children()) visit(*child);
        };
        visit(engine.root());
        return out;
    }
    void ExpectNoKeysShown(const char* where) {
        for (const std::string& text : ShownTexts()) {
            EXPECT_EQ(text.find("NOT_FOUND"), std::string::npos) << where << ": " << text;
            EXPECT_FALSE(text.size() > 2 && text.front() == '_' && text.back() == '_')
                << where << ": " << text;
        }
    }
    bool Shows(const std::string& word) {
        for (const std::string& text : ShownTexts()) {
            if (text == word) return true;
        }
        return false;
    }
};

TEST_F(Walk, ThroughTheSettingsInRussianIntoALocalGame) {
    game.settings().SetSelectedLanguage(LanguagesID::es);
    game.Start();
    RunUntil(GameScene::_03_Main_Menu_, 20, 0.75f);
    ExpectNoKeysShown("main menu");
    EXPECT_TRUE(Shows("Jugar"));
    Tap(mainMenu().MiscMenuButton_());
    RunUntil(GameScene::_04_Misc_Menu_, 1, 2);
    ExpectNoKeysShown("secondary menu");
    EXPECT_TRUE(Shows("Ajustes"));

    Tap(Menu("buttonSettings"));
    Run(1.5f);
    ExpectNoKeysShown("settings panel");
    EXPECT_TRUE(Shows("Baraja"));
    Tap(*Find("SettingsPanel/LanguageBar/Language_ru"));
    EXPECT_EQ(game.settings().SelectedLanguage(), "ru");
    Run(0.6f);  // the frame arrives; the secondary menu loads again, its panel open
    Run(2);
    EXPECT_TRUE(Shows("Колода"));
    EXPECT_TRUE(Shows("Настройки"));  // the menu's own buttons, looked up again
    EXPECT_FALSE(Shows("Baraja"));
    ExpectNoKeysShown("settings panel in Russian");

    Tap(*Find("SettingsPanel/buttonExitSettings"));
    Run(2);
    Tap(Menu("buttonExit"));
    RunUntil(GameScene::_03_Main_Menu_, 2, 0.75f);
    ExpectNoKeysShown("main menu in Russian");
    EXPECT_TRUE(Shows("Играть"));
    EXPECT_FALSE(Shows("Jugar"));
    Tap(mainMenu().PlayButton_());
    RunUntil(GameScene::_05_Hostess_, 1, 0.5f);
    ExpectNoKeysShown("game choice");
    EXPECT_TRUE(Shows("С компьютером"));
    Tap(*Find("Hostess/PlayLocalButton"));
    RunUntil(GameScene::_08_Playing_, 2, 0.5f);

    EXPECT_EQ(SceneLines(),
              (std::vector<std::string>{"_01_Splash_", "_02_Setup_", "_03_Main_Menu_",
                                        "_04_Misc_Menu_", "_04_Misc_Menu_", "_03_Main_Menu_",
                                        "_05_Hostess_", "_08_Playing_"}));
    EXPECT_EQ(gm.gameLocation, GameLocation::Local);
    EXPECT_NE(gm.gameState(), GameState::Idle);
}

}  // namespace
