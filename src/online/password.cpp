/*
 * Takes a four-digit room code from the on-screen keys or the keyboard and hands it to the
 * network. Both inputs end in Tap, which edits code_, redraws it through ShowCode and, on the
 * fourth digit, calls CheckForValidPassword. That turns the keypad off before it connects;
 * OnBadPassword turns it on again at the end of its shake, and ShowButtons at the end of its
 * slide. The field shows a change of code_ only after ShowCode has run.
 */
#include "online/password.h"

#include <algorithm>

#include "online/network_manager.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/sound_manager.h"
#include "table/deck.h"
#include "table/room.h"

using platform::Ease;
using platform::Vec3;

namespace {

constexpr float kDepth = -45;
constexpr float kSlide = 0.5f;
constexpr float kCodeX = -2;
constexpr Vec3 kKeySize{1.3f, 1.3f, 0};

ui::ButtonLook KeyLook(const std::string& picture) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = kKeySize;
    return look;
}

}  // namespace

// Members are built in the order the header declares them, so root_ must stay declared before
// keypad_ and codeText_, and codeText_ before title_.
Password::Password(PlayContext& game, Network_Manager& network, platform::Node& parent)
    : game_(game),
      network_(network),
      root_(parent.AddChild("Password")),
      keypad_(root_.AddChild("KeyPad")),
      codeText_(root_.AddChild("PasswordText")),
      title_(codeText_.AddChild("EnterCodeText")) {
    keypad_.sprite = platform::Sprite{.picture = "Online/KeypadPanel", .size = {6.2f, 4.6f, 0}};
    codeText_.sprite = platform::Sprite{.picture = "Online/CodeField", .size = {4, 1.2f, 0}};
    codeText_.text = platform::Text{
        .text = "", .height = 0.8f, .color = platform::Color::FromHex(0x2B2420), .bold = true};
    // The title stands on the menus' dark plate, readable over the flying deck.
    titlePlate_ = &codeText_.AddChild("EnterCodePlate");
    titlePlate_->localPosition = {0, 1.1f, -0.005f};
    titlePlate_->sprite =
        platform::Sprite{.picture = "PlayScreen/PileCounterCapsule", .size = {6, 0.7f, 0}};
    title_.localPosition = {0, 1.1f, -0.01f};
    for (int n = 0; n < 10; ++n) {
        digits_[size_t(n)] = std::make_unique<ui::Button>(
            game, keypad_, "Button" + std::to_string(n), KeyLook("Online/Key" + std::to_string(n)));
        ui::Button& b = *digits_[size_t(n)];
        b.ScalePush = ScalePush;
        b.ScaleNormal = kDigitScale;
        b.node().localScale = {kDigitScale, kDigitScale, 1};
        b.node().localPosition = DigitPlace(n);
        b.onClick = [this, n] { Tap(n); };
    }
    backspace_ = std::make_unique<ui::Button>(game, root_, "BackSpaceButton",
                                              KeyLook("Online/KeyBackspace"));
    backspace_->onClick = [this] { Tap(-1); };
    // Parked out of sight until key mode shows it.
    const float H = game.room().Height();
    codeText_.localPosition = {kCodeX, H + 2, kDepth};
    backspace_->node().localPosition = {3.5f, H + 2, kDepth};
    keypad_.localPosition = {0, -3 - H, kDepth};
    // This needs all ten digits and the backspace built, since it reaches through each of their
    // pointers.
    KeyPadEnabled(false);
    platform::Keys& keys = game.engine().keys;
    keys.ListenText(root_, [this](const platform::TextEdit& edit) { return OnTyped(edit); });
    keys.Listen(root_, [this](platform::GameKey key) {
        return key == platform::GameKey::Enter && enabled_;
    });
}

// A key as the key on the screen: only while that key answers a tap.
bool Password::OnTyped(const platform::TextEdit& edit) {
    if (!enabled_) return false;
    if (edit.backspace) {
        Tap(-1);
        return true;
    }
    // The flag is read anew for each character, because the fourth digit turns the keypad off:
    // with "12345" typed in one edit, the 5 is dropped. Other characters are skipped but still
    // count as taken.
    for (char c : edit.typed) {
        if (enabled_ && c >= '0' && c <= '9') Tap(c - '0');
    }
    return true;
}

bool Password::Wide() const {
    return 2 * game_.room().Width() > 13.5f;
}

// 1 to 9 in three rows of the panel, 0 under them in the middle.
Vec3 Password::DigitPlace(int n) const {
    if (n == 0) return {0, -1.55f, -0.02f};
    const int i = n - 1;
    // For n = 5, i is 4, which gives column 1 and row 1, so x = 0 and y = 0.45. Row 2 lies at
    // -0.55, one step above the 0.
    return {-1.6f + 1.6f * float(i % 3), 1.45f - 1.0f * float(i / 3), -0.02f};
}

void Password::KeyPadEnabled(bool enabled) {
    // The flag gates the keyboard and SetTouchable the taps, so both must change together.
    enabled_ = enabled;
    for (auto& b : digits_) b->SetTouchable(enabled);
    backspace_->SetTouchable(enabled);
}

void Password::Off() {
    KeyPadEnabled(false);
}

// One digit over each of the field's four marks.
void Password::ShowCode() {
    std::string spaced;
    for (char c : code_) {
        if (!spaced.empty()) spaced += ' ';
        spaced += c;
    }
    codeText_.text->text = spaced;
}

