#pragma once
// The main menu: over the flying deck, the play button rises to the centre, the button to the
// secondary menu slides in from the right and, when the call-home allows it, the store button
// from the left, and the quit button in the top-right corner. Escape asks whether to quit, as
// the quit button does. Lives the whole run; the main menu scene shows it, every other screen
// finds it slid away. Nothing shows while a game is in progress.
#include <memory>

#include "platform/keys.h"
#include "platform/owned_node.h"
#include "ui/button.h"
#include "ui/dialog_box.h"

class PlayContext;
class Menus;

class Buttons_Manager_Main_Menu {
  public:
    Buttons_Manager_Main_Menu(PlayContext& game, Menus& menus);
    ~Buttons_Manager_Main_Menu();

    ui::Button& PlayButton_() { return *play_; }
    ui::Button& MiscMenuButton_() { return *misc_; }
    ui::Button& StoreButton() { return *store_; }
    ui::Button& QuitButton() { return *quit_; }
    ui::DialogBox& quitDialog() { return *dialog_; }
    float ScaleNormal = 1;
    float ScalePush = 1.2f;

    // The main menu scene opens: the deck takes off (unless it is flying already) and the
    // buttons come in, unless the offline notice is up (it brings them when it goes).
    void OnMenuScene();
    // All untouchable, then each slides in and becomes touchable when it arrives.
    void ShowButtons();
    // Each slides out over 0.25 s, untouchable.
    void HideButtons();
    // Hides the play button's picture (the game-choice screen stands where it rests).
    void InvisiblePlayButton();

    void PlayPressed();
    void MiscMenuPressed();
    void StorePressed();
    // The quit button or Escape: the dialog asks; its OK ends the run.
    void QuitPressed();

    // How long a button takes to come in.
    static constexpr float kEntrance = 0.5f;
    static constexpr float kExit = 0.25f;

  private:
    // Resting and hidden places, from the view's half width and height.
    platform::Vec3 PlayRest() const;
    platform::Vec3 CornerRest(bool right) const;
    float Away(bool right) const;
    bool OnKey(platform::GameKey key);
    bool OnScreen() const;

    PlayContext& game_;
    Menus& menus_;
    platform::OwnedNode root_;
    std::unique_ptr<ui::Button> play_, misc_, store_, quit_;
    std::unique_ptr<ui::DialogBox> dialog_;
    bool quitting_ = false;
};
