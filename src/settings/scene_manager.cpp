#include "settings/scene_manager.h"

#include <array>
#include <string>

#include "platform/engine.h"
#include "settings/settings_context.h"

const char* Name(GameScene scene) {
    static constexpr std::array<const char*, kGameSceneCount> names{
        "_01_Splash_",          "_02_Setup_",        "_03_Main_Menu_", "_04_Misc_Menu_",
        "_05_Hostess_",         "_06_Lobby_",        "_07_Server_",    "_08_Playing_",
        "_09_Test_Animations_", "_10_Test_Services_"};
    const auto i = static_cast<int32_t>(scene);
    return i >= 0 && i < kGameSceneCount ? names[i] : "?";
}

Scene_Manager::Scene_Manager(SettingsContext& game)
    : game_(game), node_(game.engine().root().AddChild("Scene_Manager")) {}

Scene_Manager::~Scene_Manager() {
    UnloadScene();
    node_.Destroy();  // cancels the pending changes
}

void Scene_Manager::AddBuilder(GameScene scene, Builder builder) {
    builders_[scene].push_back(std::move(builder));
}

void Scene_Manager::GoToSceneWithDelay(GameScene game_scene, float delay) {
    // The load is posted to the next frame's start; the token keeps a load posted by a game
    // that has since been destroyed from running.
    auto load = [this, game_scene, life = node_.LifeToken()] {
        game_.engine().Post([this, game_scene, life] {
            if (!life.expired()) LoadScene(game_scene);
        });
    };
    if (delay <= 0) {
        load();
    } else {
        game_.engine().tweens.DelayedCall(node_, delay, load);
    }
}

void Scene_Manager::UnloadScene() {
    // The old objects go before their nodes: nothing of theirs may run once the nodes are gone.
    sceneObjects_.clear();
    game_.engine().sceneRoot().DestroyChildren();
}

void Scene_Manager::LoadScene(GameScene scene) {
    platform::Engine& engine = game_.engine();
    engine.log.Line(std::string("TARABEL515: Load scene ") + Name(scene));
    UnloadScene();
    current_ = scene;
    ++loads_;
    auto found = builders_.find(scene);
    if (found == builders_.end()) return;
    for (const Builder& build : found->second) {
        if (auto object = build()) sceneObjects_.push_back(std::move(object));
    }
}