void Password::ShowButtons() {
    const float H = game_.room().Height();
    platform::Tweens& tweens = game_.engine().tweens;
    KeyPadEnabled(false);
    network_.currentRoomKey.clear();
    code_.clear();
    ShowCode();
    // This comes before the lines below, which reach into the title's text: the constructor gives
    // title_ none.
    ui::SetFittedText(title_, game_.languageManager().GetWord("_ENTER_CODE_"), {6, 0.6f, 0.42f});
    title_.text->color = platform::Color::FromHex(0xFBF6E9);
    title_.text->bold = true;
    // The plate follows the measured words up to 6 and adds 0.9: words 4 wide get a plate of 4.9,
    // words 7 wide one of 6.9.
    titlePlate_->sprite->size.x =
        std::min(6.f, game_.engine().desktop().TextWidth(title_.text->text, title_.text->height,
                                                         true)) +
        0.9f;
    // The parts are put back at their start so that each showing slides the same way; HideButtons,
    // for one, leaves the backspace at x = 4, not 3.5.
    codeText_.localPosition = {kCodeX, H + 2, kDepth};
    tweens.LocalMove(codeText_, {kCodeX, 0, kDepth}, kSlide).SetEase(Ease::OutBack);
    backspace_->node().localPosition = {3.5f, H + 2, kDepth};
    tweens.LocalMove(backspace_->node(), {3.5f, 0, kDepth}, kSlide).SetEase(Ease::OutBack);
    keypad_.localPosition = {0, -3 - H, kDepth};
    tweens.LocalMove(keypad_, {0, -2.5f, kDepth}, kSlide).SetEase(Ease::OutBack).OnComplete([this] {
        KeyPadEnabled(true);
        // On a narrow screen the 0 and the 1 stand beside the panel.
        if (!Wide()) {
            // The keys are children of the panel, which now rests at y = -2.5, so adding 2.5 puts
            // them at y = -4 under the root.
            digits_[0]->node().localPosition = {5.25f, -4 + 2.5f, -0.02f};
            digits_[1]->node().localPosition = {-5.25f, -4 + 2.5f, -0.02f};
        }
    });
}

void Password::HideButtons() {
    const float H = game_.room().Height();
    platform::Tweens& tweens = game_.engine().tweens;
    KeyPadEnabled(false);
    tweens.LocalMove(codeText_, {kCodeX, H + 2, kDepth}, kSlide).SetEase(Ease::InBack);
    tweens.LocalMove(backspace_->node(), {4, H + 2, kDepth}, kSlide).SetEase(Ease::InBack);
    tweens.LocalMove(keypad_, {0, -3 - H, kDepth}, kSlide).SetEase(Ease::InBack);
}

void Password::Tap(int key) {
    // A full code takes no key, not even the backspace, as it has already been sent. The keypad's
    // flag is not checked here: OnTyped and the buttons' touchable state do that. A key above 9
    // would run past digits_.
    if ((key < 0 && code_.empty()) || code_.size() >= kCodeLength) return;
    ui::Button& button = key < 0 ? *backspace_ : *digits_[size_t(key)];
    button.Push();
    if (key < 0) {
        code_.pop_back();
    } else {
        code_.push_back(char('0' + key));
    }
    ShowCode();
    if (!code_.empty()) {
        // This runs after a backspace too: "15" cut to "1" shakes rank 1. The digit 0 stands for
        // rank 10.
        const int last = code_.back() - '0';
        game_.deck().ShakeCardsWithRank(last == 0 ? 10 : last);
    }
    if (code_.size() == kCodeLength) CheckForValidPassword();
}

void Password::ResetAllButtonScales() {
    // The digits rest at kDigitScale as the constructor set them, the backspace at full size.
    for (auto& b : digits_) b->node().localScale = {kDigitScale, kDigitScale, 1};
    backspace_->node().localScale = {1, 1, 1};
}

void Password::CheckForValidPassword() {
    KeyPadEnabled(false);
    ResetAllButtonScales();
    // Connect is passed only the mode, so the code is stored before the call.
    network_.currentRoomKey = code_;
    network_.Connect(ConnectMode::Key);
}

// The code shakes out of its field a character at a time, then the keypad takes a new one.
void Password::OnBadPassword() {
    ResetAllButtonScales();
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    platform::Tweens& tweens = game_.engine().tweens;
    auto dropLast = [this] {
        if (!code_.empty()) code_.pop_back();
        ShowCode();
    };
    // Each step starts when the one before ends, 0.4 s in all. "1234" becomes "123", then "  23",
    // "  2", "  " and at last empty. The steps run after this method has returned, so they copy
    // the local dropLast, while tweens refers to the engine's own object.
    tweens.LocalMoveX(codeText_, -1.6f, 0.05f).OnComplete([this, &tweens, dropLast] {
        dropLast();
        tweens.LocalMoveX(codeText_, -2.4f, 0.1f).OnComplete([this, &tweens, dropLast] {
            if (!code_.empty()) code_.erase(0, 1);
            code_ = "  " + code_;
            ShowCode();
            tweens.LocalMoveX(codeText_, -1.6f, 0.1f).OnComplete([this, &tweens, dropLast] {
                dropLast();
                tweens.LocalMoveX(codeText_, -2.4f, 0.1f).OnComplete([this, &tweens, dropLast] {
                    dropLast();
                    tweens.LocalMoveX(codeText_, kCodeX, 0.05f).OnComplete([this] {
                        // The code is emptied before the keypad answers again, since the two
                        // spaces left in it would count towards kCodeLength.
                        code_.clear();
                        ShowCode();
                        KeyPadEnabled(true);
                    });
                });
            });
        });
    });
}
