// What each button of the secondary menu does. Most act after a short delay, so the push's
// pulse is seen first.
#include "menus/menu_buttons_choreographer.h"
#include "menus/menus.h"
#include "menus/outside_links.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/game_config.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"

namespace {

// From a press to a dialog or panel, and to an outside page.
constexpr float kToDialog = 0.25f;
constexpr float kToPage = 0.75f;
// The share picture is written this tall (its width follows).
constexpr int kSharePictureHeight = 630;

}  // namespace

// The press only asks the question; OnDialogOk opens the page once the player agrees. Both buttons
// share one dialog, so DialogID must be set before it is shown, and its spelling must match the
// test in OnDialogOk.
void MenuButtonsChoreographer::OnRate() {
    buttonRate().Push();
    dialog_->DialogID = "RATE";
    dialog_->ShowDialog(kToDialog);
}

void MenuButtonsChoreographer::OnEmail() {
    buttonEmail().Push();
    dialog_->DialogID = "EMAIL";
    dialog_->ShowDialog(kToDialog);
}

void MenuButtonsChoreographer::OnDialogOk(const std::string& id) {
    platform::Engine& engine = game_.engine();
    if (id == "RATE") {
        engine.tweens.DelayedCall(*root_, kToPage, [this] {
            game_.engine().log.Line(std::string("TARABEL515: Platform ") +
                                    platform::PlatformLabel());
            menus_.LiveLog("Open Rate");
            OpenOutside(game_.config().ratePage, game_.config().ratePage);
        });
    } else if (id == "EMAIL") {
        Language_Manager& words = game_.languageManager();
        const std::string subject =
            links::MailSubject(words.GetWord("_EMAIL_SUBJECT_"), platform::PlatformLabel());
        OpenOutside(
            links::MailAddress(game_.config().supportEmail, subject, words.GetWord("_EMAIL_BODY_")),
            game_.config().supportEmail);
    }
}

// Nothing opened (no browser or mail program): the address is on the clipboard, and a notice
// says so.
void MenuButtonsChoreographer::OpenOutside(const std::string& address, const std::string& copy) {
    if (links::OpenOrCopy(game_.engine().desktop(), address, copy)) return;
    game_.engine().log.Line("TARABEL515: Nothing opened " + address + "; copied " + copy);
    ShowNotice("_LINK_COPIED_");
}

void MenuButtonsChoreographer::OnLeaderboard() {
    buttonLeaderboard().Push();
    game_.engine().tweens.DelayedCall(*root_, kToDialog, [this] {
        if (!menus_.hooks.ShowLeaderboard) return;
        // The board stands alone: the menu's buttons leave while it shows. The screen
        // outlives this menu, so its calls check the menu is still there.
        std::weak_ptr<bool> menu = alive_;
        menus_.hooks.ShowLeaderboard({.shown =
                                          [this, menu] {
                                              if (!menu.expired()) HideButtons();
                                          },
                                      .closed =
                                          [this, menu] {
                                              if (!menu.expired()) ShowButtons();
                                          }});
    });
}

void MenuButtonsChoreographer::OnHelp() {
    buttonHelp().Push();
    if (howToPlay_) {
        howToPlay_->ShowPanel(kToDialog);
        return;
    }
    game_.engine().tweens.DelayedCall(*root_, kToPage, [this] {
        Game_Settings& settings = game_.settings();
        const std::string video =
            links::HelpVideoAddress(game_.config(), settings.DeckStyleInForce(),
                                    game_.languageManager().SelectedLanguageInForce());
        OpenOutside(video, video);
    });
}

void MenuButtonsChoreographer::OnShare() {
    buttonShare().Push();
    game_.engine().tweens.DelayedCall(*root_, 0.5f, [this] {
        platform::Engine& engine = game_.engine();
        platform::Desktop& desktop = engine.desktop();
        const std::string picture = engine.resources.PicturePath("shareTarabel515");
        const std::string file = desktop.TempFolder() + "/" + links::kSharePictureName;
        // An empty picture path skips the save. Either failure is only logged, and the text still
        // reaches the clipboard.
        if (picture.empty() || !desktop.SavePictureAsPng(picture, file, kSharePictureHeight)) {
            engine.log.Line("TARABEL515: Cannot write the share picture " + file);
        }
        // A desktop has no share sheet: the text goes to the clipboard, the picture beside it.
        desktop.SetClipboardText(links::ShareText(game_.languageManager().SelectedLanguageInForce(),
                                                  game_.config().downloadAddress));
        ShowNotice("_SHARE_NOTICE_");
        menus_.LiveLog("NativeShare");
    });
}

void MenuButtonsChoreographer::OnSettings() {
    buttonSettings().Push();
    if (settings_) settings_->ShowPanel(kToDialog);
}

void MenuButtonsChoreographer::OnAbout() {
    buttonAbout().Push();
    if (about_) about_->ShowPanel(kToDialog);
}

void MenuButtonsChoreographer::OnExit() {
    // The first press sets the flag and later ones are ignored, so the scene change is not asked
    // for twice.
    if (leaving_) return;
    leaving_ = true;
    buttonExit().Push();
    // Two delays start together here: one hides the buttons after kLeave, the other changes the
    // scene after fields.exitDelay. The buttons are seen to leave only if exitDelay is the longer
    // of the two.
    game_.engine().tweens.DelayedCall(*root_, kLeave, [this] { HideButtons(); });
    game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, fields.exitDelay);
}
