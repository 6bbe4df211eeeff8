#pragma once
// The menus' dialog: a title on a band of the table's colour, a message, and up to two
// buttons, filled by the dialog's identifier. Showing it blocks touches behind it and, 0.4 s
// later, sends the menu's buttons away; OK brings them back after 0.5 s and hands the
// identifier to onOk 1.5 s after the press. Enter presses OK; Escape presses Cancel, or OK
// when there is no Cancel (ui/dialog_keys.h); an open dialog hears the keys before anything
// else. A dialog with no button (WAIT) is closed by its owner.
#include <functional>
#include <memory>
#include <string>

#include "platform/keys.h"
#include "platform/owned_node.h"
#include "ui/blocker.h"
#include "ui/button.h"

class SettingsContext;

namespace ui {

// The texts of a dialog: word keys, or fixed texts; an empty button text hides the button.
struct DialogTexts {
    std::string title, message, cancel, ok;
};

// "RATE", "EMAIL", "NO_ONLINE", "WAIT"; any other identifier gets empty texts.
DialogTexts DialogTextsFor(const std::string& dialogID);

class DialogBox {
  public:
    DialogBox(SettingsContext& game, platform::Node& parent);
    ~DialogBox();

    std::string DialogID;
    bool NowShowing = false;

    // After `delay` seconds: fills the texts by DialogID and shows the box. Ignored while
    // showing.
    void ShowDialog(float delay);
    // Takes the box away without pressing anything (a WAIT that is over).
    void HideDialog();
    void PressOk();
    void PressCancel();

    // Set by the menu that owns the dialog.
    std::function<void()> moveMenuButtonsOut;
    std::function<void()> bringMenuButtonsBack;
    std::function<void(const std::string& dialogID)> onOk;
    // From OK's press to onOk.
    float okDelay = 1.5f;
    // At Cancel's press.
    std::function<void(const std::string& dialogID)> onCancel;

    platform::Node& node() const { return *root_; }
    platform::Node& background() const { return background_; }
    platform::Node& title() const { return title_; }
    platform::Node& message() const { return message_; }
    Button& ok() { return *ok_; }
    Button& cancel() { return *cancel_; }

    // Depth of the box: before every menu button and panel.
    static constexpr float kDepth = -50;
    // Where the OK button sits beside Cancel.
    static constexpr float kOkX = 2.1f;

  private:
    void Fill();
    void Appear();
    void Leave(std::function<void()> then);
    bool OnKey(platform::GameKey key);

    SettingsContext& game_;
    Blocker blocker_;
    platform::OwnedNode root_;
    platform::Node& box_;
    platform::Node& background_;
    platform::Node& title_;
    platform::Node& message_;
    std::unique_ptr<Button> ok_, cancel_;
    bool pressed_ = false;  // a button was pressed: the box is on its way out
};

}  // namespace ui
