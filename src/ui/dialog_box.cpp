/*
 * Fills one reusable dialog box from a string identifier and takes it through waiting, open and
 * leaving. ShowDialog claims the box, Appear fills and opens it, and a press, a key or HideDialog
 * ends in the shared Leave. Two flags keep the order: NowShowing stays set from the request until
 * the closing animation ends, and pressed_ lets one ending through per showing. DialogID must be
 * set before Appear runs, because the texts and buttons are chosen there.
 */
#include "ui/dialog_box.h"

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/settings_context.h"
#include "settings/table.h"
#include "ui/dialog_keys.h"

using platform::Color;
using platform::Ease;
using platform::Node;

namespace ui {
namespace {

const Color kInk = Color::FromHex(0x2B2420);
const Color kCream = Color::FromHex(0xFBF6E9);
constexpr platform::Vec3 kBoxSize{9, 5.6f, 0};
// With 1.3 high buttons on a 5.6 high box, the lower button edge is at -1.85 - 0.65 = -2.5, which
// leaves 0.3 above the box edge at -2.8.
constexpr float kButtonsY = -1.85f;

ButtonLook DialogButton(const char* picture) {
    ButtonLook look;
    look.picture = picture;
    look.size = {3.6f, 1.3f, 0};
    look.round = false;
    // A space, not an empty string: ButtonLook takes an empty label as no label at all, and Fill
    // sets the real words later through SetLabel.
    look.label = " ";
    look.labelBox = {3.0f, 0.8f, 0.52f};
    look.labelAt = {0, 0.06f, -0.01f};
    look.labelColor = kCream;
    return look;
}

}  // namespace

// The order within the braces is title, message, cancel, ok. An unknown identifier gives four
// empty texts, so the box has no button and, like WAIT, needs HideDialog to close it.
DialogTexts DialogTextsFor(const std::string& id) {
    if (id == "RATE") return {"_RATE_TITLE_", "_RATE_MESSAGE_", "_RATE_CANCEL_", "_RATE_OK_"};
    if (id == "EMAIL") return {"_EMAIL_TITLE_", "_EMAIL_MESSAGE_", "_CANCEL_", "_OK_"};
    if (id == "QUIT") return {"_QUIT_TITLE_", "_QUIT_MESSAGE_", "_CANCEL_", "_QUIT_"};
    if (id == "CONNECTION_LOST")
        return {"_CONNECTION_LOST_", "_CONNECTION_LOST_MESSAGE_", "_BACK_", "_RETRY_"};
    if (id == "NO_SERVER")
        return {"_SERVER_UNREACHABLE_", "_SERVER_UNREACHABLE_MESSAGE_", "_BACK_", "_RETRY_"};
    if (id == "SERVER_FULL") return {"_SERVER_FULL_", "_SERVER_FULL_MESSAGE_", "_BACK_", "_RETRY_"};
    if (id == "NO_ONLINE") return {"_ONLINE_TITLE_", "_ONLINE_MESSAGE_", "", "_OK_"};
    if (id == "WAIT") return {"Wait", "Just wait Please", "", ""};
    return {};
}

DialogBox::DialogBox(SettingsContext& game, Node& parent)
    : game_(game),
      blocker_(game, parent, kDepth + 2, 0.35f),
      root_(parent, "DialogBox"),
      box_(root_->AddChild("Box")),
      background_(box_.AddChild("Background")),
      title_(background_.AddChild("Title")),
      message_(box_.AddChild("Message")) {
    root_->localPosition = {0, 0, kDepth};
    box_.sprite = platform::Sprite{.picture = "Menus/DialogBox", .size = kBoxSize};
    background_.localPosition = {0, 1.75f, -0.01f};
    background_.sprite = platform::Sprite{.picture = "", .size = {8.3f, 1.15f, 0}};
    title_.localPosition = {0, 0, -0.01f};
    title_.text = platform::Text{.text = "", .color = kCream, .bold = true};
    message_.localPosition = {0, 0.1f, -0.01f};
    message_.text = platform::Text{.text = "", .color = kInk};
    ok_ = std::make_unique<Button>(game, box_, "ButtonOk", DialogButton("Menus/DialogButtonOk"));
    cancel_ = std::make_unique<Button>(game, box_, "ButtonCancel",
                                       DialogButton("Menus/DialogButtonCancel"));
    ok_->node().localPosition = {kOkX, kButtonsY, -0.02f};
    cancel_->node().localPosition = {-kOkX, kButtonsY, -0.02f};
    ok_->onClick = [this] { PressOk(); };
    cancel_->onClick = [this] { PressCancel(); };
    game.engine().keys.Listen(*root_, [this](platform::GameKey key) { return OnKey(key); });
    root_->SetActive(false);
}

DialogBox::~DialogBox() = default;

void DialogBox::ShowDialog(float delay) {
    if (NowShowing) return;
    // Set before the delay, not in Appear, so a second request during the wait is ignored too.
    NowShowing = true;
    pressed_ = false;
    if (delay <= 0) {
        Appear();
    } else {
        game_.engine().tweens.DelayedCall(*root_, delay, [this] { Appear(); });
    }
}

// Runs at every showing, so a table colour or language changed since the last one is picked up.
void DialogBox::Fill() {
    const felt::Table& table = game_.table();
    const TableColor colour = game_.settings().TableColorInForce();
    background_.sprite->picture = colour == TableColor::Blue  ? table.SpriteBlueTable
                                  : colour == TableColor::Red ? table.SpriteRedTable
                                                              : table.SpriteGreenTable;
    Language_Manager& words = game_.languageManager();
    const DialogTexts texts = DialogTextsFor(DialogID);
    SetFittedText(title_, words.GetWord(texts.title), {7.8f, 0.95f, 0.62f});
    SetFittedText(message_, words.GetWord(texts.message), {8.0f, 2.1f, 0.46f, true});
    ok_->SetShown(!texts.ok.empty());
    cancel_->SetShown(!texts.cancel.empty());
    if (!texts.ok.empty()) ok_->SetLabel(texts.ok);
    if (!texts.cancel.empty()) cancel_->SetLabel(texts.cancel);
    // Alone, OK moves to the middle.
    ok_->node().localPosition.x = texts.cancel.empty() ? 0 : kOkX;
    // Undoes Leave, which turned both buttons off at the end of the previous showing.
    ok_->SetTouchable(true);
    cancel_->SetTouchable(true);
}

void DialogBox::Appear() {
    Fill();
    // Listening anew makes the open dialog the newest listener: it hears Enter and Escape
    // before the screen it was opened over, whenever that screen began to listen.
    platform::Keys& keys = game_.engine().keys;
    keys.StopListening(*root_);
    keys.Listen(*root_, [this](platform::GameKey key) { return OnKey(key); });
    blocker_.Block(true);
    root_->SetActive(true);
    platform::Tweens& tweens = game_.engine().tweens;
    box_.localScale = {0.3f, 0.3f, 1};
    tweens.Scale(box_, 1, 0.4f).SetEase(Ease::OutBack);
    tweens.DelayedCall(*root_, 0.4f, [this] {
        if (moveMenuButtonsOut) moveMenuButtonsOut();
    });
}

// Runs `then` at once, not after the animation. Counted from the press, the box is gone and
// NowShowing clears at 0.25 s, and the menu's buttons are called back at 0.5 s.
void DialogBox::Leave(std::function<void()> then) {
    ok_->SetTouchable(false);
    cancel_->SetTouchable(false);
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.Scale(box_, 0.3f, 0.25f).SetEase(Ease::InBack).OnComplete([this] {
        root_->SetActive(false);
        blocker_.Block(false);
        NowShowing = false;
    });
    tweens.DelayedCall(*root_, 0.5f, [this] {
        if (bringMenuButtonsBack) bringMenuButtonsBack();
    });
    if (then) then();
}

void DialogBox::HideDialog() {
    if (!NowShowing || pressed_) return;
    pressed_ = true;
    // Drops what still waits on root_, such as a delayed Appear. It must come before Leave, which
    // schedules its own call on the same node.
    game_.engine().tweens.Kill(*root_);
    Leave({});
}

void DialogBox::PressOk() {
    if (!NowShowing || pressed_ || !ok_->Shown()) return;
    pressed_ = true;
    ok_->Push();
    // Copied because DialogID is public and may name another dialog by the time onOk runs, okDelay
    // seconds later.
    const std::string id = DialogID;
    Leave([this, id] {
        game_.engine().tweens.DelayedCall(*root_, okDelay, [this, id] {
            if (onOk) onOk(id);
        });
    });
}

void DialogBox::PressCancel() {
    if (!NowShowing || pressed_ || !cancel_->Shown()) return;
    pressed_ = true;
    cancel_->Push();
    const std::string id = DialogID;
    Leave([this, id] {
        // Runs while NowShowing is still true, so a ShowDialog made directly from onCancel is
        // ignored.
        if (onCancel) onCancel(id);
    });
}

// On WAIT, Enter maps to Ok, PressOk refuses because the button is hidden, and the key is still
// consumed.
bool DialogBox::OnKey(platform::GameKey key) {
    if (!NowShowing) return false;
    switch (DialogKeyPress(key, cancel_->Shown())) {
        case DialogPress::Ok:
            PressOk();
            break;
        case DialogPress::Cancel:
            PressCancel();
            break;
        case DialogPress::None:
            break;
    }
    return true;  // nothing behind an open dialog hears a key
}

}  // namespace ui
