#pragma once
// What the settings layer's objects (the preferences, the sound player, the scene changes, the
// splash, the baize and its walls) may reach of the game: the engine, the options it was
// started with, and each other. Nothing of the table or above.
#include "settings/game_options.h"
#include "settings/versions.h"

namespace platform {
class Engine;
}
class Game_Settings;
struct GameConfig;
class Language_Manager;
class Sound_Manager;
class Scene_Manager;
namespace felt {
class Table;
}

class SettingsContext {
  public:
    virtual platform::Engine& engine() = 0;
    virtual const GameOptions& options() const = 0;
    virtual Game_Settings& settings() = 0;
    virtual Sound_Manager& sound() = 0;
    virtual Scene_Manager& scenes() = 0;
    // The baize the table is drawn on.
    virtual felt::Table& table() = 0;
    // This build's version and the newest published one (filled by the call-home).
    virtual Versions& versions() = 0;
    // The word table: every text the user reads, in the chosen language.
    virtual Language_Manager& languageManager() = 0;
    // The shipped configuration: outside addresses and the like.
    virtual const GameConfig& config() = 0;

  protected:
    ~SettingsContext() = default;
};
