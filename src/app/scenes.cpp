#include "app/scenes.h"

#include <memory>

#include "app/game.h"
#include "settings/scene_manager.h"
#include "settings/splash.h"

namespace {

// A scene whose objects come with a later part of the game: it loads and shows the table.
Scene_Manager::Builder Empty() {
    return [] { return std::shared_ptr<void>(); };
}

}  // namespace

void RegisterScenes(Game& game) {
    Scene_Manager& scenes = game.scenes();

    scenes.AddBuilder(GameScene::_01_Splash_, [&game] {
        auto splash = std::make_shared<Splash>(game, game.sceneData().splash);
        splash->Start();
        return std::shared_ptr<void>(splash);
    });

    for (GameScene later :
         {GameScene::_04_Misc_Menu_, GameScene::_05_Hostess_, GameScene::_06_Lobby_,
          GameScene::_07_Server_, GameScene::_08_Playing_}) {
        scenes.AddBuilder(later, Empty());
    }
}
