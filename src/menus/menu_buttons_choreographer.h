#pragma once
// The secondary menu: rate, leaderboard (only when signed in), e-mail, help, share,
// settings, about and the way back, each entering with an out-back move towards its
// anchor's edge distance at its own delay (rate, help, share, settings 0.25 s; leaderboard
// and exit 0.5 s; e-mail and about 0.75 s) and leaving past the edge with an in-back move.
// Dialogs and panels send the buttons away and call them back. Escape closes the open panel
// or goes back to the main menu. The flying deck goes on behind it.
//
// menu_buttons_choreographer.cpp: the buttons and their moves; misc_menu_actions.cpp: what
// each button does.
#include <memory>
#include <string>
#include <vector>

#include "menus/move_red_button.h"
#include "platform/keys.h"
#include "platform/owned_node.h"
#include "ui/button.h"
#include "ui/dialog_box.h"
#include "ui/menu_panel.h"

class PlayContext;
class Menus;

// What the scene sets on its choreographer.
struct MiscMenuFields {
    float delayButtonsDebut = 0.25f;
    bool DO_NOT_SHOW_BUTTONS = false;
    float exitDelay = 0.75f;  // from the exit's press to the main menu
};

class MenuButtonsChoreographer {
  public:
    MenuButtonsChoreographer(PlayContext& game, Menus& menus, const MiscMenuFields& fields);
    ~MenuButtonsChoreographer();

    // The first entrance, delayButtonsDebut seconds from now, unless DO_NOT_SHOW_BUTTONS.
    void Start();
    void ShowButtons();
    void HideButtons();

    void OnRate();
    void OnLeaderboard();
    void OnEmail();
    void OnHelp();
    void OnShare();
    void OnSettings();
    void OnAbout();
    void OnExit();
    // The dialog's OK, 1.5 s after the press.
    void OnDialogOk(const std::string& dialogID);

    ui::Button& buttonRate() { return *buttons_[kRate].button; }
    ui::Button& buttonLeaderboard() { return *buttons_[kLeaderboard].button; }
    ui::Button& buttonEmail() { return *buttons_[kEmail].button; }
    ui::Button& buttonHelp() { return *buttons_[kHelp].button; }
    ui::Button& buttonShare() { return *buttons_[kShare].button; }
    ui::Button& buttonSettings() { return *buttons_[kSettings].button; }
    ui::Button& buttonExit() { return *buttons_[kExit].button; }
    ui::Button& buttonAbout() { return *buttons_[kAbout].button; }
    ui::DialogBox& dialog() { return *dialog_; }
    ui::MenuPanel* settingsPanel() const { return settings_.get(); }
    ui::MenuPanel* aboutPanel() const { return about_.get(); }
    ui::MenuPanel* howToPlayPanel() const { return howToPlay_.get(); }
    platform::Node& shareNotice() const { return notice_; }
    // The secondary menu's entrance delay of a button, and its anchor.
    float EntranceDelay(const ui::Button& button) const;
    const MoveRedButton& Move(const ui::Button& button) const;

    MiscMenuFields fields;

    static constexpr float kDepth = -30;
    static constexpr float kEnter = 0.5f;
    static constexpr float kLeave = 0.25f;

  private:
    enum Index { kRate, kLeaderboard, kEmail, kHelp, kShare, kSettings, kExit, kAbout, kCount };
    struct MenuButton {
        std::unique_ptr<ui::Button> button;
        MoveRedButton move;
        float delay;
        bool shown = false;  // entered and not yet sent away
    };
    void Build(Index i, const char* name, const char* picture, const char* label,
               MoveRedButton move, float delay);
    bool Takes(Index i) const;  // the leaderboard waits for a sign-in
    void ShowNotice(const std::string& key);
    void OpenOutside(const std::string& address, const std::string& copy);
    bool OnKey(platform::GameKey key);
    std::unique_ptr<ui::MenuPanel> MakePanel(
        const std::function<std::unique_ptr<ui::MenuPanel>(platform::Node&)>& maker);

    PlayContext& game_;
    Menus& menus_;
    platform::OwnedNode root_;
    MenuButton buttons_[kCount];
    std::unique_ptr<ui::DialogBox> dialog_;
    std::unique_ptr<ui::MenuPanel> settings_, about_, howToPlay_;
    platform::Node& notice_;
    bool leaving_ = false;
    // Held while the menu lives; callers that outlive it keep a weak copy.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
