#pragma once
// The game's scene list: which builders make each scene's own objects, and what each scene
// sets on them. Everything that lives the whole run is made by Game instead.
#include "menus/menu_buttons_choreographer.h"
#include "playscreen/play_scene.h"
#include "settings/splash.h"
#include "table/setup.h"

class Game;

// The values the scenes give their objects (a scene editor's fields), read at each load so
// that a test or a developer can change them before the scene opens.
struct SceneData {
    SplashFields splash;
    SetupFields setup;
    MiscMenuFields miscMenu;
    GameStartFields play;
};

// Registers every scene's builders with the game's scene manager. Called once by Game.
void RegisterScenes(Game& game);
