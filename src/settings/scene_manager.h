#pragma once
// The game's scenes and the changes between them. A scene is a list of builders: loading a
// scene empties the engine's scene root (which cancels its objects' tweens and routines),
// drops the objects the last scene's builders returned, and runs the new scene's builders.
// The objects that live the whole run (table, deck, settings, ...) are not touched.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class Node;
}
class SettingsContext;

// The values are fixed; each value's name is the scene's name.
enum class GameScene : int32_t {
    _01_Splash_ = 0,
    _02_Setup_ = 1,
    _03_Main_Menu_ = 2,
    _04_Misc_Menu_ = 3,
    _05_Hostess_ = 4,
    _06_Lobby_ = 5,
    _07_Server_ = 6,
    _08_Playing_ = 7,
    // Developer scenes, not reachable from the game's menus.
    _09_Test_Animations_ = 8,
    _10_Test_Services_ = 9,
};
inline constexpr int kGameSceneCount = 10;

const char* Name(GameScene scene);

class Scene_Manager {
  public:
    // Builds the scene's own objects under the engine's scene root. What it returns (may be
    // null) is kept alive until the next scene change.
    using Builder = std::function<std::shared_ptr<void>()>;

    explicit Scene_Manager(SettingsContext& game);
    ~Scene_Manager();

    void AddBuilder(GameScene scene, Builder builder);

    // After `delay` seconds, loads the scene. Requests are independent: two in flight both
    // load, in the order their delays expire. The load itself runs at the start of a frame,
    // never inside the caller, so a scene object may ask for the change that ends it.
    void GoToSceneWithDelay(GameScene game_scene, float delay);

    // Loads at once. Only for the application's start and for tests: a scene object must use
    // GoToSceneWithDelay.
    void LoadScene(GameScene scene);
    // Drops the present scene's objects and empties the scene root.
    void UnloadScene();

    // True when some part of the game builds the scene (a later one may not exist yet).
    bool HasScene(GameScene scene) const { return builders_.count(scene) > 0; }
    GameScene CurrentScene() const { return current_; }
    bool HasLoadedAScene() const { return loads_ > 0; }
    int LoadCount() const { return loads_; }

    // The player skipped the opening screens: the set-up lays the deck out at once and the
    // main menu follows.
    bool introSkipped = false;

  private:
    SettingsContext& game_;
    // Owner of the pending scene changes; lives the whole run.
    platform::Node& node_;
    std::map<GameScene, std::vector<Builder>> builders_;
    std::vector<std::shared_ptr<void>> sceneObjects_;
    GameScene current_ = GameScene::_01_Splash_;
    int loads_ = 0;
};
