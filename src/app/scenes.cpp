#include "app/scenes.h"

#include <memory>

#include "app/game.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/hostess.h"
#include "menus/menu_buttons_choreographer.h"
#include "menus/menus.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/keyboard_play.h"
#include "playscreen/pile_counter.h"
#include "playscreen/place_glow.h"
#include "playscreen/play_scene.h"
#include "playscreen/reject_card.h"
#include "playscreen/table_keys.h"
#include "playscreen/undo_meld.h"
#include "playscreen/winderr.h"
#include "settings/scene_manager.h"
#include "settings/splash.h"
#include "settings/wall.h"
#include "table/setup.h"

namespace {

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

// The menus' screens keep the deck flying between four walls round the view.
Scene_Manager::Builder Walls(Game& game) {
    return [&game] {
        BuildWalls(game, game.engine().sceneRoot().AddChild("Walls"));
        return std::shared_ptr<void>();
    };
}

// In a game the table's buttons answer their keys (Escape is the exit button), the arrows,
// Tab and Enter play the cards, and the places that would take a held card glow.
Scene_Manager::Builder TableKeys(Game& game) {
    struct Keyboard {
        Keyboard(Game& game, platform::Node& owner) : play(game, owner), glow(game, owner, play) {}
        KeyboardPlay play;
        PlaceGlow glow;
    };
    return [&game] {
        platform::Node& owner = game.engine().sceneRoot().AddChild("TableKeys");
        ListenForTableKeys(game, owner);
        return std::shared_ptr<void>(std::make_shared<Keyboard>(game, owner));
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

    scenes.AddBuilder(GameScene::_03_Main_Menu_, ResetTableWidgets(game));
    scenes.AddBuilder(GameScene::_03_Main_Menu_, Walls(game));
    scenes.AddBuilder(GameScene::_03_Main_Menu_, [&game] {
        game.menus().mainMenu().OnMenuScene();
        return std::shared_ptr<void>();
    });

    scenes.AddBuilder(GameScene::_04_Misc_Menu_, Walls(game));
    scenes.AddBuilder(GameScene::_04_Misc_Menu_, [&game] {
        auto menu = std::make_shared<MenuButtonsChoreographer>(game, game.menus(),
                                                               game.sceneData().miscMenu);
        menu->Start();
        return std::shared_ptr<void>(menu);
    });

    scenes.AddBuilder(GameScene::_05_Hostess_, Walls(game));
    scenes.AddBuilder(GameScene::_05_Hostess_, [&game] {
        auto hostess = std::make_shared<Hostess>(game, game.menus());
        hostess->Start();
        return std::shared_ptr<void>(hostess);
    });

    scenes.AddBuilder(GameScene::_08_Playing_, ResetTableWidgets(game));
    scenes.AddBuilder(GameScene::_08_Playing_, TableKeys(game));
    scenes.AddBuilder(GameScene::_08_Playing_, [&game] {
        auto play = std::make_shared<PlayScene>(game, game.sceneData().play);
        play->Start();
        return std::shared_ptr<void>(play);
    });
    // The online screens (_06_Lobby_, _07_Server_) are registered by the online layer; until
    // then the game-choice screen answers an online choice with the NO_ONLINE dialog.
}
