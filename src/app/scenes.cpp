#include "app/scenes.h"

#include <memory>

#include "app/game.h"
#include "menus/main_menu_flying_deck.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/pile_counter.h"
#include "playscreen/play_scene.h"
#include "playscreen/reject_card.h"
#include "playscreen/undo_meld.h"
#include "playscreen/winderr.h"
#include "settings/scene_manager.h"
#include "settings/splash.h"
#include "table/setup.h"

namespace {

// A scene whose objects come with a later part of the game: it loads and shows the table.
Scene_Manager::Builder Empty() {
    return [] { return std::shared_ptr<void>(); };
}

// The widgets beside the table live the whole run; each scene that shows the table starts
// with them hidden and parked.
Scene_Manager::Builder ResetTableWidgets(Game& game) {
    return [&game] {
        game.undoMeld().OnSceneStart();
        game.rejectCard().OnSceneStart();
        game.winderr().Hide();
        game.pileCounter().OnSceneStart();
        game.flipTopPileCard().OnSceneStart();
        return std::shared_ptr<void>();
    };
}

}  // namespace

void RegisterScenes(Game& game) {
    Scene_Manager& scenes = game.scenes();

    scenes.AddBuilder(GameScene::_01_Splash_, [&game] {
        auto splash = std::make_shared<Splash>(game, game.sceneData().splash);
        splash->Start();
        return std::shared_ptr<void>(splash);
    });

    scenes.AddBuilder(GameScene::_02_Setup_, [&game] {
        auto setup = std::make_shared<Setup>(game, game.sceneData().setup);
        setup->Start();
        return std::shared_ptr<void>(setup);
    });

    // Until the menus are built, the main menu sets the deck flying between four walls.
    scenes.AddBuilder(GameScene::_03_Main_Menu_, [&game] {
        auto menu = std::make_shared<MainMenuFlyingDeck>(game);
        menu->Start();
        return std::shared_ptr<void>(menu);
    });

    scenes.AddBuilder(GameScene::_03_Main_Menu_, ResetTableWidgets(game));
    scenes.AddBuilder(GameScene::_08_Playing_, ResetTableWidgets(game));
    scenes.AddBuilder(GameScene::_08_Playing_, [&game] {
        auto play = std::make_shared<PlayScene>(game, game.sceneData().play);
        play->Start();
        return std::shared_ptr<void>(play);
    });

    for (GameScene later : {GameScene::_04_Misc_Menu_, GameScene::_05_Hostess_,
                            GameScene::_06_Lobby_, GameScene::_07_Server_}) {
        scenes.AddBuilder(later, Empty());
    }
}
