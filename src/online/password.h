#pragma once
// The code keypad of key mode on the connecting screen: ten digits and a backspace type a
// four-digit room code; the fourth digit sends it, and a code that names no open room shakes
// out of its field and empties, so a new one can be typed. The keyboard types as the mouse
// taps: digits (the keypad's too) and Backspace, while the keypad answers; Enter is taken and
// does nothing more, since the fourth digit sends the code.
#include <array>
#include <memory>
#include <string>

#include "platform/keys.h"
#include "platform/owned_node.h"
#include "ui/button.h"

class PlayContext;
class Network_Manager;

class Password {
  public:
    Password(PlayContext& game, Network_Manager& network, platform::Node& parent);

    void ShowButtons();
    void HideButtons();
    void Off();
    void KeyPadEnabled(bool enabled);
    // A tap on a key: the digit 0..9, or -1 for the backspace.
    void Tap(int key);
    void CheckForValidPassword();
    void OnBadPassword();
    void ResetAllButtonScales();

    const std::string& PasswordText() const { return code_; }
    bool Wide() const;
    ui::Button& Digit(int n) { return *digits_[size_t(n)]; }
    ui::Button& BackSpaceButton() { return *backspace_; }
    platform::Node& KeyPad() { return keypad_; }
    platform::Node& CodeText() { return codeText_; }

    float ScalePush = 1;
    static constexpr float kDigitScale = 0.75f;
    static constexpr size_t kCodeLength = 4;

  private:
    void ShowCode();
    bool OnTyped(const platform::TextEdit& edit);
    platform::Vec3 DigitPlace(int n) const;

    PlayContext& game_;
    Network_Manager& network_;
    platform::Node& root_;
    platform::Node& keypad_;
    platform::Node& codeText_;
    platform::Node& title_;
    platform::Node* titlePlate_ = nullptr;
    std::array<std::unique_ptr<ui::Button>, 10> digits_;
    std::unique_ptr<ui::Button> backspace_;
    std::string code_;
    bool enabled_ = false;  // the keypad answers taps and keys
};
