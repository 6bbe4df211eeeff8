#pragma once
// The game-choice screen: play online (left) or against the computer (right), over a dimmed
// table. Online needs a network: without one the main menu's offline notice shows and the
// main menu returns; with one the lobby opens, or, while this build has no lobby, the
// NO_ONLINE dialog says so. "WifiIsBetter" shows under the online button when the machine has
// no usable network interface. The back button at the right edge, or Escape, goes back to the
// main menu.
#include <memory>

#include "platform/keys.h"
#include "platform/owned_node.h"
#include "ui/button.h"
#include "ui/dialog_box.h"

class PlayContext;
class Menus;

class Hostess {
  public:
    Hostess(PlayContext& game, Menus& menus);
    ~Hostess();

    // At creation: the force field sized to the view, the main menu's play button hidden,
    // the buttons shown.
    void Start();

    platform::Node& Blocker() const { return blocker_; }
    platform::Node& ForceField() const { return forceField_; }
    ui::Button& PlayOnlineButton() { return *online_; }
    ui::Button& PlayLocalButton() { return *local_; }
    ui::Button& BackButton() { return *back_; }
    platform::Node& WifiIsBetter() const { return *wifi_; }
    ui::DialogBox& dialog() { return *dialog_; }
    float ScalePush = 1.2f;

    void ShowButtons();
    void HideButtons();
    void GoToLobby();
    void StartLocalGame();
    void GoBackToMainMenu();

    // The buttons' depth: before the menu and the flying cards.
    static constexpr float kDepth = -41;

  private:
    void TouchAreas(bool on);
    bool OnKey(platform::GameKey key);

    PlayContext& game_;
    Menus& menus_;
    platform::OwnedNode root_;
    platform::Node& blocker_;
    platform::Node& forceField_;
    std::unique_ptr<ui::Button> online_, local_, back_;
    platform::Node* wifi_ = nullptr;
    std::unique_ptr<ui::DialogBox> dialog_;
    bool leaving_ = false;
};
