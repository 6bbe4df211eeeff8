#pragma once
// The opening screen: the logo grows, ribbon, coin and version fade in and out, the coin spins
// to the melody, and then the game moves on, unless a newer version has been published, in
// which case a notice with a countdown bar stays for a while first. A returning player sees a
// short version; a click, Escape, Space or Enter skips to the main menu.
#include <string>

#include "settings/scene_manager.h"

namespace platform {
class Node;
}
class SettingsContext;

// What the scene sets on its splash object.
struct SplashFields {
    float delay = 5;         // seconds before moving on
    float TimeOutTime = 10;  // seconds the new-version notice stays
    bool NO_DELAY = false;   // developer switch: no animations, move on at once
    GameScene scene = GameScene::_02_Setup_;
};

class Splash {
    // First, so the nodes below can be made from it.
    SettingsContext& game_;
    platform::Node& root_;

  public:
    // Builds the splash's objects under the scene root and sets their first looks.
    Splash(SettingsContext& game, const SplashFields& fields);

    // Runs the animations (unless NO_DELAY) and moves on after `delay` seconds.
    void Start();

    float delay;
    float TimeOutTime;
    bool NO_DELAY;
    GameScene scene;

    std::string GoogleStore = "Splash/GoogleStore";
    std::string AppStore = "Splash/AppStore";

    platform::Node& Blocker;
    platform::Node& logo;
    platform::Node& ribbon;
    platform::Node& tagline;  // the game's line, written across the ribbon
    platform::Node& coin;
    platform::Node& footer;
    platform::Node& NewVersionDialogBox;
    platform::Node& TimeOut;
    platform::Node& GoogleStoreBadge;
    platform::Node& AppStoreBadge;

    // How long the splash shows for a returning player (not the first launch).
    static constexpr float kReturningDelay = 1.2f;

    // A click or a key: straight on, the set-up laying the deck out at once.
    void Skip();

  private:
    void RunAnimations();
    void RunShortAnimations();
    void MoveOn();
    void ShowNewVersionNotice();

    bool movedOn_ = false;  // the skip or the end of the splash has asked for the next scene
};
