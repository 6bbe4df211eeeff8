/*
 * Makes the lobby and connecting screens when their scenes load and publishes each in a slot of
 * the online layer; the returned handle owns the screen, and dropping it empties the slot and
 * deletes the screen.
 */
#include "app/online_scenes.h"

#include <memory>

#include "app/game.h"
#include "online/connecting_screen.h"
#include "online/lobby.h"
#include "online/online_play.h"
#include "settings/scene_manager.h"

namespace {

// The screen is known to the online layer while its scene is up.
template <class Screen>
std::shared_ptr<void> Registered(std::unique_ptr<Screen> screen, Screen*& slot) {
    // Filled before Start, so whatever Start sets off already finds the screen.
    slot = screen.get();
    screen->Start();
    return std::shared_ptr<void>(screen.release(), [&slot](void* s) {
        // A newer screen may have taken the slot by now; its entry must survive this one's end.
        if (slot == s) slot = nullptr;
        delete static_cast<Screen*>(s);
    });
}

}  // namespace

void RegisterOnlineScenes(Game& game) {
    Scene_Manager& scenes = game.scenes();
    OnlinePlay& online = game.online();
    scenes.AddBuilder(GameScene::_06_Lobby_, [&game, &online] {
        return Registered(std::make_unique<Lobby>(game, online.networkManager()), online.lobby);
    });
    scenes.AddBuilder(GameScene::_07_Server_, [&game, &online] {
        return Registered(std::make_unique<ConnectingScreen>(game, online.networkManager(),
                                                             online.clientToServer()),
                          online.connecting);
    });
}
